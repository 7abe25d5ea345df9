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
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using plataforma::ErrorPrograma;
namespace NumError = plataforma::NumError;

namespace {

// Dentro de la carpeta del par nuevo.
const QString Marca = QStringLiteral("listo");          // el par nuevo está completo: se pone
const QString Deshacer = QStringLiteral("deshacer");    // ponerlo falló a medias: vuelve el anterior
const QString Anterior = QStringLiteral("anterior.xml"); // el XML de antes, para volver a él

const QString PrefijoCarpeta = QStringLiteral(".guardando-");

// Lo que espera una ventana a que otra acabe de guardar antes de avisar.
constexpr std::chrono::milliseconds EsperaBloqueo{2000};
constexpr std::chrono::milliseconds PasoEspera{50};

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

bool existe(const QString& ruta)
{
    return QFileInfo(ruta).isFile();
}

// rename() sustituye el destino de una vez: nunca hay un momento sin fichero.
bool renombra(const QString& de, const QString& a)
{
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(a).constData()) == 0;
}

// Copia del XML anterior, para reponerlo si la sustitución se queda a medias.
// Un enlace no copia nada; si el sistema de ficheros no los admite, se copia.
bool respalda(const QString& fichero, const QString& copia)
{
    if (::link(QFile::encodeName(fichero).constData(), QFile::encodeName(copia).constData()) == 0)
        return true;
    return QFile::copy(fichero, copia);
}

// Que los cambios de nombre de la carpeta lleguen al disco antes del paso siguiente.
void vuelcaCarpeta(const QString& carpeta)
{
    const int fd = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Devuelve el XML de antes (o ninguno, si no lo había). El estado se deja
// escrito antes de tocar nada, para que un arranque posterior acabe lo mismo.
bool restaura(const QString& nueva, const QString& carpeta, const QString& xml, bool habiaXml)
{
    bool bien = true;
    if (habiaXml) {
        if (existe(nueva + Anterior))
            bien = renombra(nueva + Anterior, carpeta + xml);
    } else if (existe(carpeta + xml)) {
        bien = QFile::remove(carpeta + xml);
    }
    vuelcaCarpeta(carpeta);
    return bien;
}

bool deshaz(const QString& nueva, const QString& carpeta, const QString& xml)
{
    const bool habiaXml = existe(nueva + Anterior);
    try {
        plataforma::EscribeFichero(nueva + Deshacer, (habiaXml ? "1\n" : "0\n") + xml.toUtf8());
    } catch (const ErrorPrograma&) {
        // Sin sitio ni para esto: se deshace igual, y queda la marca.
        return restaura(nueva, carpeta, xml, habiaXml);
    }
    QFile::remove(nueva + Marca);
    pasoDePrueba("deshacer");
    return restaura(nueva, carpeta, xml, habiaXml);
}

struct FalloPar {
    QString ruta;
    int error;
    bool deshecho; // el par anterior está otra vez en su sitio
};

// Pone el par nuevo de la carpeta oculta en su sitio, el XML y después el
// documento. El que ya se puso no está en la carpeta oculta y se salta, así
// que vale igual para terminar una sustitución que quedó a medias.
std::optional<FalloPar> ponPar(const QString& nueva, const QString& carpeta, const QString& doc, const QString& xml)
{
    for (const QString& nombre : {xml, doc}) {
        if (existe(nueva + nombre) && !renombra(nueva + nombre, carpeta + nombre)) {
            const int e = errno;
            const bool deshecho = deshaz(nueva, carpeta, xml);
            return FalloPar{carpeta + nombre, e, deshecho};
        }
        pasoDePrueba(nombre == xml ? "xml" : "doc");
    }
    vuelcaCarpeta(carpeta);
    return std::nullopt;
}

// Un nombre de fichero de la carpeta con la extensión dada, nunca una ruta:
// lo que se lee de las carpetas ocultas no sale de la carpeta.
bool esNombre(const QString& nombre, QLatin1String extension)
{
    return nombre.endsWith(extension, Qt::CaseInsensitive) && !nombre.startsWith(u'.') && !nombre.contains(u'/')
           && !nombre.contains(u'\\');
}

QStringList leeLineas(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(512)).split(u'\n');
}

// Con la carpeta de las solicitudes bloqueada, ninguna carpeta oculta de
// guardado es de un guardado en curso.
void recuperaDentro(const QString& carpeta)
{
    const QFileInfoList restos = QDir(carpeta).entryInfoList({PrefijoCarpeta + u'*'},
                                                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot
                                                                 | QDir::NoSymLinks);
    for (const QFileInfo& resto : restos) {
        const QString nueva = resto.absoluteFilePath() + u'/';
        bool quitar = true;
        if (existe(nueva + Deshacer)) {
            // "1" o "0" (había XML anterior o no) y el nombre del XML.
            const QStringList estado = leeLineas(nueva + Deshacer);
            if (estado.size() == 2 && esNombre(estado[1], QLatin1String(".xml")))
                quitar = restaura(nueva, carpeta, estado[1], estado[0] == QLatin1String("1"));
        } else if (existe(nueva + Marca)) {
            const QStringList marca = leeLineas(nueva + Marca);
            if (marca.size() == 1 && esNombre(marca[0], QLatin1String(".doc"))) {
                const QString& doc = marca[0];
                const QString xml = doc.left(doc.size() - 4) + QStringLiteral(".xml");
                if (const auto fallo = ponPar(nueva, carpeta, doc, xml))
                    quitar = fallo->deshecho;
            }
        }
        if (quitar)
            QDir(nueva).removeRecursively();
    }
}

int abreCarpeta(const QString& carpeta)
{
    return ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// El bloqueo es del sistema y se suelta solo cuando el proceso muere, así que
// un guardado que muere nunca deja la carpeta bloqueada.
bool bloquea(int fd, std::chrono::milliseconds espera)
{
    const auto limite = std::chrono::steady_clock::now() + espera;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (std::chrono::steady_clock::now() >= limite)
            return false;
        std::this_thread::sleep_for(PasoEspera);
    }
}

} // namespace

ParSolicitud::ParSolicitud(const QString& carpeta, const QString& nombreDoc)
    : m_carpeta(carpeta)
    , m_doc(nombreDoc)
    , m_xml(nombreDoc.left(nombreDoc.size() - 4) + QStringLiteral(".xml"))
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
}

QString ParSolicitud::CarpetaNueva()
{
    if (m_nueva)
        return m_nueva->path() + QLatin1Char('/');

    const auto errorCarpeta = [this](int numero) {
        return ErrorPrograma(numero, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_carpeta),
                                                                 plataforma::descripcionError(numero)));
    };
    if (m_bloqueo < 0) {
        const int fd = abreCarpeta(m_carpeta);
        if (fd < 0)
            throw errorCarpeta(errno == ENOENT || errno == ENOTDIR ? NumError::RutaNoEncontrada
                                                                    : NumError::PermisoDenegado);
        if (!bloquea(fd, EsperaBloqueo)) {
            ::close(fd);
            throw Ocupada{};
        }
        m_bloqueo = fd;
        recuperaDentro(m_carpeta);
    }

    // Oculta, y carpeta: ni el selector ni la comprobación de una solicitud
    // existente la cuentan como solicitud.
    auto nueva = std::make_unique<QTemporaryDir>(m_carpeta + PrefijoCarpeta + QStringLiteral("XXXXXX"));
    if (!nueva->isValid())
        throw errorCarpeta(QFileInfo(m_carpeta).isDir() ? NumError::PermisoDenegado : NumError::RutaNoEncontrada);
    m_nueva = std::move(nueva);
    pasoDePrueba("carpeta");
    return m_nueva->path() + QLatin1Char('/');
}

QString ParSolicitud::NombreCarpetaNueva() const
{
    return m_nueva ? QFileInfo(m_nueva->path()).fileName() : QString();
}

void ParSolicitud::Confirma()
{
    const QString nueva = CarpetaNueva();
    for (const QString& nombre : {m_xml, m_doc})
        if (!existe(nueva + nombre))
            throw ErrorPrograma(NumError::ErrorES,
                                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_carpeta + nombre),
                                                             plataforma::descripcionError(NumError::ErrorES)));
    // Un guardado de solo lectura no se sustituye: es un guardado que falla.
    for (const QString& nombre : {m_doc, m_xml})
        if (plataforma::SoloLectura(m_carpeta + nombre))
            falla(m_carpeta + nombre, EACCES);

    const QString xml = m_carpeta + m_xml;
    if (existe(xml) && !respalda(xml, nueva + Anterior))
        falla(xml, errno ? errno : EIO);

    // Desde la marca, el par nuevo es el que vale: si el programa muere, el
    // arranque siguiente lo termina de poner.
    try {
        plataforma::EscribeFichero(nueva + Marca, m_doc.toUtf8());
    } catch (const ErrorPrograma& e) {
        const QString enMarca = QDir::toNativeSeparators(nueva + Marca) + QStringLiteral(": ");
        throw ErrorPrograma(e.numero(), QDir::toNativeSeparators(m_carpeta + m_doc) + QStringLiteral(": ")
                                            + e.descripcion().mid(enMarca.size()));
    }
    pasoDePrueba("marca");

    if (const auto fallo = ponPar(nueva, m_carpeta, m_doc, m_xml)) {
        // Si ni siquiera se pudo volver al par anterior, la carpeta se queda
        // para que el próximo arranque lo intente de nuevo.
        if (!fallo->deshecho)
            m_nueva->setAutoRemove(false);
        falla(fallo->ruta, fallo->error);
    }
    m_puesta = Huella(m_carpeta, m_doc);
    Suelta();
}

void ParSolicitud::Recupera(const QString& carpeta)
{
    const int fd = abreCarpeta(carpeta);
    if (fd < 0)
        return;
    if (bloquea(fd, std::chrono::milliseconds{0}))
        recuperaDentro(carpeta);
    ::close(fd);
}

namespace {

HuellaPar::Fichero huellaFichero(const QString& ruta)
{
    struct stat datos {};
    if (::stat(QFile::encodeName(ruta).constData(), &datos) != 0)
        return {};
    return {true, quint64(datos.st_dev), quint64(datos.st_ino), qint64(datos.st_size),
            qint64(datos.st_mtim.tv_sec) * 1'000'000'000 + datos.st_mtim.tv_nsec};
}

} // namespace

HuellaPar ParSolicitud::Huella(const QString& carpeta, const QString& nombreDoc)
{
    return {huellaFichero(carpeta + nombreDoc),
            huellaFichero(carpeta + nombreDoc.left(nombreDoc.size() - 4) + QStringLiteral(".xml"))};
}

HuellaPar ParSolicitud::HuellaGuardada()
{
    CarpetaNueva();
    return Huella(m_carpeta, m_doc);
}
