#include "ServicioProcesador.h"

#include "ErroresProcesador.h"
#include "EscritorioLibreOffice.h"
#include "ImpresoraCups.h"
#include "conversor_py.h"
#include "plataforma/nucleo/CarpetaTemporal.h"
#include "plataforma/nucleo/FinPorSenal.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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
#include <chrono>
#include <csignal>
#include <condition_variable>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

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
// espera a que acabe, con los mensajes del sistema en inglés para leerlos y,
// si se da, otra carpeta temporal.
Salida ejecuta(const QString& programa, const QStringList& argumentos, int segundos, const QString& temporal = {})
{
    QProcess proceso;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    if (!temporal.isEmpty())
        entorno.insert(QStringLiteral("TMPDIR"), temporal);
    proceso.setProcessEnvironment(entorno);
    // Un grupo propio: Ctrl+C en el terminal no le llega (lo para el
    // programa, que decide cuándo acaba), y matándolo no queda ninguno de los
    // procesos que lance (soffice lanza soffice.bin).
    proceso.setChildProcessModifier([] { ::setpgid(0, 0); });
    proceso.start(programa, argumentos);
    Salida s;
    if (!proceso.waitForStarted(10000)) {
        s.errores = proceso.errorString();
        return s;
    }
    // A trozos: con el fin pedido por una señal no se espera más.
    const QDeadlineTimer limite{std::chrono::seconds(segundos)};
    while (!proceso.waitForFinished(int(qMin<qint64>(limite.remainingTime(), 100)))) {
        if (!limite.hasExpired() && !SenalDeFin())
            continue;
        // Nunca con 0: sería el grupo de este programa.
        if (const qint64 pid = proceso.processId(); pid > 0)
            ::kill(-static_cast<pid_t>(pid), SIGKILL);
        proceso.kill();
        proceso.waitForFinished(5000);
        s.errores = SenalDeFin() ? QStringLiteral("El programa se está cerrando.")
                                 : QStringLiteral("%1 no ha terminado a tiempo.").arg(QFileInfo(programa).fileName());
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

// La URL de un fichero local tal como la espera LibreOffice: con los blancos
// y las letras fuera de ASCII codificados.
QString urlDeFichero(const QString& ruta)
{
    return QString::fromLatin1(QUrl::fromLocalFile(ruta).toEncoded());
}

// Los perfiles de LibreOffice de la ejecución van en carpetas "perfil-XXXXXX"
// de su carpeta temporal. Vacío si no se puede crear (tampoco la carpeta de
// la ejecución).
QString nuevoPerfil()
{
    try {
        QTemporaryDir perfil(QDir(carpetaTemporalProcesador()).filePath(QStringLiteral("perfil-XXXXXX")));
        if (!perfil.isValid())
            return {};
        perfil.setAutoRemove(false);
        return perfil.path();
    } catch (const ErrorPrograma&) {
        return {};
    }
}

// El nombre del tubo en que escucha el conversor, que sale del perfil (y
// este, de la carpeta de la ejecución): "ormedal-XXXXXX-perfil-XXXXXX".
QString tuboDelConversor(const QString& perfil)
{
    const QFileInfo info(perfil);
    return QFileInfo(info.absolutePath()).fileName() + u'-' + info.fileName();
}

// Los tubos de LibreOffice no van a TMPDIR: van siempre a /tmp (a /var/tmp si
// no se puede escribir en /tmp), como OSL_PIPE_<usuario>_<nombre>. Con un
// perfil son dos: el del conversor y el que abre LibreOffice para tener una
// sola instancia por perfil, "SingleOfficeIPC_" y el MD5 de la URL del perfil
// (en UTF-16) con cada byte en hexadecimal sin ceros delante. Matado
// LibreOffice, se quedan; se saben por el nombre del perfil.
void borraTubosDe(const QString& perfil)
{
    const QString url = urlDeFichero(perfil);
    const QByteArray md5 = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(url.utf16()), url.size() * qsizetype(sizeof(char16_t))),
        QCryptographicHash::Md5);
    QString unaInstancia = QStringLiteral("SingleOfficeIPC_");
    for (const char byte : md5)
        unaInstancia += QString::number(uchar(byte), 16);
    const uid_t usuario = ::getuid();
    for (const QString& nombre : {tuboDelConversor(perfil), unaInstancia})
        for (const char* carpeta : {"/tmp/", "/var/tmp/"}) {
            const QByteArray ruta
                = carpeta + QFile::encodeName(QStringLiteral("OSL_PIPE_%1_").arg(usuario) + nombre);
            struct stat estado {};
            if (::lstat(ruta.constData(), &estado) == 0 && S_ISSOCK(estado.st_mode) && estado.st_uid == usuario)
                ::unlink(ruta.constData());
        }
}

// Lo que el LibreOffice de una ejecución muerta dejó fuera de su carpeta.
void borraTubosAbandonados(const QString& carpeta)
{
    const QDir dir(carpeta);
    for (const QString& perfil : dir.entryList({QStringLiteral("perfil-*")},
                                               QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot))
        borraTubosDe(dir.filePath(perfil));
}

// Un perfil nuevo pasa en cada arranque las pruebas gráficas de la primera
// vez, porque sin interfaz LibreOffice nunca apunta que ya las hizo: se le
// apunta de antemano la versión instalada (la mayor y la menor, "7.4"). Solo
// se toca el perfil propio del conversor, nunca el del usuario.
void siembraPerfil(const QString& perfil)
{
    const QStringList partes = ServicioLibreOffice::versionDe(soffice()).split(u'.');
    if (partes.size() < 2 || !QDir(perfil).mkpath(QStringLiteral("user")))
        return;
    QFile f(QDir(perfil).filePath(QStringLiteral("user/registrymodifications.xcu")));
    if (f.exists() || !f.open(QIODevice::WriteOnly))
        return;
    f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>)"
            + (partes[0] + u'.' + partes[1]).toLatin1() + R"(</value></prop></item>
</oor:items>
)");
}

// Un LibreOffice que se arranca al abrirse el formulario (o en la primera
// conversión) y sigue abierto hasta el final de la ejecución, manejado a
// través de UNO por conversor.py (lanzado con el Python del sistema). Un
// QProcess pertenece al hilo que lo crea: el del conversor vive en un hilo
// propio y las conversiones de cualquier hilo se le pasan de una en una.
class ConversorPermanente {
public:
    enum class Resultado { Hecho, Fallo, NoDisponible };

    static ConversorPermanente& instancia();
    ~ConversorPermanente() { termina(); }

    // NoDisponible: no hay Python con el puente UNO; se convierte como antes.
    Resultado convierte(const QString& documento, const QString& pdf, QString& error);
    // Pide que LibreOffice arranque ya, sin esperar a que lo haga.
    void prepara();
    qint64 pid() const { return m_pid; }
    // Cierra el conversor y su LibreOffice sin esperar a que acabe lo que
    // estén haciendo; la siguiente conversión los vuelve a abrir.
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
    // El perfil de LibreOffice del conversor; vacío si no se pudo crear.
    struct Perfil {
        QString ruta;
        QString url;
    };

    void atiende(std::unique_ptr<QProcess>& ayudante, const Perfil& perfil, const QByteArray& peticion,
                 Peticion& p);
    std::unique_ptr<QProcess> arrancaAyudante(const Perfil& perfil);
    void cierra(std::unique_ptr<QProcess>& ayudante);
    bool cerrando();
    void arrancaHilo(); // con m_mutex tomado
    // Pide al hilo que acabe y para el conversor; con m_mutex tomado.
    void paraConversor();

    std::mutex m_uso; // una conversión cada vez
    std::mutex m_mutex;
    std::condition_variable m_cambio;
    Peticion* m_peticion = nullptr;
    bool m_preparar = false;
    bool m_fin = false;
    bool m_noDisponible = false;
    qint64 m_pidAyudante = 0; // con m_mutex: para pararlo desde otro hilo
    std::atomic<qint64> m_pid{0};
    std::unique_ptr<QThread> m_hilo;
};

ConversorPermanente& ConversorPermanente::instancia()
{
    // Su LibreOffice trabaja en la carpeta de la ejecución: al salir, la
    // carpeta se borra después de haberlo cerrado.
    CarpetaTemporal::reserva();
    static ConversorPermanente conversor;
    static std::once_flag registrado;
    // LibreOffice se cierra con el programa, nunca queda abierto.
    std::call_once(registrado, [] {
        CarpetaTemporal::antesDeBorrar([] { instancia().termina(); });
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

void ConversorPermanente::arrancaHilo()
{
    if (m_hilo)
        return;
    m_fin = false;
    m_hilo.reset(QThread::create([this] { bucle(); }));
    m_hilo->start();
}

ConversorPermanente::Resultado ConversorPermanente::convierte(const QString& documento, const QString& pdf,
                                                              QString& error)
{
    std::lock_guard uso(m_uso);
    std::unique_lock bloqueo(m_mutex);
    if (m_noDisponible)
        return Resultado::NoDisponible;
    if ((m_hilo && m_fin) || SenalDeFin()) {
        error = QStringLiteral("LibreOffice se está cerrando.");
        return Resultado::Fallo;
    }
    arrancaHilo();
    Peticion p;
    p.documento = documento;
    p.pdf = pdf;
    m_peticion = &p;
    m_cambio.notify_all();
    // Quien espera es el hilo de las ventanas, que así no lee el aviso del
    // fin pedido por una señal: se mira aquí. Con el fin pedido se para el
    // conversor, que suelta la petición en el acto.
    while (!m_cambio.wait_for(bloqueo, std::chrono::milliseconds(50), [&p] { return p.hecha; })) {
        if (!m_fin && SenalDeFin())
            paraConversor();
    }
    error = p.error;
    return p.resultado;
}

void ConversorPermanente::prepara()
{
    // Con una conversión o un cierre en marcha no hay nada que adelantar.
    std::unique_lock uso(m_uso, std::try_to_lock);
    if (!uso.owns_lock())
        return;
    std::lock_guard bloqueo(m_mutex);
    if (m_noDisponible)
        return;
    arrancaHilo();
    m_preparar = true;
    m_cambio.notify_all();
}

void ConversorPermanente::paraConversor()
{
    m_fin = true;
    if (m_pidAyudante > 0)
        ::kill(static_cast<pid_t>(m_pidAyudante), SIGTERM);
    m_cambio.notify_all();
}

void ConversorPermanente::termina()
{
    // Primero se para el conversor, que puede estar arrancando LibreOffice o
    // convirtiendo: quien espere esa conversión recibe un fallo.
    {
        std::lock_guard bloqueo(m_mutex);
        if (!m_hilo)
            return;
        paraConversor();
    }
    std::lock_guard uso(m_uso);
    std::unique_ptr<QThread> hilo;
    {
        std::lock_guard bloqueo(m_mutex);
        hilo = std::move(m_hilo);
    }
    if (hilo)
        hilo->wait();
    m_pid = 0;
}

bool ConversorPermanente::cerrando()
{
    std::lock_guard bloqueo(m_mutex);
    return m_fin;
}

void ConversorPermanente::bucle()
{
    std::unique_ptr<QProcess> ayudante;
    Perfil perfil;
    perfil.ruta = nuevoPerfil();
    if (!perfil.ruta.isEmpty()) {
        siembraPerfil(perfil.ruta);
        perfil.url = urlDeFichero(perfil.ruta);
    }
    for (;;) {
        Peticion* p = nullptr;
        {
            std::unique_lock bloqueo(m_mutex);
            m_cambio.wait(bloqueo, [this] { return m_fin || m_peticion || m_preparar; });
            if (m_fin)
                break;
            p = m_peticion;
            m_preparar = false;
        }
        if (!p) {
            Peticion calentar;
            atiende(ayudante, perfil, "{\"prepara\": true}\n", calentar);
            continue;
        }
        const QByteArray peticion
            = QJsonDocument(QJsonObject{{QStringLiteral("documento"), p->documento}, {QStringLiteral("pdf"), p->pdf}})
                  .toJson(QJsonDocument::Compact)
              + '\n';
        atiende(ayudante, perfil, peticion, *p);
        {
            std::lock_guard bloqueo(m_mutex);
            m_peticion = nullptr;
            p->hecha = true;
        }
        m_cambio.notify_all();
    }
    {
        std::lock_guard bloqueo(m_mutex);
        if (m_peticion) {
            m_peticion->error = QStringLiteral("LibreOffice se está cerrando.");
            m_peticion->hecha = true;
            m_peticion = nullptr;
        }
    }
    m_cambio.notify_all();
    cierra(ayudante);
    if (!perfil.ruta.isEmpty()) {
        // Cerrado a medio arranque, el conversor aún no sabía en qué tubos
        // escuchaba su LibreOffice, y los habría dejado en /tmp.
        borraTubosDe(perfil.ruta);
        QDir(perfil.ruta).removeRecursively();
    }
}

void ConversorPermanente::atiende(std::unique_ptr<QProcess>& ayudante, const Perfil& perfil,
                                  const QByteArray& peticion, Peticion& p)
{
    // Si el conversor muere a media petición, se arranca otro y se repite.
    for (int intento = 0; intento < 2 && !cerrando(); ++intento) {
        if (!ayudante || ayudante->state() != QProcess::Running) {
            cierra(ayudante);
            ayudante = arrancaAyudante(perfil);
            if (!ayudante) {
                std::lock_guard bloqueo(m_mutex);
                if (m_fin)
                    break;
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
    p.error = cerrando() ? QStringLiteral("LibreOffice se está cerrando.") : QStringLiteral("LibreOffice no contesta.");
}

std::unique_ptr<QProcess> ConversorPermanente::arrancaAyudante(const Perfil& perfil)
{
    const QString programa = soffice();
    if (programa.isEmpty() || perfil.url.isEmpty())
        return {};
    // Los temporales de LibreOffice (y los del conversor) van a la carpeta de
    // la ejecución, que es donde está su perfil.
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("TMPDIR"), QFileInfo(perfil.ruta).absolutePath());
    // El puente UNO (python3-uno) está en el Python del sistema, no en otros que haya en PATH.
    QStringList pythons;
    for (const QString& candidato : {QStringLiteral("/usr/bin/python3"),
                                     QStandardPaths::findExecutable(QStringLiteral("python3"))})
        if (!candidato.isEmpty() && QFileInfo(candidato).isExecutable() && !pythons.contains(candidato))
            pythons.append(candidato);
    for (const QString& python : pythons) {
        auto proceso = std::make_unique<QProcess>();
        proceso->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proceso->setProcessEnvironment(entorno);
        {
            // Arrancado con el cierre ya pedido, nadie lo pararía.
            std::lock_guard bloqueo(m_mutex);
            if (m_fin)
                return {};
            proceso->start(python, {QStringLiteral("-c"), QString::fromUtf8(textoConversorPy), programa, perfil.url,
                                    tuboDelConversor(perfil.ruta)});
            if (proceso->waitForStarted(10000))
                m_pidAyudante = proceso->processId();
        }
        if (proceso->state() == QProcess::Running && leeLinea(*proceso, 30000).contains("listo"))
            return proceso;
        cierra(proceso);
    }
    return {};
}

void ConversorPermanente::cierra(std::unique_ptr<QProcess>& ayudante)
{
    const qint64 oficina = m_pid.exchange(0);
    if (!ayudante)
        return;
    {
        std::lock_guard bloqueo(m_mutex);
        m_pidAyudante = 0;
    }
    // Con SIGTERM el conversor mata LibreOffice y termina en el acto: su
    // perfil es de usar y tirar, no hay nada que guardar.
    if (ayudante->state() != QProcess::NotRunning) {
        ayudante->terminate();
        if (!ayudante->waitForFinished(5000)) {
            // Atascado en una llamada a LibreOffice, no llega a matarlo: su
            // LibreOffice va en una sesión propia y se quedaría solo.
            ayudante->kill();
            ayudante->waitForFinished(5000);
            if (oficina > 0)
                ::kill(static_cast<pid_t>(oficina), SIGKILL);
        }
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

QString carpetaTemporalProcesador()
{
    static std::once_flag registrado;
    std::call_once(registrado, [] { CarpetaTemporal::alLimpiarAbandonada(&borraTubosAbandonados); });
    return CarpetaTemporal::ruta();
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
    ImpresoraCups::destino();
}

void ServicioLibreOffice::prepara()
{
    if (instalado())
        ConversorPermanente::instancia().prepara();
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
    static QString perfil;
    QMutexLocker bloqueo(&mutex);
    if (perfil.isEmpty() || !QFileInfo::exists(perfil)) {
        perfil = nuevoPerfil();
        if (perfil.isEmpty())
            throw errorProcesador(Err::ErrorImpresion, QStringLiteral("No se puede crear el perfil de LibreOffice."));
    }
    siembraPerfil(perfil);
    const QString programa = soffice();
    if (programa.isEmpty())
        throw errorProcesador(Err::NoSePuedeIniciar);
    const Salida s = ejecuta(programa,
                             {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                              QStringLiteral("-env:UserInstallation=") + urlDeFichero(perfil),
                              QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                              QStringLiteral("--outdir"), carpeta, documento},
                             300, QFileInfo(perfil).absolutePath());
    // Matado a medias, LibreOffice deja sus tubos en /tmp.
    if (!s.bien)
        borraTubosDe(perfil);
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
    QTemporaryDir carpeta(QDir(carpetaTemporalProcesador()).filePath(QStringLiteral("pdf-XXXXXX")));
    if (!carpeta.isValid())
        throw errorProcesador(Err::ErrorEscritura);
    ImpresoraCups::entrega(convierteAPdf(documento, carpeta.path()), titulo);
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
