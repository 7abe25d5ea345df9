// Convierte a PDF el documento dado con el LibreOffice que sigue abierto entre
// impresiones, recién arrancado; a los 300 ms, cuando aún no ha acabado, le
// llega SIGTERM. Escribe "convertido" o "no convertido" y después va a
// preguntar algo al usuario.

#include "plataforma/nucleo/CarpetaTemporal.h"
#include "plataforma/nucleo/FinPorSenal.h"
#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/procesador/ServicioProcesador.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include <unistd.h>

using namespace plataforma;

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    QCoreApplication aplicacion(argc, argv);
    instalaFinPorSenales();
    const QString copia = CarpetaTemporal::ruta() + QStringLiteral("/Documento1.docx");
    if (!QFile::copy(QString::fromLocal8Bit(argv[1]), copia))
        return 2;
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(::getpid(), SIGTERM);
    }).detach();
    bool convertido = false;
    try {
        procesador::ServicioLibreOffice::convierteAPdf(copia, CarpetaTemporal::ruta());
        convertido = true;
    } catch (...) {
    }
    std::printf(convertido ? "convertido\n" : "no convertido\n");
    std::fflush(stdout);
    MsgBox(QStringLiteral("Impresión"));
    return 0;
}
