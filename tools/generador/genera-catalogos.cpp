// genera-catalogos ejemplo|grande CARPETA
//
// Escribe en CARPETA los catálogos llanos de una instalación de Norva: la de
// ejemplo (la que se guarda en datos/catalogos) o una grande para medir.

#include "GeneradorCatalogos.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

int main(int argc, char* argv[])
{
    if (argc != 3 || (std::strcmp(argv[1], "ejemplo") != 0 && std::strcmp(argv[1], "grande") != 0)) {
        std::fprintf(stderr, "uso: genera-catalogos ejemplo|grande CARPETA\n");
        return 1;
    }
    try {
        Generador::GeneraCatalogos(QString::fromLocal8Bit(argv[2]), std::strcmp(argv[1], "ejemplo") == 0
                                                                        ? Generador::Tamano::Ejemplo
                                                                        : Generador::Tamano::Grande);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "genera-catalogos: %s\n", error.what());
        return 1;
    }
    return 0;
}
