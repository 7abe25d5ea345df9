#pragma once

#include <QString>

// Genera los catálogos llanos (F0001.txt ... F0017.txt, con sus columnas fijas
// y sus páginas de códigos) de una instalación de la región de Norva.
namespace Generador {

enum class Tamano {
    Ejemplo, // la instalación de ejemplo: unos miles de plazas y veinte Cuerpos
    Grande,  // 200 Cuerpos, 20.000 Vacantes, 20.000 Resultas y 200.000 enlaces
    Decimo,  // la grande con una décima parte de plazas y de enlaces: 20.000 enlaces
};

// Escribe los catálogos llanos en carpeta. Lanza std::runtime_error si no puede.
void GeneraCatalogos(const QString& carpeta, Tamano tamano);

// Cifra cada F00nn.txt de origen en destino/F00nn.enc, como hace `cifra`.
void CifraCatalogos(const QString& origen, const QString& destino);

} // namespace Generador
