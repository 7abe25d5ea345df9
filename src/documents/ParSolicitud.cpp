#include "ParSolicitud.h"

#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/nucleo/EscribeFichero.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <unistd.h>

using plataforma::ErrorPrograma;
namespace NumError = plataforma::NumError;

namespace {

// Dentro de la carpeta del par nuevo.
const QString Marca = QStringLiteral("listo");          // el par nuevo está completo: se pone
const QString Deshacer = QStringLiteral("deshacer");    // ponerlo falló a medias: vuelve el anterior
const QString Anterior = QStringLiteral("anterior.xml"); // el XML de antes, para volver a él
const QString Proceso = QStringLiteral("proceso");      // quién guarda, para saber si sigue vivo

const QString PrefijoCarpeta = QStringLiteral(".guardando-");
// En la carpeta de las solicitudes; se queda, vacío, para los guardados siguientes.
const QString FicheroBloqueo = QStringLiteral(".bloqueo");

// Lo que espera una ventana a que otra acabe de guardar antes de avisar.
constexpr std::chrono::milliseconds EsperaBloqueo{2000};
constexpr std::chrono::milliseconds PasoEspera{50};

// Ningún fichero que el programa deje en una carpeta oculta es más largo.
constexpr qint64 LargoMaximoMarca = 4096;

// Solo las pruebas ponen estas variables: el proceso muere (o se detiene) en
// el paso nombrado, como si lo mataran a mitad del guardado.
void pasoDePrueba(const char* paso)
{
    static const QByteArray mata = qgetenv("ORMEDAL_PRUEBA_MATA_EN");
    static const QByteArray para = qgetenv("ORMEDAL_PRUEBA_PARA_EN");
    if (mata == paso)
        ::raise(SIGKILL);
    if (para == paso)
        ::raise(SIGSTOP);
}

QByteArray local(const QString& ruta)
{
    return QFile::encodeName(ruta);
}

int numeroDeErrno(int e)
{
    switch (e) {
    case EACCES:
    case EPERM:
    case EROFS: return NumError::PermisoDenegado;
    case ENOENT:
    case ENOTDIR: return NumError::RutaNoEncontrada;
    default: return NumError::ErrorES;
    }
}

QString textoDeErrno(const QString& ruta, int e)
{
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(ruta), QString::fromLocal8Bit(std::strerror(e)));
}

[[noreturn]] void falla(const QString& ruta, int e)
{
    throw ErrorPrograma(numeroDeErrno(e), textoDeErrno(ruta, e));
}

// Lo que distingue a un fichero de cualquier otro que ocupe después su
// nombre: el nodo, el tamaño y la hora de modificación, que un cambio de
// nombre no toca. Lo que no es un fichero normal (una carpeta, un enlace) es
// "otra cosa", sin más.
struct Identidad {
    enum Tipo : quint8 { Ausente, Otro, Fichero };
    Tipo tipo = Ausente;
    quint64 nodo = 0;
    quint64 tamano = 0;
    quint64 segundos = 0;
    quint64 nanos = 0;

    bool operator==(const Identidad&) const = default;
    bool esFichero() const { return tipo == Fichero; }
};

Identidad identidad(const QString& ruta)
{
    struct stat e {};
    if (::lstat(local(ruta).constData(), &e) != 0)
        return {errno == ENOENT ? Identidad::Ausente : Identidad::Otro};
    if (!S_ISREG(e.st_mode))
        return {Identidad::Otro};
    return {Identidad::Fichero, quint64(e.st_ino), quint64(e.st_size), quint64(e.st_mtim.tv_sec),
            quint64(e.st_mtim.tv_nsec)};
}

QByteArray texto(const Identidad& i)
{
    switch (i.tipo) {
    case Identidad::Ausente: return "-";
    case Identidad::Otro: return "*";
    case Identidad::Fichero: break;
    }
    return QByteArray::number(i.nodo) + ':' + QByteArray::number(i.tamano) + ':' + QByteArray::number(i.segundos)
           + ':' + QByteArray::number(i.nanos);
}

// La forma que escribe texto(); lo demás se descarta al comparar después el
// texto leído con el que se escribiría.
std::optional<Identidad> identidadDeTexto(const QByteArray& t)
{
    if (t == "-")
        return Identidad{Identidad::Ausente};
    if (t == "*")
        return Identidad{Identidad::Otro};
    const QList<QByteArray> partes = t.split(':');
    if (partes.size() != 4)
        return std::nullopt;
    Identidad i{Identidad::Fichero};
    quint64* campos[] = {&i.nodo, &i.tamano, &i.segundos, &i.nanos};
    for (int n = 0; n < 4; ++n) {
        bool bien = false;
        *campos[n] = partes[n].toULongLong(&bien);
        if (!bien)
            return std::nullopt;
    }
    return i;
}

// Un nombre de fichero de la carpeta con la extensión dada, nunca una ruta:
// lo que se lee de las carpetas ocultas no sale de la carpeta.
bool esNombre(const QString& nombre, QLatin1String extension)
{
    return nombre.size() > extension.size() && nombre.endsWith(extension, Qt::CaseInsensitive)
           && !nombre.startsWith(u'.') && !nombre.contains(u'/') && !nombre.contains(u'\\')
           && !nombre.contains(QChar(0));
}

QString xmlDe(const QString& doc)
{
    return doc.left(doc.size() - 4) + QStringLiteral(".xml");
}

// Lo que dice la marca de un par nuevo completo: cómo estaba cada fichero
// guardado al empezar a ponerlo y cuál es el nuevo.
struct Par {
    QString doc;
    QString xml;
    Identidad docAntes, docNuevo, xmlAntes, xmlNuevo;
};

QByteArray textoMarca(const Par& p)
{
    return p.doc.toUtf8() + '\n' + texto(p.docAntes) + ' ' + texto(p.docNuevo) + '\n' + texto(p.xmlAntes) + ' '
           + texto(p.xmlNuevo) + '\n';
}

// La marca de deshacer lleva delante lo que hay que hacer: "1", volver al XML
// anterior (su copia es anterior.xml); "0", quitar el XML puesto, porque no
// lo había. Después, la marca del par: solo se quita el XML que puso el
// guardado, y solo junto al documento que encontró.
bool habiaXml(const Par& p)
{
    return p.xmlAntes.tipo != Identidad::Ausente;
}

QByteArray textoDeshacer(const Par& p)
{
    return (habiaXml(p) ? "1\n" : "0\n") + textoMarca(p);
}

// Un fichero normal y corto de una carpeta oculta, sin seguir enlaces ni
// esperar a nadie (una tubería con ese nombre no es del programa).
std::optional<QByteArray> leeCorto(const QString& ruta)
{
    const int fd = ::open(local(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> leido;
    struct stat e {};
    if (::fstat(fd, &e) == 0 && S_ISREG(e.st_mode) && e.st_size <= LargoMaximoMarca) {
        QByteArray datos(LargoMaximoMarca + 1, Qt::Uninitialized);
        qsizetype hay = 0;
        for (;;) {
            const ssize_t n = ::read(fd, datos.data() + hay, datos.size() - hay);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0 && hay <= LargoMaximoMarca)
                    leido = datos.left(hay);
                break;
            }
            hay += n;
        }
    }
    ::close(fd);
    return leido;
}

// Las marcas se aceptan solo tal como el programa las escribe, byte a byte:
// se leen, se vuelven a escribir y tienen que salir iguales.
std::optional<Par> marcaDeTexto(const QByteArray& datos)
{
    const QList<QByteArray> lineas = datos.split('\n');
    if (lineas.size() != 4)
        return std::nullopt;
    const QList<QByteArray> doc = lineas[1].split(' ');
    const QList<QByteArray> xml = lineas[2].split(' ');
    if (doc.size() != 2 || xml.size() != 2)
        return std::nullopt;
    Par p;
    p.doc = QString::fromUtf8(lineas[0]);
    p.xml = xmlDe(p.doc);
    const auto docAntes = identidadDeTexto(doc[0]), docNuevo = identidadDeTexto(doc[1]);
    const auto xmlAntes = identidadDeTexto(xml[0]), xmlNuevo = identidadDeTexto(xml[1]);
    if (!docAntes || !docNuevo || !xmlAntes || !xmlNuevo || !docNuevo->esFichero() || !xmlNuevo->esFichero()
        || !esNombre(p.doc, QLatin1String(".doc")))
        return std::nullopt;
    p.docAntes = *docAntes;
    p.docNuevo = *docNuevo;
    p.xmlAntes = *xmlAntes;
    p.xmlNuevo = *xmlNuevo;
    if (textoMarca(p) != datos)
        return std::nullopt;
    return p;
}

std::optional<Par> leeMarca(const QString& ruta)
{
    const auto datos = leeCorto(ruta);
    return datos ? marcaDeTexto(*datos) : std::nullopt;
}

std::optional<Par> leeDeshacer(const QString& ruta)
{
    const auto datos = leeCorto(ruta);
    if (!datos)
        return std::nullopt;
    const auto par = marcaDeTexto(datos->mid(2));
    if (!par || textoDeshacer(*par) != *datos)
        return std::nullopt;
    return par;
}

// rename() sustituye el destino de una vez: nunca hay un momento sin fichero.
bool renombra(const QString& de, const QString& a)
{
    return std::rename(local(de).constData(), local(a).constData()) == 0;
}

// Copia del XML anterior, para reponerlo si la sustitución se queda a medias.
// Un enlace no copia nada; si el sistema de ficheros no los admite, se copia.
bool respalda(const QString& fichero, const QString& copia)
{
    if (::link(local(fichero).constData(), local(copia).constData()) == 0)
        return true;
    return QFile::copy(fichero, copia);
}

// Que los cambios de nombre de la carpeta lleguen al disco antes del paso siguiente.
void vuelcaCarpeta(const QString& carpeta)
{
    const int fd = ::open(local(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Lo que queda de un guardado tras intentar terminarlo o deshacerlo.
enum class Resto {
    Nada,        // el par guardado está como debe: la carpeta oculta sobra
    Reintento,   // un paso falló: otro arranque lo intentará
    Inexplicable // el programa no pudo dejarlo así: no se toca nada guardado
};

// Quita el XML que puso el guardado y devuelve el de antes (o ninguno, si no
// lo había). Solo si el XML guardado es aún el que puso: hecho una vez, la
// segunda no encuentra nada que deshacer.
Resto restaura(const QString& nueva, const QString& carpeta, const Par& par)
{
    if (!(identidad(carpeta + par.xml) == par.xmlNuevo))
        return Resto::Nada;
    // Junto a otro documento que el que había, volver al XML anterior no
    // devuelve el par de antes; y la copia del XML anterior existe si y solo
    // si lo había. Si algo no cuadra, el XML puesto se queda.
    if (!(identidad(carpeta + par.doc) == par.docAntes) || habiaXml(par) != identidad(nueva + Anterior).esFichero())
        return Resto::Inexplicable;
    const bool bien = habiaXml(par) ? renombra(nueva + Anterior, carpeta + par.xml)
                                    : ::unlink(local(carpeta + par.xml).constData()) == 0;
    vuelcaCarpeta(carpeta);
    return bien ? Resto::Nada : Resto::Reintento;
}

// El estado se deja escrito antes de tocar nada, para que un arranque
// posterior acabe lo mismo.
Resto deshaz(const QString& nueva, const QString& carpeta, const Par& par)
{
    try {
        plataforma::EscribeFichero(nueva + Deshacer, textoDeshacer(par));
    } catch (const ErrorPrograma&) {
        // Sin sitio ni para esto: se deshace igual, y queda la marca.
        return restaura(nueva, carpeta, par);
    }
    QFile::remove(nueva + Marca);
    pasoDePrueba("deshacer");
    return restaura(nueva, carpeta, par);
}

struct FalloPar {
    QString ruta;
    int error;
    Resto resto;
};

// Pone el par nuevo de la carpeta oculta en su sitio, el XML y después el
// documento; el que ya es el nuevo se salta, así que vale igual para terminar
// una sustitución que quedó a medias. Antes de mover nada se comprueba que
// todo está como lo dejó la marca: cada fichero guardado es el de entonces (o
// ya el nuevo), cada nuevo sigue en la carpeta oculta y está la copia del XML
// anterior para volver a él. Si no, no se pone nada, y nunca se pisa lo que
// otro guardó después. Si un cambio de nombre falla, vuelve el XML anterior.
std::optional<FalloPar> ponPar(const QString& nueva, const QString& carpeta, const Par& par)
{
    const Identidad xmlAhora = identidad(carpeta + par.xml);
    const Identidad docAhora = identidad(carpeta + par.doc);
    const bool xmlPuesto = xmlAhora == par.xmlNuevo;
    if (xmlPuesto && docAhora == par.docNuevo) {
        vuelcaCarpeta(carpeta);
        return std::nullopt;
    }
    const bool xmlListo = xmlPuesto || (xmlAhora == par.xmlAntes && identidad(nueva + par.xml) == par.xmlNuevo);
    const bool docListo = docAhora == par.docAntes && identidad(nueva + par.doc) == par.docNuevo;
    const bool hayVuelta = !par.xmlAntes.esFichero() || identidad(nueva + Anterior).esFichero();
    if (!xmlListo || !docListo || !hayVuelta) {
        // Algo no está como lo dejó la marca. Con el XML nuevo puesto junto
        // al documento de antes, vuelve el XML anterior; con un XML que no es
        // de este guardado (otro guardó después), la carpeta sobra; con el
        // nuevo junto a un documento ajeno, no se explica y no se toca.
        const QString ruta = carpeta + (xmlListo ? par.doc : par.xml);
        if (xmlPuesto && docAhora == par.docAntes)
            return FalloPar{ruta, EBUSY, deshaz(nueva, carpeta, par)};
        return FalloPar{ruta, EBUSY, xmlPuesto ? Resto::Inexplicable : Resto::Nada};
    }
    if (!xmlPuesto) {
        if (!renombra(nueva + par.xml, carpeta + par.xml)) {
            const int e = errno;
            return FalloPar{carpeta + par.xml, e, deshaz(nueva, carpeta, par)};
        }
        pasoDePrueba("xml");
    }
    if (!renombra(nueva + par.doc, carpeta + par.doc)) {
        const int e = errno;
        return FalloPar{carpeta + par.doc, e, deshaz(nueva, carpeta, par)};
    }
    pasoDePrueba("doc");
    vuelcaCarpeta(carpeta);
    return std::nullopt;
}

// --- Quién guarda ---------------------------------------------------------
// Sin bloqueo, una carpeta oculta solo se toca si consta que el proceso que
// la creó ha muerto: es de esta misma máquina y o bien arrancó antes del
// arranque en curso, o bien su proceso ya no existe.

QByteArray primeraLinea(const char* ruta)
{
    QFile f(QString::fromLatin1(ruta));
    return f.open(QIODevice::ReadOnly) ? f.readLine(256).trimmed() : QByteArray();
}

struct EstadoProceso {
    bool existe = false;
    QByteArray inicio; // desde el arranque de la máquina: el pid solo no basta, se reutiliza
};

EstadoProceso estadoDe(const QByteArray& pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray linea = f.read(4096);
    const qsizetype fin = linea.lastIndexOf(')');
    if (fin < 0)
        return {};
    // Tras el nombre: el estado es el campo 3 y el inicio el 22.
    const QList<QByteArray> campos = linea.mid(fin + 2).split(' ');
    if (campos.size() < 20)
        return {};
    if (campos[0] == "Z" || campos[0] == "X")
        return {};
    return {true, campos[19]};
}

struct Dueno {
    QByteArray maquina, arranque, espacio, pid, inicio;

    QByteArray texto() const
    {
        return maquina + '\n' + arranque + '\n' + espacio + '\n' + pid + '\n' + inicio + '\n';
    }
};

const Dueno& esteProceso()
{
    static const Dueno yo = [] {
        Dueno d;
        d.maquina = primeraLinea("/etc/machine-id");
        if (d.maquina.isEmpty())
            d.maquina = primeraLinea("/var/lib/dbus/machine-id");
        d.arranque = primeraLinea("/proc/sys/kernel/random/boot_id");
        // Otro espacio de procesos (un contenedor) no ve los de este.
        char espacio[64];
        const ssize_t n = ::readlink("/proc/self/ns/pid", espacio, sizeof espacio);
        if (n > 0 && n < qsizetype(sizeof espacio))
            d.espacio = QByteArray(espacio, n);
        d.pid = QByteArray::number(::getpid());
        d.inicio = estadoDe(d.pid).inicio;
        return d;
    }();
    return yo;
}

enum class Vida {
    Vivo,
    Propio, // este mismo proceso
    Muerto,
    Desconocida
};

Vida vidaDelDueno(const QString& nueva)
{
    const auto datos = leeCorto(nueva + Proceso);
    if (!datos)
        return Vida::Desconocida;
    const QList<QByteArray> lineas = datos->split('\n');
    if (lineas.size() != 6)
        return Vida::Desconocida;
    const Dueno suyo{lineas[0], lineas[1], lineas[2], lineas[3], lineas[4]};
    const Dueno& yo = esteProceso();
    if (suyo.texto() != *datos || yo.arranque.isEmpty())
        return Vida::Desconocida;
    if (suyo.arranque == yo.arranque) {
        bool esNumero = false;
        suyo.pid.toUInt(&esNumero);
        if (suyo.espacio != yo.espacio || yo.espacio.isEmpty() || !esNumero)
            return Vida::Desconocida;
        if (suyo.pid == yo.pid && suyo.inicio == yo.inicio)
            return Vida::Propio;
        const EstadoProceso estado = estadoDe(suyo.pid);
        return estado.existe && estado.inicio == suyo.inicio ? Vida::Vivo : Vida::Muerto;
    }
    return !yo.maquina.isEmpty() && suyo.maquina == yo.maquina ? Vida::Muerto : Vida::Desconocida;
}

// --- Recuperación ---------------------------------------------------------

QFileInfoList carpetasOcultas(const QString& carpeta)
{
    return QDir(carpeta).entryInfoList({PrefijoCarpeta + u'*'},
                                       QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
}

// La única copia de un XML anterior: su nombre guardado ya es de otro fichero.
bool guardaUnaCopiaUnica(const QString& nueva)
{
    struct stat e {};
    return ::lstat(local(nueva + Anterior).constData(), &e) == 0 && S_ISREG(e.st_mode) && e.st_nlink == 1;
}

// Termina lo que dejó un guardado en su carpeta oculta; verdadero si la
// carpeta ya no hace falta. Lo que el programa no pudo dejar así (una marca
// que no es suya, ficheros que no cuadran con ella) no toca nada guardado, y
// su carpeta se borra salvo que tenga la única copia de un XML anterior.
bool recuperaCarpeta(const QString& nueva, const QString& carpeta)
{
    // Sin marca, el guardado no llegó a tocar el par guardado.
    Resto resto = Resto::Nada;
    if (identidad(nueva + Deshacer).tipo != Identidad::Ausente) {
        const auto par = leeDeshacer(nueva + Deshacer);
        resto = par ? restaura(nueva, carpeta, *par) : Resto::Inexplicable;
    } else if (identidad(nueva + Marca).tipo != Identidad::Ausente) {
        resto = Resto::Inexplicable;
        if (const auto par = leeMarca(nueva + Marca)) {
            const auto fallo = ponPar(nueva, carpeta, *par);
            resto = fallo ? fallo->resto : Resto::Nada;
        }
    }
    return resto == Resto::Nada || (resto == Resto::Inexplicable && !guardaUnaCopiaUnica(nueva));
}

// Con la carpeta de las solicitudes bloqueada, ninguna carpeta oculta es de
// un guardado en curso, salvo de otro proceso que no pudo bloquear y aún
// vive (los de este mismo esperan al bloqueo). Sin bloqueo, solo se tocan las
// de procesos que constan muertos.
void recuperaDentro(const QString& carpeta, bool bloqueada)
{
    for (const QFileInfo& oculta : carpetasOcultas(carpeta)) {
        const QString nueva = oculta.absoluteFilePath() + u'/';
        const Vida vida = vidaDelDueno(nueva);
        if (bloqueada ? vida == Vida::Vivo : vida != Vida::Muerto)
            continue;
        if (recuperaCarpeta(nueva, carpeta))
            QDir(nueva).removeRecursively();
    }
}

// --- Bloqueo --------------------------------------------------------------
// Un candado de escritura sobre un fichero oculto abierto para leer y
// escribir, del tipo de fcntl que va con la descripción del fichero abierto
// (F_OFD_SETLK). Los sistemas de ficheros de red (NFS, CIFS) llevan al
// servidor los candados de fcntl; flock solo lo imitan con ellos, y en NFS
// pide el fichero abierto para escribir. Como el de flock, y no como el
// clásico de fcntl, el candado es de esta apertura y no del proceso: dos
// guardados del mismo proceso se excluyen, cerrar otra apertura del mismo
// fichero no lo suelta, y se suelta solo cuando el proceso muere.

enum class Bloqueo { Tomado, Ocupado, Imposible };

int abreBloqueo(const QString& carpeta)
{
    const QByteArray ruta = local(carpeta + FicheroBloqueo);
    const int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
        // Quien puede guardar en la carpeta puede bloquearla, sea quien sea
        // el que creó el fichero.
        struct stat e {};
        if (::stat(local(carpeta).constData(), &e) == 0)
            ::fchmod(fd, e.st_mode & 0666);
        return fd;
    }
    if (errno != EEXIST)
        return -1;
    return ::open(ruta.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
}

int candado(int fd)
{
    // Las pruebas simulan un sistema de ficheros sin servicio de bloqueos.
    if (qEnvironmentVariableIsSet("ORMEDAL_PRUEBA_SIN_BLOQUEO")) {
        errno = ENOLCK;
        return -1;
    }
    struct flock candado {};
    candado.l_type = F_WRLCK;
    candado.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &candado);
}

Bloqueo bloquea(int fd, std::chrono::milliseconds espera)
{
    if (fd < 0)
        return Bloqueo::Imposible;
    const auto limite = std::chrono::steady_clock::now() + espera;
    for (;;) {
        if (candado(fd) == 0)
            return Bloqueo::Tomado;
        if (errno == EINTR)
            continue;
        // Cualquier otro fallo (ENOLCK, EINVAL, EOPNOTSUPP...) es que aquí no
        // se puede bloquear, no que otro esté guardando.
        if (errno != EAGAIN && errno != EACCES)
            return Bloqueo::Imposible;
        if (std::chrono::steady_clock::now() >= limite)
            return Bloqueo::Ocupado;
        std::this_thread::sleep_for(PasoEspera);
    }
}

} // namespace

ParSolicitud::ParSolicitud(const QString& carpeta, const QString& nombreDoc)
    : m_carpeta(carpeta)
    , m_doc(nombreDoc)
    , m_xml(xmlDe(nombreDoc))
{
}

ParSolicitud::~ParSolicitud()
{
    Suelta();
}

void ParSolicitud::Suelta()
{
    m_nueva.reset();
    if (m_bloqueo >= 0)
        ::close(m_bloqueo);
    m_bloqueo = -1;
    m_sinBloqueo = false;
}

QString ParSolicitud::CarpetaNueva()
{
    if (m_nueva)
        return m_nueva->path() + QLatin1Char('/');

    if (m_bloqueo < 0 && !m_sinBloqueo) {
        // Si ni el fichero del bloqueo se puede abrir (una carpeta de solo
        // lectura o que no existe), la carpeta nueva dirá por qué.
        const int fd = abreBloqueo(m_carpeta);
        switch (bloquea(fd, EsperaBloqueo)) {
        case Bloqueo::Tomado: m_bloqueo = fd; break;
        case Bloqueo::Ocupado: ::close(fd); throw Ocupada{};
        case Bloqueo::Imposible:
            if (fd >= 0)
                ::close(fd);
            m_sinBloqueo = true;
            break;
        }
        recuperaDentro(m_carpeta, m_bloqueo >= 0);
    }

    // Oculta, y carpeta: ni el selector ni la comprobación de una solicitud
    // existente la cuentan como solicitud.
    auto nueva = std::make_unique<QTemporaryDir>(m_carpeta + PrefijoCarpeta + QStringLiteral("XXXXXX"));
    if (!nueva->isValid()) {
        const int numero = QFileInfo(m_carpeta).isDir() ? NumError::PermisoDenegado : NumError::RutaNoEncontrada;
        throw ErrorPrograma(numero, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_carpeta),
                                                                plataforma::descripcionError(numero)));
    }
    const QString ruta = nueva->path() + QLatin1Char('/');
    // Para los arranques que no pueden bloquear: sin él, nadie la toca.
    if (QFile proceso(ruta + Proceso); proceso.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        proceso.write(esteProceso().texto());
    m_nueva = std::move(nueva);
    pasoDePrueba("carpeta");
    return ruta;
}

QString ParSolicitud::NombreCarpetaNueva() const
{
    return m_nueva ? QFileInfo(m_nueva->path()).fileName() : QString();
}

void ParSolicitud::Confirma()
{
    const QString nueva = CarpetaNueva();
    const Par par{m_doc,
                  m_xml,
                  identidad(m_carpeta + m_doc),
                  identidad(nueva + m_doc),
                  identidad(m_carpeta + m_xml),
                  identidad(nueva + m_xml)};
    for (const auto& [nombre, nuevo] : {std::pair{m_xml, par.xmlNuevo}, std::pair{m_doc, par.docNuevo}})
        if (!nuevo.esFichero())
            throw ErrorPrograma(NumError::ErrorES,
                                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_carpeta + nombre),
                                                             plataforma::descripcionError(NumError::ErrorES)));
    // Un guardado de solo lectura no se sustituye: es un guardado que falla.
    for (const QString& nombre : {m_doc, m_xml})
        if (plataforma::SoloLectura(m_carpeta + nombre))
            falla(m_carpeta + nombre, EACCES);

    const QString xml = m_carpeta + m_xml;
    if (QFileInfo(xml).isFile() && !respalda(xml, nueva + Anterior))
        falla(xml, errno ? errno : EIO);

    // Desde la marca, el par nuevo es el que vale: si el programa muere, el
    // arranque siguiente lo termina de poner.
    try {
        plataforma::EscribeFichero(nueva + Marca, textoMarca(par));
    } catch (const ErrorPrograma& e) {
        const QString enMarca = QDir::toNativeSeparators(nueva + Marca) + QStringLiteral(": ");
        throw ErrorPrograma(e.numero(), QDir::toNativeSeparators(m_carpeta + m_doc) + QStringLiteral(": ")
                                            + e.descripcion().mid(enMarca.size()));
    }
    pasoDePrueba("marca");

    if (const auto fallo = ponPar(nueva, m_carpeta, par)) {
        // Si ni siquiera se pudo volver al par anterior, la carpeta se queda
        // para que el próximo arranque lo intente de nuevo.
        if (fallo->resto != Resto::Nada)
            m_nueva->setAutoRemove(false);
        falla(fallo->ruta, fallo->error);
    }
    Suelta();
}

void ParSolicitud::Recupera(const QString& carpeta)
{
    // Lo normal es que no haya nada: basta leer la carpeta una vez.
    if (carpetasOcultas(carpeta).isEmpty())
        return;
    const int fd = abreBloqueo(carpeta);
    const Bloqueo bloqueo = bloquea(fd, std::chrono::milliseconds{0});
    if (bloqueo != Bloqueo::Ocupado)
        recuperaDentro(carpeta, bloqueo == Bloqueo::Tomado);
    if (fd >= 0)
        ::close(fd);
}
