// Un programa con el fin por señales puesto y algo en su carpeta temporal, al
// que le llega la señal dada (TERM, HUP o INT) mientras está ocupado, sin
// atender eventos. Después, según el segundo argumento:
//   pregunta  va a preguntar algo al usuario; escribe "pregunta" si se llega
//             a preguntar.
//   bucle     vuelve al bucle de mensajes.
// Escribe "sigue" si después de eso sigue vivo. Con un tercer argumento,
// "ignorada", la señal ya estaba ignorada al arrancar (como con nohup);
// "otras", mientras se borra la carpeta temporal llegan las tres señales.

#include "plataforma/nucleo/CarpetaTemporal.h"
#include "plataforma/nucleo/FinPorSenal.h"
#include "plataforma/nucleo/MsgBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

using namespace plataforma;

namespace {

void escribe(const char* linea)
{
    std::printf("%s\n", linea);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    int senal = 0;
    for (const int s : {SIGTERM, SIGHUP, SIGINT})
        if (std::strcmp(argv[1], sigabbrev_np(s)) == 0)
            senal = s;
    if (!senal)
        return 2;
    if (argc > 3 && std::strcmp(argv[3], "ignorada") == 0)
        std::signal(senal, SIG_IGN);

    QCoreApplication aplicacion(argc, argv);
    instalaFinPorSenales();
    QFile copia(CarpetaTemporal::ruta() + QStringLiteral("/Documento1.docx"));
    if (!copia.open(QIODevice::WriteOnly))
        return 2;
    copia.write("12345678Z");
    copia.close();
    if (argc > 3 && std::strcmp(argv[3], "otras") == 0)
        CarpetaTemporal::antesDeBorrar([] {
            for (const int otra : {SIGTERM, SIGHUP, SIGINT})
                ::raise(otra);
        });
    instalaServicioMensajes([](const Mensaje&) {
        escribe("pregunta");
        return Respuesta::Si;
    });

    ::raise(senal);
    if (std::strcmp(argv[2], "pregunta") == 0) {
        MsgBox(QStringLiteral("¿Desea guardar los cambios?"), Botones::SiNo);
    } else {
        QTimer::singleShot(2000, &aplicacion, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
    escribe("sigue");
    CarpetaTemporal::borra();
    return 0;
}
