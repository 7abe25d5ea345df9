#pragma once

// Cierra, si están abiertos, y suelta los recordsets del programa cuando se
// cierra el formulario de la solicitud. No avisa de nada: lo que falla se salta.
void CierraRecordsets();
