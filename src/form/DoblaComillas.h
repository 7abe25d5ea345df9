#pragma once

#include <QString>

// Un valor que va entre comillas simples en un criterio de filtro: cada
// comilla de dentro se dobla, así lo tecleado se busca siempre como un solo
// valor y nunca cambia lo que pide el criterio.
inline QString DoblaComillas(QString valor)
{
    return valor.replace(QLatin1Char('\''), QLatin1String("''"));
}
