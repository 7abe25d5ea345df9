#pragma once

#include <QString>

// Copia de uno de los cinco elementos Tab de conf.xml.
struct ConfTab {
    qint16 Indice = 0;
    QString Visibilidad;
    QString NombreTab;
    QString TituloTab;
    QString TituloSobreGrid;
};
