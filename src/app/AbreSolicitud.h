#pragma once

// Abre un formulario de solicitud nuevo para el usuario que ha entrado, con
// su DNI puesto y bloqueado; si se eligió una solicitud guardada, la carga.
void AbreSolicitud();
