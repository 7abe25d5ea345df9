#include "ServicioProcesador.h"

#include "ErroresProcesador.h"
#include "EscritorioLibreOffice.h"
#include "conversor_py.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <condition_variable>
#include <mutex>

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

// Lee una línea completa de la salida de un proceso; vacía si acaba o no contesta a tiempo.
QByteArray leeLinea(QProcess& proceso, int milisegundos)
{
    QDeadlineTimer limite(milisegundos);
    while (!proceso.canReadLine()) {
        if (limite.hasExpired())
            return {};
        if (!proceso.waitForReadyRead(int(qMin<qint64>(limite.remainingTime(), 1000)))
            && proceso.state() != QProcess::Running && !proceso.canReadLine())
            return {};
    }
    return proceso.readLine().trimmed();
}

// Un LibreOffice que se arranca en la primera conversión y sigue abierto hasta
// el final de la ejecución, manejado a través de UNO por conversor.py (lanzado
// con el Python del sistema). Un QProcess pertenece al hilo que lo crea: el del
// conversor vive en un hilo propio y las conversiones de cualquier hilo se le
// pasan de una en una.
class ConversorPermanente {
public:
    enum class Resultado { Hecho, Fallo, NoDisponible };

    static ConversorPermanente& instancia();
    ~ConversorPermanente() { termina(); }

    // NoDisponible: no hay Python con el puente UNO; se convierte como antes.
    Resultado convierte(const QString& documento, const QString& pdf, QString& error);
    qint64 pid() const { return m_pid; }
    // Cierra el conversor y su LibreOffice; la siguiente conversión los vuelve a abrir.
    void termina();

private:
    struct Peticion {
        QString documento;
        QString pdf;
        bool hecha = false;
        Resultado resultado = Resultado::Fallo;
        QString error;
    };

    void bucle();
    void atiende(std::unique_ptr<QProcess>& ayudante, const QTemporaryDir& perfil, Peticion& p);
    std::unique_ptr<QProcess> arrancaAyudante(const QTemporaryDir& perfil);
    void cierra(std::unique_ptr<QProcess>& ayudante);

    std::mutex m_uso; // una conversión cada vez
    std::mutex m_mutex;
    std::condition_variable m_cambio;
    Peticion* m_peticion = nullptr;
    bool m_fin = false;
    bool m_noDisponible = false;
    std::atomic<qint64> m_pid{0};
    std::unique_ptr<QThread> m_hilo;
};

ConversorPermanente& ConversorPermanente::instancia()
{
    static ConversorPermanente conversor;
    static std::once_flag registrado;
    // LibreOffice se cierra con el programa, nunca queda abierto.
    std::call_once(registrado, [] {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        auto registra = [app] {
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { instancia().termina(); },
                             Qt::DirectConnection);
            qAddPostRoutine([] { instancia().termina(); });
        };
        if (QThread::currentThread() == app->thread())
            registra();
        else
            QMetaObject::invokeMethod(app, registra, Qt::QueuedConnection);
    });
    return conversor;
}

ConversorPermanente::Resultado ConversorPermanente::convierte(const QString& documento, const QString& pdf,
                                                              QString& error)
{
    std::lock_guard uso(m_uso);
    std::unique_lock bloqueo(m_mutex);
    if (m_noDisponible)
        return Resultado::NoDisponible;
    if (!m_hilo) {
        m_fin = false;
        m_hilo.reset(QThread::create([this] { bucle(); }));
        m_hilo->start();
    }
    Peticion p;
    p.documento = documento;
    p.pdf = pdf;
    m_peticion = &p;
    m_cambio.notify_all();
    m_cambio.wait(bloqueo, [&p] { return p.hecha; });
    error = p.error;
    return p.resultado;
}

void ConversorPermanente::termina()
{
    std::lock_guard uso(m_uso);
    {
        std::lock_guard bloqueo(m_mutex);
        m_fin = true;
    }
    m_cambio.notify_all();
    if (m_hilo) {
        m_hilo->wait();
        m_hilo.reset();
    }
    m_pid = 0;
}

void ConversorPermanente::bucle()
{
    std::unique_ptr<QProcess> ayudante;
    const QTemporaryDir perfil;
    for (;;) {
        Peticion* p = nullptr;
        {
            std::unique_lock bloqueo(m_mutex);
            m_cambio.wait(bloqueo, [this] { return m_fin || m_peticion; });
            if (!m_peticion)
                break;
            p = m_peticion;
        }
        atiende(ayudante, perfil, *p);
        {
            std::lock_guard bloqueo(m_mutex);
            m_peticion = nullptr;
            p->hecha = true;
        }
        m_cambio.notify_all();
    }
    cierra(ayudante);
}

void ConversorPermanente::atiende(std::unique_ptr<QProcess>& ayudante, const QTemporaryDir& perfil, Peticion& p)
{
    const QByteArray peticion
        = QJsonDocument(QJsonObject{{QStringLiteral("documento"), p.documento}, {QStringLiteral("pdf"), p.pdf}})
              .toJson(QJsonDocument::Compact)
          + '\n';
    // Si el conversor muere a media petición, se arranca otro y se repite.
    for (int intento = 0; intento < 2; ++intento) {
        if (!ayudante || ayudante->state() != QProcess::Running) {
            cierra(ayudante);
            ayudante = arrancaAyudante(perfil);
            if (!ayudante) {
                std::lock_guard bloqueo(m_mutex);
                m_noDisponible = true;
                p.resultado = Resultado::NoDisponible;
                return;
            }
        }
        ayudante->write(peticion);
        ayudante->waitForBytesWritten(10000);
        const QByteArray linea = leeLinea(*ayudante, 300000);
        if (linea.isEmpty()) {
            cierra(ayudante);
            continue;
        }
        const QJsonObject respuesta = QJsonDocument::fromJson(linea).object();
        if (respuesta.value(QStringLiteral("bien")).toBool()) {
            m_pid = respuesta.value(QStringLiteral("pid")).toInteger();
            p.resultado = Resultado::Hecho;
        } else {
            p.resultado = Resultado::Fallo;
            p.error = respuesta.value(QStringLiteral("error")).toString();
        }
        return;
    }
    p.resultado = Resultado::Fallo;
    p.error = QStringLiteral("LibreOffice no contesta.");
}

std::unique_ptr<QProcess> ConversorPermanente::arrancaAyudante(const QTemporaryDir& perfil)
{
    const QString programa = soffice();
    if (programa.isEmpty() || !perfil.isValid())
        return {};
    // El puente UNO (python3-uno) está en el Python del sistema, no en otros que haya en PATH.
    QStringList pythons;
    for (const QString& candidato : {QStringLiteral("/usr/bin/python3"),
                                     QStandardPaths::findExecutable(QStringLiteral("python3"))})
        if (!candidato.isEmpty() && QFileInfo(candidato).isExecutable() && !pythons.contains(candidato))
            pythons.append(candidato);
    for (const QString& python : pythons) {
        auto proceso = std::make_unique<QProcess>();
        proceso->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proceso->start(python, {QStringLiteral("-c"), QString::fromUtf8(textoConversorPy), programa,
                                QUrl::fromLocalFile(perfil.path()).toString()});
        if (proceso->waitForStarted(10000) && leeLinea(*proceso, 30000).contains("listo"))
            return proceso;
        proceso->kill();
        proceso->waitForFinished(5000);
    }
    return {};
}

void ConversorPermanente::cierra(std::unique_ptr<QProcess>& ayudante)
{
    m_pid = 0;
    if (!ayudante)
        return;
    // Sin entrada, el conversor cierra LibreOffice y termina.
    ayudante->closeWriteChannel();
    if (!ayudante->waitForFinished(30000)) {
        ayudante->kill();
        ayudante->waitForFinished(5000);
    }
    ayudante.reset();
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

namespace {

const QRegularExpression& numeroDeVersion()
{
    static const QRegularExpression patron(QStringLiteral("(\\d+(?:\\.\\d+)+)"));
    return patron;
}

// La versión completa tal como la guarda la instalación en la configuración de
// su producto, sin arrancar nada: ooSetupVersionAboutBox de org.openoffice.Setup.
QString versionDeLaInstalacion(const QString& programa)
{
    const QFileInfo real(QFileInfo(programa).canonicalFilePath());
    if (!real.exists())
        return {};
    QFile registro(real.absoluteDir().filePath(QStringLiteral("../share/registry/main.xcd")));
    if (!registro.open(QIODevice::ReadOnly))
        return {};
    const qint64 tamano = registro.size();
    const uchar* datos = tamano > 0 ? registro.map(0, tamano) : nullptr;
    if (!datos)
        return {};
    const QByteArrayView texto(reinterpret_cast<const char*>(datos), tamano);
    // El esquema declara la misma propiedad con su tipo; el valor va en la que no lo lleva.
    constexpr QByteArrayView propiedad = "oor:name=\"ooSetupVersionAboutBox\">";
    constexpr QByteArrayView apertura = "<value>";
    constexpr QByteArrayView cierre = "</value>";
    const qsizetype enPropiedad = texto.indexOf(propiedad);
    if (enPropiedad < 0)
        return {};
    const qsizetype enValor = texto.indexOf(apertura, enPropiedad);
    const qsizetype finPropiedad = texto.indexOf("</prop>", enPropiedad);
    if (enValor < 0 || (finPropiedad >= 0 && finPropiedad < enValor))
        return {};
    const qsizetype inicio = enValor + apertura.size();
    const qsizetype fin = texto.indexOf(cierre, inicio);
    if (fin < 0 || fin - inicio > 64)
        return {};
    const QString valor = QString::fromLatin1(texto.sliced(inicio, fin - inicio)).trimmed();
    const auto m = numeroDeVersion().match(valor);
    return m.hasMatch() && m.capturedLength() == valor.size() ? valor : QString();
}

} // namespace

QString ServicioLibreOffice::versionDe(const QString& programa)
{
    if (programa.isEmpty())
        return {};
    const QString instalada = versionDeLaInstalacion(programa);
    if (!instalada.isEmpty())
        return instalada;
    const Salida s = ejecuta(programa, {QStringLiteral("--version")}, 60);
    const auto m = numeroDeVersion().match(s.texto);
    return s.bien && m.hasMatch() ? m.captured(1) : QString();
}

QString ServicioLibreOffice::version()
{
    // La versión se lee una vez por ejecución.
    static QMutex mutex;
    static QString conocida;
    QMutexLocker bloqueo(&mutex);
    if (!conocida.isEmpty())
        return conocida;
    if (!instalado())
        throw errorProcesador(Err::NoSePuedeIniciar);
    conocida = versionDe(soffice());
    if (conocida.isEmpty())
        throw errorProcesador(Err::NoSePuedeIniciar);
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

qint64 ServicioLibreOffice::pidProcesador()
{
    return ConversorPermanente::instancia().pid();
}

void ServicioLibreOffice::cierraProcesador()
{
    ConversorPermanente::instancia().termina();
}

QString ServicioLibreOffice::convierteAPdf(const QString& documento, const QString& carpeta)
{
    const QString pdf = QDir(carpeta).filePath(QFileInfo(documento).completeBaseName()
                                               + QStringLiteral(".pdf"));
    if (soffice().isEmpty())
        throw errorProcesador(Err::NoSePuedeIniciar);
    // Con el LibreOffice que sigue abierto, si se puede.
    QString error;
    switch (ConversorPermanente::instancia().convierte(documento, pdf, error)) {
    case ConversorPermanente::Resultado::Hecho:
        if (QFileInfo::exists(pdf))
            return pdf;
        [[fallthrough]];
    case ConversorPermanente::Resultado::Fallo:
        throw errorProcesador(Err::ErrorImpresion,
                              QStringLiteral("No se ha podido preparar el documento para imprimir. %1")
                                  .arg(error)
                                  .trimmed());
    case ConversorPermanente::Resultado::NoDisponible:
        break;
    }
    return convierteUnaVez(documento, carpeta);
}

QString ServicioLibreOffice::convierteUnaVez(const QString& documento, const QString& carpeta)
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
    // Nunca con el LibreOffice de las impresiones: este es del usuario.
    EscritorioLibreOffice::abre(soffice(), documento);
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
