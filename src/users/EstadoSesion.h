#pragma once

#include <QString>

// Estado de la sesión que guarda ModGeneral: lo fija la ventana de entrada y lo
// leen el arranque y el formulario de la solicitud.
namespace ModGeneral {

// DNI del usuario que ha iniciado sesión.
inline QString strDNIUsuario;
// El DNI tiene entrada en el almacén de usuarios.
inline bool bUsuarioRegistrado = false;
// Se aceptó el inicio de sesión.
inline bool bAccesoValido = false;

} // namespace ModGeneral
