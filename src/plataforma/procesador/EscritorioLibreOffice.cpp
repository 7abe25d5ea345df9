#include "EscritorioLibreOffice.h"

#include "ErroresProcesador.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <mutex>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace plataforma::procesador {

namespace {

// Una copia entregada a LibreOffice. Si ya la ha leído no se sabe preguntándole
// (con -n no la deja abierta ni bloqueada): se cuentan sus aperturas y sus
// cierres con inotify desde antes de arrancarlo.
struct Mostrada {
    QString copia;
    int vigilancia = -1; // descriptor de inotify; -1 si no se pudo vigilar
    int aperturas = 0;
    int cierres = 0;
    bool desbordada = false;
    QElapsedTimer ultimoAviso;
};

// Con la copia leída y cerrada este rato sin otra apertura, LibreOffice ha
// acabado con ella (la detección del tipo y la carga la abren por separado).
constexpr qint64 calmaMs = 500;

QMutex& mutexMostradas()
{
    static QMutex m;
    return m;
}

std::vector<Mostrada>& mostradas()
{
    static std::vector<Mostrada> lista;
    return lista;
}

void leeAvisos(Mostrada& m)
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m.vigilancia, buffer, sizeof buffer);
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n;) {
            const auto* aviso = reinterpret_cast<const inotify_event*>(buffer + i);
            if (aviso->mask & IN_Q_OVERFLOW)
                m.desbordada = true;
            if (aviso->mask & IN_OPEN)
                ++m.aperturas;
            if (aviso->mask & IN_CLOSE)
                ++m.cierres;
            m.ultimoAviso.start();
            i += ssize_t(sizeof(inotify_event)) + aviso->len;
        }
    }
}

struct Proceso {
    qint64 pid;
    bool esSoffice; // el proceso de LibreOffice que tiene las ventanas, no su lanzador
};

// Los procesos nuestros arrancados para mostrar la copia: los únicos que la
// llevan entre sus argumentos, porque su carpeta temporal es nueva.
std::vector<Proceso> lanzadosCon(const QString& copia)
{
    const QByteArray ruta = QFile::encodeName(copia);
    const uint usuario = ::getuid();
    std::vector<Proceso> lista;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& nombre : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool esNumero = false;
        const qint64 pid = nombre.toLongLong(&esNumero);
        if (!esNumero || QFileInfo(proc.filePath(nombre)).ownerId() != usuario)
            continue;
        QFile cmdline(proc.filePath(nombre + QStringLiteral("/cmdline")));
        // Un proceso acabado que nadie ha recogido aún tiene la línea vacía.
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> argumentos = cmdline.readAll().split('\0');
        if (argumentos.contains(ruta))
            lista.push_back({pid, argumentos.first().endsWith("/soffice.bin")});
    }
    return lista;
}

// Un LibreOffice con interfaz carga uno de sus módulos de ventanas
// (libvclplug_gtk3lo.so, libvclplug_genlo.so...); sin interfaz, ninguno.
bool tieneVentanas(qint64 pid)
{
    QFile mapas(QStringLiteral("/proc/%1/maps").arg(pid));
    return !mapas.open(QIODevice::ReadOnly) || mapas.readAll().contains("/libvclplug_");
}

enum class Lectura { Hecha, Nunca, EnCurso };

Lectura esperaLectura(Mostrada& m, const QDeadlineTimer& limite)
{
    if (m.vigilancia < 0)
        return lanzadosCon(m.copia).empty() ? Lectura::Nunca : Lectura::EnCurso;
    for (;;) {
        leeAvisos(m);
        if (m.desbordada)
            return Lectura::EnCurso;
        const bool vivos = !lanzadosCon(m.copia).empty();
        if (m.aperturas > 0 && m.aperturas == m.cierres && (!vivos || m.ultimoAviso.elapsed() >= calmaMs))
            return Lectura::Hecha;
        // El lanzador acaba cuando el LibreOffice que ya estaba abierto ha
        // cargado el documento; si nadie la abrió, ya nadie la abrirá.
        if (!vivos && m.aperturas == 0) {
            leeAvisos(m);
            if (m.aperturas == 0)
                return Lectura::Nunca;
            continue;
        }
        if (limite.hasExpired())
            return Lectura::EnCurso;
        pollfd espera{m.vigilancia, POLLIN, 0};
        ::poll(&espera, 1, int(std::clamp<qint64>(limite.remainingTime(), 0, 100)));
    }
}

bool bloqueada(const QString& copia)
{
    const QFileInfo info(copia);
    return info.dir().exists(QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#'));
}

void registraFinal()
{
    static std::once_flag registrado;
    std::call_once(registrado, [] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { EscritorioLibreOffice::recoge(); },
                             Qt::DirectConnection);
        qAddPostRoutine([] { EscritorioLibreOffice::recoge(); });
    });
}

} // namespace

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

void EscritorioLibreOffice::abre(const QString& soffice, const QString& copia)
{
    if (!puedeMostrar(soffice))
        throw errorProcesador(Err::NoSePuedeIniciar);
    registraFinal();

    Mostrada m;
    m.copia = copia;
    m.vigilancia = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m.vigilancia >= 0
        && ::inotify_add_watch(m.vigilancia, QFile::encodeName(copia).constData(), IN_OPEN | IN_CLOSE) < 0) {
        ::close(m.vigilancia);
        m.vigilancia = -1;
    }

    QProcess lanzador;
    lanzador.setProgram(soffice);
    // -n: un documento nuevo, sin título, con el contenido de la copia. Con el
    // perfil del usuario: si ya tiene LibreOffice abierto, se abre en él.
    lanzador.setArguments({QStringLiteral("--norestore"), QStringLiteral("-n"), copia});
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // La plataforma de Qt de este programa no es cosa del procesador: un
    // LibreOffice sobre Qt no abriría ventanas con la "offscreen" de las pruebas.
    entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
    lanzador.setProcessEnvironment(entorno);
    lanzador.setStandardOutputFile(QProcess::nullDevice());
    lanzador.setStandardErrorFile(QProcess::nullDevice());
    if (!lanzador.startDetached()) {
        if (m.vigilancia >= 0)
            ::close(m.vigilancia);
        throw errorProcesador(Err::NoSePuedeIniciar);
    }
    m.ultimoAviso.start();
    QMutexLocker bloqueo(&mutexMostradas());
    mostradas().push_back(std::move(m));
}

void EscritorioLibreOffice::recoge(std::chrono::milliseconds espera)
{
    std::vector<Mostrada> lista;
    {
        QMutexLocker bloqueo(&mutexMostradas());
        lista.swap(mostradas());
    }
    const QDeadlineTimer limite(espera);
    for (Mostrada& m : lista) {
        const Lectura lectura = esperaLectura(m, limite);
        // Lo que LibreOffice aún lee o tiene abierto se queda donde está.
        if (lectura != Lectura::EnCurso && !bloqueada(m.copia))
            QDir(QFileInfo(m.copia).absolutePath()).removeRecursively();
        // Con el documento cargado ya tiene sus ventanas, si las tiene.
        if (lectura == Lectura::Hecha)
            for (const Proceso& p : lanzadosCon(m.copia))
                if (p.esSoffice && !tieneVentanas(p.pid))
                    ::kill(pid_t(p.pid), SIGTERM);
        if (m.vigilancia >= 0)
            ::close(m.vigilancia);
    }
}

} // namespace plataforma::procesador
