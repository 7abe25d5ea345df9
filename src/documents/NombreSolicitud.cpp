/*
 * Builds a saved request's name from three padded parts plus the extension.
 */
#include "NombreSolicitud.h"

#include "general/ModGeneral.h"

QString NombreSolicitud(const QString& dni, const QString& cuerpo, const QString& grupo,
                        const QString& extension)
{
    using ModGeneral::Rellena;
    return Rellena(dni.left(9), 9, true, QStringLiteral("0"))
           + Rellena(cuerpo.left(5), 6, true, QStringLiteral("_"))
           + Rellena(grupo.left(2), 2, true, QStringLiteral("0")) + extension;
}
