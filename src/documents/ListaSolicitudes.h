#pragma once

#include "plataforma/recordset/Recordset.h"

#include <QString>

// Solicitudes guardadas de un usuario: los documentos de la carpeta de
// solicitudes cuyo nombre es el de una solicitud de su DNI.

// Recordset nuevo y vacío con Fichero, DNI, Cuerpo, DescCuerpo y Grupo.
void CreaRSSolicitudes(plataforma::RecordsetPtr& rs);

// Rehace rsSolicitudes con las solicitudes del DNI y devuelve cuántas son.
qint16 ListaSolicitudes(const QString& dni);
