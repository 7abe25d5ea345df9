#pragma once

#include <QString>

namespace plataforma {

// Una columna de una lista o rejilla ligada a un recordset, como la define el
// diseño del formulario.
struct ColumnaDatos {
    QString titulo;      // texto de la cabecera (puede ir vacío)
    QString campo;       // campo del recordset por nombre; vacío: ligada a ninguno
    bool oculta = false; // no se ve, pero cuenta en los índices y se puede leer
    int ancho = 0;       // en twips (15 por píxel); 0: el ancho por defecto

    static constexpr int TwipsPorPixel = 15;
};

} // namespace plataforma
