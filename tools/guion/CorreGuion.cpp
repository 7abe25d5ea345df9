#include "CorreGuion.h"

#include "Guion.h"
#include "Interprete.h"
#include "OrdenesGenerales.h"
#include "ProcesadorGuion.h"
#include "Salida.h"
#include "ServiciosGuion.h"

#include "catalogues/ModCargaFicheros.h"
#include "catalogues/Programa.h"
#include "plataforma/nucleo/FinPorSenal.h"
#include "plataforma/nucleo/MsgBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int CorreGuion(int argc, char* argv[], const QString& ayuda,
               const std::function<void(Interprete&, const QString& carpetaPrograma)>& anadeOrdenes)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argumento(argv[i]);
        if (argumento == "--help" || argumento == "-h") {
            std::fputs(ayuda.toUtf8().constData(), stdout);
            return 0;
        }
    }
    const QString uso = ayuda.section(QLatin1Char('\n'), 0, 0);
    if (argc != 3) {
        Salida::Avisa(uso);
        return 2;
    }

    // Siempre la offscreen; quien llama puede darle opciones (una pantalla de
    // otro tamaño: "offscreen:configfile=...").
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Cada orden espera a que el bucle de eventos se quede sin nada que hacer;
    // el despachador de glib avisa de eso antes de atender lo que hay en cola.
    qputenv("QT_NO_GLIB", "1");
    QApplication aplicacion(argc, argv);
    // Una señal lo acaba como al programa.
    plataforma::instalaFinPorSenales();
    QApplication::setApplicationName(plataforma::TituloAplicacion);
    // El programa acaba cuando lo dice el intérprete (FIN), no Qt.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString carpeta = QDir::cleanPath(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    if (!QFileInfo(carpeta).isDir()) {
        Salida::Avisa(QStringLiteral("No existe la carpeta del programa %1").arg(carpeta));
        return 2;
    }
    QVector<LineaGuion> lineas;
    if (!LeeGuion(QString::fromLocal8Bit(argv[2]), lineas)) {
        Salida::Avisa(QStringLiteral("No se puede leer el guion %1").arg(QString::fromLocal8Bit(argv[2])));
        return 2;
    }

    // Las carpetas como las fija el arranque del programa.
    Programa::FijaCarpeta(carpeta);
    ModCargaFicheros::strRutaFicheros = carpeta + QStringLiteral("/ficheros/");
    ModCargaFicheros::strRutaSolicitudes = carpeta + QStringLiteral("/ficheros/temp/");

    ServiciosGuion::Instala();
    plataforma::procesador::instalaServicioProcesador(
        std::make_shared<ProcesadorGuion>(carpeta + QStringLiteral("/impresos")));

    Interprete interprete(std::move(lineas));
    OrdenesGenerales::Registra(interprete, carpeta);
    anadeOrdenes(interprete, carpeta);
    interprete.arranca();
    return QApplication::exec();
}
