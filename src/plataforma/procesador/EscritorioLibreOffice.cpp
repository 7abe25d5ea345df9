#include "EscritorioLibreOffice.h"

#include "ErroresProcesador.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace plataforma::procesador {

bool EscritorioLibreOffice::puedeMostrar(const QString& soffice)
{
    if (soffice.isEmpty())
        return false;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    if (qgetenv("SAL_USE_VCLPLUGIN") == "svp")
        return false;
    const QFileInfo programa(QFileInfo(soffice).canonicalFilePath());
    return programa.exists()
           && !programa.absoluteDir().entryList({QStringLiteral("libvclplug_*")}, QDir::Files).isEmpty();
}

void EscritorioLibreOffice::abre(const QString& soffice, const QString& fichero)
{
    if (!puedeMostrar(soffice))
        throw errorProcesador(Err::NoSePuedeIniciar);

    QProcess lanzador;
    lanzador.setProgram(soffice);
    // -n: un documento nuevo, sin título, a partir del fichero. Con el perfil
    // del usuario: si ya tiene LibreOffice abierto, se abre en él.
    lanzador.setArguments({QStringLiteral("--norestore"), QStringLiteral("-n"), QFileInfo(fichero).absoluteFilePath()});
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // La plataforma de Qt de este programa no es cosa del procesador: un
    // LibreOffice sobre Qt no abriría ventanas con la "offscreen" de las pruebas.
    entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
    lanzador.setProcessEnvironment(entorno);
    lanzador.setStandardOutputFile(QProcess::nullDevice());
    lanzador.setStandardErrorFile(QProcess::nullDevice());
    if (!lanzador.startDetached())
        throw errorProcesador(Err::NoSePuedeIniciar);
}

} // namespace plataforma::procesador
