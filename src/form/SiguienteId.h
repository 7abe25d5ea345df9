#pragma once

#include "plataforma/recordset/Recordset.h"

#include <QString>

// Siguiente identificador de una lista de la solicitud (cursos, documentos,
// plazas elegidas) o siguiente orden libre de una lista de plazas: uno más
// que el mayor valor del campo "Id" & nombre (o nombre, sin conId), 0 si la
// lista está vacía. Trabaja sobre una copia, así la lista no se mueve.
qint32 SiguienteId(plataforma::Recordset& lista, const QString& nombre, bool conId);
