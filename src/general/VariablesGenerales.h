#pragma once

// Estado del programa que guarda ModGeneral: la solicitud elegida en el
// selector, el último formulario abierto y la lista de solicitudes guardadas.
// El de la sesión (strDNIUsuario, bUsuarioRegistrado, bAccesoValido) lo lleva
// la ventana de entrada, en users/EstadoSesion.h.

#include "plataforma/recordset/Recordset.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace ModGeneral {

// Fichero (sin carpeta) del documento de la solicitud guardada elegida; vacío
// para una nueva.
inline QString strFicheroSolicitud;
// El formulario de la solicitud abierto el último.
inline QPointer<QWidget> frmSolicitudActual;
// Solicitudes guardadas del usuario.
inline plataforma::RecordsetPtr rsSolicitudes;

} // namespace ModGeneral
