#pragma once

#include <QString>

// Nombre de una solicitud guardada: el DNI (9 caracteres, con ceros a la
// izquierda), el Cuerpo (6, con "_" a la izquierda) y el Grupo (2, con ceros a
// la izquierda), seguidos de la extensión (".doc" o ".xml"). Cada parte se
// corta antes de rellenarla, así que el nombre mide siempre 17 más la extensión.
QString NombreSolicitud(const QString& dni, const QString& cuerpo, const QString& grupo,
                        const QString& extension = QStringLiteral(".doc"));
