// Un programa mínimo que hace lo que hace "Ayuda" y acaba: en el acto o, con
// --espera, cuando se cierra su entrada (el usuario sale del programa un rato
// después). Lo que quede de LibreOffice después es lo que el programa deja al
// terminar. Escribe en la salida el número del error, si lo hay.

#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/procesador/Aplicacion.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>

using namespace plataforma::procesador;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    try {
        auto procesador = Aplicacion::Nueva();
        procesador->Documents().Add(QString::fromLocal8Bit(argv[1]));
        procesador->setVisible(true);
    } catch (const plataforma::ErrorPrograma& e) {
        std::printf("%d\n", e.numero());
    }
    std::fflush(stdout);
    if (argc > 2 && std::strcmp(argv[2], "--espera") == 0)
        while (std::getchar() != EOF) {
        }
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
