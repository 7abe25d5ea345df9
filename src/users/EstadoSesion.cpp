/*
 * Storage for the session DNI and the two flags frmUsuario sets.
 */
#include "EstadoSesion.h"

namespace ModGeneral {

QString strDNIUsuario;
bool bUsuarioRegistrado = false;
bool bAccesoValido = false;

} // namespace ModGeneral
