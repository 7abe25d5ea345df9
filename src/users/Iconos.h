#pragma once

// Registra los iconos de las ventanas de usuarios. Hace falta llamarlo porque
// la biblioteca es estática y el enlazador descartaría el registro que nadie usa.
void CargaIconosUsuarios();
