#pragma once

// Estado del programa que guarda ModGeneral: la sesión, la solicitud elegida
// en el selector y el último formulario abierto.

#include "plataforma/recordset/Recordset.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace ModGeneral {

// DNI del usuario que ha iniciado sesión.
inline QString strDNIUsuario;
// El DNI tiene entrada en el almacén de usuarios.
inline bool bUsuarioRegistrado = false;
// Se aceptó el inicio de sesión.
inline bool bAccesoValido = false;
// Fichero (sin carpeta) del documento de la solicitud guardada elegida; vacío
// para una nueva.
inline QString strFicheroSolicitud;
// El formulario de la solicitud abierto el último.
inline QPointer<QWidget> frmSolicitudActual;
// Solicitudes guardadas del usuario.
inline plataforma::RecordsetPtr rsSolicitudes;

} // namespace ModGeneral
