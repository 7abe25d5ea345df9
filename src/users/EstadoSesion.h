#pragma once

#include <QString>

// Estado de la sesión del programa: quién ha entrado y cómo. Lo fija la
// ventana de entrada; lo leen el arranque y el formulario de solicitud.
namespace ModGeneral {

// DNI con el que se ha entrado, tal como quedó en la caja: 9 caracteres en mayúsculas.
extern QString strDNIUsuario;
// El DNI tiene contraseña en el almacén de usuarios.
extern bool bUsuarioRegistrado;
// La entrada se ha aceptado.
extern bool bAccesoValido;

} // namespace ModGeneral
