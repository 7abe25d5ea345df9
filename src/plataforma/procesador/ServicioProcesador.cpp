#include "ServicioProcesador.h"

#include "ErroresProcesador.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace plataforma::procesador {

namespace {

QMutex& mutexServicio()
{
    static QMutex m;
    return m;
}

std::shared_ptr<ServicioProcesador>& servicioInstalado()
{
    static std::shared_ptr<ServicioProcesador> servicio;
    return servicio;
}

QString soffice()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

struct Salida {
    bool bien = false;
    QString texto;
    QString errores;
};

// Ejecuta un programa con sus argumentos (nunca a través de un intérprete) y
// espera a que acabe, con los mensajes del sistema en inglés para leerlos.
Salida ejecuta(const QString& programa, const QStringList& argumentos, int segundos)
{
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    proceso.setProcessEnvironment(entorno);
    proceso.start(programa, argumentos);
    Salida s;
    if (!proceso.waitForStarted(10000)) {
        s.errores = proceso.errorString();
        return s;
    }
    if (!proceso.waitForFinished(segundos * 1000)) {
        proceso.kill();
        proceso.waitForFinished(5000);
        s.errores = QStringLiteral("%1 no ha terminado a tiempo.").arg(QFileInfo(programa).fileName());
        return s;
    }
    s.texto = QString::fromLocal8Bit(proceso.readAllStandardOutput());
    s.errores = QString::fromLocal8Bit(proceso.readAllStandardError()).trimmed();
    s.bien = proceso.exitStatus() == QProcess::NormalExit && proceso.exitCode() == 0;
    return s;
}

} // namespace

std::shared_ptr<ServicioProcesador> servicioProcesador()
{
    QMutexLocker bloqueo(&mutexServicio());
    auto& s = servicioInstalado();
    if (!s)
        s = std::make_shared<ServicioLibreOffice>();
    return s;
}

void instalaServicioProcesador(std::shared_ptr<ServicioProcesador> servicio)
{
    QMutexLocker bloqueo(&mutexServicio());
    servicioInstalado() = std::move(servicio);
}

// --- LibreOffice ------------------------------------------------------------------

bool ServicioLibreOffice::instalado()
{
    return !soffice().isEmpty();
}

QString ServicioLibreOffice::version()
{
    // Arrancar soffice cuesta: la versión se pregunta una vez por ejecución.
    static QMutex mutex;
    static QString conocida;
    QMutexLocker bloqueo(&mutex);
    if (!conocida.isEmpty())
        return conocida;
    if (!instalado())
        throw errorProcesador(Err::NoSePuedeIniciar);
    const Salida s = ejecuta(soffice(), {QStringLiteral("--version")}, 60);
    const auto m = QRegularExpression(QStringLiteral("(\\d+(?:\\.\\d+)+)")).match(s.texto);
    if (!s.bien || !m.hasMatch())
        throw errorProcesador(Err::NoSePuedeIniciar);
    conocida = m.captured(1);
    return conocida;
}

void ServicioLibreOffice::compruebaImpresion()
{
    if (!instalado())
        throw errorProcesador(Err::NoSePuedeIniciar);
    const QString lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
    if (lpstat.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lp")).isEmpty())
        throw errorProcesador(Err::ErrorImpresion,
                              QStringLiteral("No está instalado el sistema de impresión (CUPS)."));
    const auto entorno = QProcessEnvironment::systemEnvironment();
    if (!entorno.value(QStringLiteral("PRINTER")).isEmpty()
        || !entorno.value(QStringLiteral("LPDEST")).isEmpty())
        return;
    const Salida s = ejecuta(lpstat, {QStringLiteral("-d")}, 30);
    if (!s.bien || !s.texto.contains(QLatin1String("system default destination:")))
        throw errorProcesador(Err::ErrorImpresion,
                              QStringLiteral("No hay ninguna impresora predeterminada."));
}

QString ServicioLibreOffice::convierteAPdf(const QString& documento, const QString& carpeta)
{
    // Un perfil propio para toda la ejecución: con el del usuario, un
    // LibreOffice abierto en el escritorio se quedaría con la conversión.
    static QMutex mutex;
    static QTemporaryDir perfil;
    QMutexLocker bloqueo(&mutex);
    if (!perfil.isValid())
        throw errorProcesador(Err::ErrorImpresion, QStringLiteral("No se puede crear el perfil de LibreOffice."));
    const QString programa = soffice();
    if (programa.isEmpty())
        throw errorProcesador(Err::NoSePuedeIniciar);
    const Salida s = ejecuta(programa,
                             {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                              QStringLiteral("-env:UserInstallation=")
                                  + QUrl::fromLocalFile(perfil.path()).toString(),
                              QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                              QStringLiteral("--outdir"), carpeta, documento},
                             300);
    const QString pdf = QDir(carpeta).filePath(QFileInfo(documento).completeBaseName()
                                               + QStringLiteral(".pdf"));
    if (!s.bien || !QFileInfo::exists(pdf))
        throw errorProcesador(Err::ErrorImpresion,
                              QStringLiteral("No se ha podido preparar el documento para imprimir. %1")
                                  .arg(s.errores)
                                  .trimmed());
    return pdf;
}

void ServicioLibreOffice::imprime(const QString& documento, const QString& titulo)
{
    QTemporaryDir carpeta;
    if (!carpeta.isValid())
        throw errorProcesador(Err::ErrorEscritura);
    const QString pdf = convierteAPdf(documento, carpeta.path());
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty())
        throw errorProcesador(Err::ErrorImpresion,
                              QStringLiteral("No está instalado el sistema de impresión (CUPS)."));
    const Salida s = ejecuta(lp, {QStringLiteral("-t"), titulo, QStringLiteral("--"), pdf}, 120);
    if (!s.bien)
        throw errorProcesador(Err::ErrorImpresion,
                              QStringLiteral("La impresora no ha aceptado el documento. %1")
                                  .arg(s.errores)
                                  .trimmed());
}

void ServicioLibreOffice::muestra(const QString& documento)
{
    const QString programa = soffice();
    if (programa.isEmpty() || !QProcess::startDetached(programa, {QStringLiteral("--norestore"), documento}))
        throw errorProcesador(Err::NoSePuedeIniciar);
}

// --- simulado -------------------------------------------------------------------------

QString ServicioProcesadorSimulado::version()
{
    if (!hayProcesador)
        throw errorProcesador(Err::NoSePuedeIniciar);
    return textoVersion;
}

void ServicioProcesadorSimulado::compruebaImpresion()
{
    if (!hayProcesador)
        throw errorProcesador(Err::NoSePuedeIniciar);
    if (!hayImpresora)
        throw errorProcesador(Err::ErrorImpresion, QStringLiteral("No hay ninguna impresora predeterminada."));
}

void ServicioProcesadorSimulado::imprime(const QString& documento, const QString&)
{
    if (fallaImpresion)
        throw errorProcesador(Err::ErrorImpresion, QStringLiteral("La impresora no ha aceptado el documento."));
    QFile f(documento);
    if (!f.open(QIODevice::ReadOnly))
        throw errorProcesador(Err::ArchivoNoEncontrado);
    QMutexLocker bloqueo(&m_mutex);
    m_impresos.append(f.readAll());
}

void ServicioProcesadorSimulado::muestra(const QString& documento)
{
    if (!hayProcesador)
        throw errorProcesador(Err::NoSePuedeIniciar);
    QMutexLocker bloqueo(&m_mutex);
    m_mostrados.append(documento);
}

QList<QByteArray> ServicioProcesadorSimulado::impresos() const
{
    QMutexLocker bloqueo(&m_mutex);
    return m_impresos;
}

QStringList ServicioProcesadorSimulado::mostrados() const
{
    QMutexLocker bloqueo(&m_mutex);
    return m_mostrados;
}

} // namespace plataforma::procesador
