#include "ParSolicitud.h"

#include "BloqueoCarpeta.h"
#include "DuenoGuardado.h"
#include "MarcasPar.h"

#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/nucleo/EscribeFichero.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>

using namespace guardado;
using plataforma::ErrorPrograma;
namespace NumError = plataforma::NumError;

namespace {

// Dentro de la carpeta del par nuevo.
const QString Listo = QStringLiteral("listo");          // el par nuevo está completo: se pone
const QString Deshacer = QStringLiteral("deshacer");    // ponerlo falló a medias: vuelve el anterior
const QString Anterior = QStringLiteral("anterior.xml"); // el XML de antes, para volver a él
const QString Proceso = QStringLiteral("proceso");      // quién guarda, para saber si sigue vivo

// La carpeta oculta de un guardado, según cómo va: ".preparando-" mientras se
// apunta su dueño, ".guardando-" con el dueño apuntado, y ".borrando-" cuando
// ya no le hace falta a nadie. El resto del nombre no cambia.
const QString Preparando = QStringLiteral(".preparando-");
const QString Guardando = QStringLiteral(".guardando-");
const QString Borrando = QStringLiteral(".borrando-");

// Sin bloqueo, una carpeta ".guardando-" sin dueño solo la dejan versiones
// anteriores del programa, que lo apuntaban justo después de crearla y lo
// borraban a veces antes que el resto. Un guardado vivo no pasa tanto tiempo
// sin su dueño: quieta más que esto, ya no es de nadie.
constexpr qint64 QuietaSinDueno = 3600; // segundos

// Lo que espera una ventana a que otra acabe de guardar antes de avisar.
constexpr std::chrono::milliseconds EsperaBloqueo{2000};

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
Resto restaura(const QString& nueva, const QString& carpeta, const Marca& marca)
{
    if (!(IdentidadDe(carpeta + marca.xml) == marca.xmlNuevo))
        return Resto::Nada;
    // Junto a otro documento que el que había, volver al XML anterior no
    // devuelve el par de antes; y la copia del XML anterior existe si y solo
    // si lo había. Si algo no cuadra, el XML puesto se queda.
    if (!(IdentidadDe(carpeta + marca.doc) == marca.docAntes)
        || marca.habiaXml() != IdentidadDe(nueva + Anterior).esFichero())
        return Resto::Inexplicable;
    const bool bien = marca.habiaXml() ? renombra(nueva + Anterior, carpeta + marca.xml)
                                       : ::unlink(local(carpeta + marca.xml).constData()) == 0;
    vuelcaCarpeta(carpeta);
    return bien ? Resto::Nada : Resto::Reintento;
}

// El estado se deja escrito antes de tocar nada, para que un arranque
// posterior acabe lo mismo.
Resto deshaz(const QString& nueva, const QString& carpeta, const Marca& marca)
{
    try {
        plataforma::EscribeFichero(nueva + Deshacer, TextoDeshacer(marca));
    } catch (const ErrorPrograma&) {
        // Sin sitio ni para esto: se deshace igual, y queda la marca.
        return restaura(nueva, carpeta, marca);
    }
    QFile::remove(nueva + Listo);
    pasoDePrueba("deshacer");
    return restaura(nueva, carpeta, marca);
}

struct FalloPar {
    QString ruta;
    int error;
    Resto resto;
    bool otroGuardado = false; // otro ha sustituido el par guardado que encontró la marca
};

// Pone el par nuevo de la carpeta oculta en su sitio, el XML y después el
// documento; el que ya es el nuevo se salta, así que vale igual para terminar
// una sustitución que quedó a medias. Antes de mover nada se comprueba que
// todo está como lo dejó la marca: cada fichero guardado es el de entonces (o
// ya el nuevo), cada nuevo sigue en la carpeta oculta y está la copia del XML
// anterior para volver a él. Si no, no se pone nada, y nunca se pisa lo que
// otro guardó después. Si un cambio de nombre falla, vuelve el XML anterior.
std::optional<FalloPar> ponPar(const QString& nueva, const QString& carpeta, const Marca& marca)
{
    const Identidad xmlAhora = IdentidadDe(carpeta + marca.xml);
    const Identidad docAhora = IdentidadDe(carpeta + marca.doc);
    const bool xmlPuesto = xmlAhora == marca.xmlNuevo;
    if (xmlPuesto && docAhora == marca.docNuevo) {
        vuelcaCarpeta(carpeta);
        return std::nullopt;
    }
    const bool xmlListo =
        xmlPuesto || (xmlAhora == marca.xmlAntes && IdentidadDe(nueva + marca.xml) == marca.xmlNuevo);
    const bool docListo = docAhora == marca.docAntes && IdentidadDe(nueva + marca.doc) == marca.docNuevo;
    const bool hayVuelta = !marca.xmlAntes.esFichero() || IdentidadDe(nueva + Anterior).esFichero();
    if (!xmlListo || !docListo || !hayVuelta) {
        // Algo no está como lo dejó la marca. Con el XML nuevo puesto junto
        // al documento de antes, vuelve el XML anterior; con un XML que no es
        // de este guardado (otro guardó después), la carpeta sobra; con el
        // nuevo junto a un documento ajeno, no se explica y no se toca.
        const QString ruta = carpeta + (xmlListo ? marca.doc : marca.xml);
        const bool otro = !(xmlPuesto || xmlAhora == marca.xmlAntes)
                          || !(docAhora == marca.docAntes || docAhora == marca.docNuevo);
        if (xmlPuesto && docAhora == marca.docAntes)
            return FalloPar{ruta, EBUSY, deshaz(nueva, carpeta, marca), otro};
        return FalloPar{ruta, EBUSY, xmlPuesto ? Resto::Inexplicable : Resto::Nada, otro};
    }
    if (!xmlPuesto) {
        if (!renombra(nueva + marca.xml, carpeta + marca.xml)) {
            const int e = errno;
            return FalloPar{carpeta + marca.xml, e, deshaz(nueva, carpeta, marca)};
        }
        pasoDePrueba("xml");
    }
    if (!renombra(nueva + marca.doc, carpeta + marca.doc)) {
        const int e = errno;
        return FalloPar{carpeta + marca.doc, e, deshaz(nueva, carpeta, marca)};
    }
    pasoDePrueba("doc");
    vuelcaCarpeta(carpeta);
    return std::nullopt;
}

// --- Carpetas ocultas ----------------------------------------------------

QFileInfoList carpetasOcultas(const QString& carpeta)
{
    return QDir(carpeta).entryInfoList({Preparando + u'*', Guardando + u'*', Borrando + u'*'},
                                       QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
}

// La misma carpeta con otro prefijo.
QString conPrefijo(const QString& oculta, const QString& prefijo)
{
    const QFileInfo info(oculta);
    const QString nombre = info.fileName();
    return info.path() + u'/' + prefijo + nombre.mid(nombre.indexOf(u'-', 1) + 1);
}

// Primero deja de ser la carpeta de un guardado, de una vez: si el proceso
// muere mientras la borra, el arranque siguiente sabe que lo que quede sobra.
void descarta(const QString& oculta)
{
    const QString borrando = conPrefijo(oculta, Borrando);
    if (renombra(oculta, borrando)) {
        pasoDePrueba("borrando");
        QDir(borrando).removeRecursively();
    } else {
        QDir(oculta).removeRecursively();
    }
}

// El registro de quién guarda, entero en el disco antes de que nadie lo lea.
std::optional<Identidad> apuntaDueno(const QString& ruta)
{
    const int fd = ::open(local(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    const bool bien = plataforma::EscribeEntero(fd, TextoDeEsteProceso());
    const int e = errno;
    ::close(fd);
    errno = e;
    if (!bien)
        return std::nullopt;
    return IdentidadDe(ruta);
}

// Crea la carpeta ".guardando-" de un guardado con su dueño ya dentro; sin
// la "/" final. Sin bloqueo, el arranque de otra ventana puede borrar la
// ".preparando-" antes de que se apunte el dueño: se empieza otra.
QString creaCarpetaNueva(const QString& carpeta)
{
    int error = EIO;
    for (int intento = 0; intento < 5; ++intento) {
        QByteArray plantilla = local(carpeta + Preparando + QStringLiteral("XXXXXX"));
        if (!::mkdtemp(plantilla.data())) {
            const int numero = QFileInfo(carpeta).isDir() ? NumError::PermisoDenegado : NumError::RutaNoEncontrada;
            throw ErrorPrograma(numero, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(carpeta),
                                                                    plataforma::descripcionError(numero)));
        }
        const QString preparando = QFile::decodeName(plantilla);
        pasoDePrueba("dueno");
        const auto dueno = apuntaDueno(preparando + u'/' + Proceso);
        error = errno;
        if (!dueno) {
            QDir(preparando).removeRecursively();
            if (error == ENOENT)
                continue;
            falla(carpeta, error);
        }
        const QString nueva = conPrefijo(preparando, Guardando);
        if (!renombra(preparando, nueva)) {
            error = errno;
            QDir(preparando).removeRecursively();
            continue;
        }
        if (IdentidadDe(nueva + u'/' + Proceso) == *dueno)
            return nueva;
        descarta(nueva);
    }
    falla(carpeta, error);
}

// La última vez que cambió la carpeta o algo de dentro, en segundos.
qint64 ultimoCambio(const QString& oculta)
{
    const auto cambio = [](const QString& ruta) -> qint64 {
        struct stat e {};
        return ::lstat(local(ruta).constData(), &e) == 0 ? qint64(e.st_mtim.tv_sec) : 0;
    };
    qint64 ultimo = cambio(oculta);
    for (const QString& nombre :
         QDir(oculta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        ultimo = qMax(ultimo, cambio(oculta + u'/' + nombre));
    return ultimo;
}

// --- Recuperación ---------------------------------------------------------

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
    if (IdentidadDe(nueva + Deshacer).tipo != Identidad::Ausente) {
        const auto marca = LeeDeshacer(nueva + Deshacer);
        resto = marca ? restaura(nueva, carpeta, *marca) : Resto::Inexplicable;
    } else if (IdentidadDe(nueva + Listo).tipo != Identidad::Ausente) {
        resto = Resto::Inexplicable;
        if (const auto marca = LeeListo(nueva + Listo)) {
            const auto fallo = ponPar(nueva, carpeta, *marca);
            resto = fallo ? fallo->resto : Resto::Nada;
        }
    }
    return resto == Resto::Nada || (resto == Resto::Inexplicable && !guardaUnaCopiaUnica(nueva));
}

// Con la carpeta de las solicitudes bloqueada, ninguna carpeta oculta es de
// un guardado en curso, salvo de otro proceso que no pudo bloquear y aún
// vive (los de este mismo esperan al bloqueo). Sin bloqueo, solo se tocan las
// de procesos que constan muertos, las que su dueño dejó sin acabar de
// crear, y las ".guardando-" sin dueño que llevan quietas más de lo que un
// guardado vivo estaría sin él. Las ".borrando-" ya no le sirven a nadie.
void recuperaDentro(const QString& carpeta, bool bloqueada)
{
    const qint64 ahora = QDateTime::currentSecsSinceEpoch();
    for (const QFileInfo& oculta : carpetasOcultas(carpeta)) {
        const QString ruta = oculta.absoluteFilePath();
        const QString nombre = oculta.fileName();
        if (nombre.startsWith(Borrando)) {
            QDir(ruta).removeRecursively();
            continue;
        }
        const QString nueva = ruta + u'/';
        const bool preparando = nombre.startsWith(Preparando);
        const Vida vida = VidaDelDueno(nueva + Proceso);
        bool seToca = vida == Vida::Muerto;
        if (bloqueada)
            seToca = vida != Vida::Vivo;
        else if (vida == Vida::SinDueno)
            seToca = preparando || ahora - ultimoCambio(ruta) > QuietaSinDueno;
        if (!seToca)
            continue;
        // Una ".preparando-" no llega a tener nada del par.
        if (preparando ? !guardaUnaCopiaUnica(nueva) : recuperaCarpeta(nueva, carpeta))
            descarta(ruta);
    }
}
} // namespace

ParSolicitud::ParSolicitud(const QString& carpeta, const QString& nombreDoc)
    : m_carpeta(carpeta)
    , m_doc(nombreDoc)
    , m_xml(XmlDe(nombreDoc))
{
}

ParSolicitud::~ParSolicitud()
{
    Suelta();
}

void ParSolicitud::Suelta()
{
    if (!m_nueva.isEmpty() && !m_quedaNueva)
        descarta(m_nueva);
    m_nueva.clear();
    m_quedaNueva = false;
    m_aprobada.reset();
    if (m_bloqueo >= 0)
        ::close(m_bloqueo);
    m_bloqueo = -1;
    m_sinBloqueo = false;
}

QString ParSolicitud::CarpetaNueva()
{
    if (!m_nueva.isEmpty())
        return m_nueva + u'/';

    if (m_bloqueo < 0 && !m_sinBloqueo) {
        // Si ni el fichero del bloqueo se puede abrir (una carpeta de solo
        // lectura o que no existe), la carpeta nueva dirá por qué.
        const int fd = AbreBloqueo(m_carpeta);
        switch (Bloquea(fd, EsperaBloqueo)) {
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
    m_nueva = creaCarpetaNueva(m_carpeta);
    pasoDePrueba("carpeta");
    return m_nueva + u'/';
}

QString ParSolicitud::NombreCarpetaNueva() const
{
    return m_nueva.isEmpty() ? QString() : QFileInfo(m_nueva).fileName();
}

void ParSolicitud::Confirma()
{
    const QString nueva = CarpetaNueva();
    // Sin bloqueo, otra ventana ha podido guardar mientras el usuario decidía
    // si sustituir el par: lo que aprobó ya no es lo que hay.
    const HuellaPar ahora = Huella(m_carpeta, m_doc);
    if (m_aprobada && ahora != *m_aprobada)
        throw Cambiado{};
    const Marca marca{m_doc, m_xml, ahora.doc, IdentidadDe(nueva + m_doc), ahora.xml, IdentidadDe(nueva + m_xml)};
    for (const auto& [nombre, nuevo] : {std::pair{m_xml, marca.xmlNuevo}, std::pair{m_doc, marca.docNuevo}})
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
        plataforma::EscribeFichero(nueva + Listo, TextoListo(marca));
    } catch (const ErrorPrograma& e) {
        const QString enMarca = QDir::toNativeSeparators(nueva + Listo) + QStringLiteral(": ");
        throw ErrorPrograma(e.numero(), QDir::toNativeSeparators(m_carpeta + m_doc) + QStringLiteral(": ")
                                            + e.descripcion().mid(enMarca.size()));
    }
    pasoDePrueba("marca");

    if (const auto fallo = ponPar(nueva, m_carpeta, marca)) {
        // Si ni siquiera se pudo volver al par anterior, la carpeta se queda
        // para que el próximo arranque lo intente de nuevo.
        if (fallo->resto != Resto::Nada)
            m_quedaNueva = true;
        // Sin bloqueo, otro guardado ha puesto su par a la vez que este.
        if (fallo->otroGuardado && fallo->resto == Resto::Nada)
            throw Ocupada{};
        falla(fallo->ruta, fallo->error);
    }
    m_puesta = Huella(m_carpeta, m_doc);
    Suelta();
}

void ParSolicitud::Recupera(const QString& carpeta)
{
    // Lo normal es que no haya nada: basta leer la carpeta una vez.
    if (carpetasOcultas(carpeta).isEmpty())
        return;
    const int fd = AbreBloqueo(carpeta);
    const Bloqueo bloqueo = Bloquea(fd, std::chrono::milliseconds{0});
    if (bloqueo != Bloqueo::Ocupado)
        recuperaDentro(carpeta, bloqueo == Bloqueo::Tomado);
    if (fd >= 0)
        ::close(fd);
}

HuellaPar ParSolicitud::Huella(const QString& carpeta, const QString& nombreDoc)
{
    return {IdentidadDe(carpeta + nombreDoc), IdentidadDe(carpeta + XmlDe(nombreDoc))};
}

HuellaPar ParSolicitud::HuellaGuardada()
{
    CarpetaNueva();
    m_aprobada = Huella(m_carpeta, m_doc);
    return *m_aprobada;
}
