#include "CarpetaTemporal.h"

#include "ErrorPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plataforma {

namespace {

// Un descriptor que se cierra solo.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int suelta() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// La lista de una carpeta ya abierta, con su propio descriptor.
DIR* abreLista(int fd)
{
    const int copia = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copia < 0)
        return nullptr;
    DIR* lista = ::fdopendir(copia);
    if (!lista)
        ::close(copia);
    return lista;
}

[[noreturn]] void falloAlCrear(const QString& temporal, int e)
{
    throw ErrorPrograma(NumError::ErrorES, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(temporal),
                                                                        QString::fromLocal8Bit(std::strerror(e))));
}

bool esNuestroNombre(const char* nombre)
{
    const size_t largoPrefijo = std::strlen(CarpetaTemporal::Prefijo);
    if (std::strncmp(nombre, CarpetaTemporal::Prefijo, largoPrefijo) != 0 || std::strlen(nombre) != largoPrefijo + 6)
        return false;
    return std::all_of(nombre + largoPrefijo, nombre + largoPrefijo + 6, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// Vacía la carpeta abierta en fd: los enlaces se borran como enlaces, nunca se
// entra por ellos. Dentro de una carpeta 0700 nadie más crea ni cambia nada.
bool vacia(int fd)
{
    DIR* carpeta = abreLista(fd);
    if (!carpeta)
        return false;
    bool bien = true;
    while (const dirent* e = ::readdir(carpeta)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        if (::unlinkat(::dirfd(carpeta), e->d_name, 0) == 0)
            continue;
        if (errno != EISDIR) {
            bien = false;
            continue;
        }
        const Descriptor dentro(
            ::openat(::dirfd(carpeta), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        bien = dentro.get() >= 0 && vacia(dentro.get())
               && ::unlinkat(::dirfd(carpeta), e->d_name, AT_REMOVEDIR) == 0 && bien;
    }
    ::closedir(carpeta);
    return bien;
}

// Borra la entrada nombre de la carpeta padre, que es una carpeta ya abierta en fd.
void borraCarpeta(int padre, const char* nombre, int fd)
{
    if (vacia(fd))
        ::unlinkat(padre, nombre, AT_REMOVEDIR);
}

void limpiaEn(const QString& temporal, const std::vector<void (*)(const QString&)>& limpiezas);

struct Ejecucion {
    QMutex mutex;
    QByteArray ruta;   // vacía sin carpeta
    int cerrojo = -1;  // el fichero con el cerrojo, abierto mientras vive la carpeta
    std::vector<void (*)()> paradas;
    std::vector<void (*)(const QString&)> limpiezas;

    ~Ejecucion() { borraPropia(); }

    // Con el mutex tomado (o ya sin nadie más).
    void borraPropia()
    {
        if (ruta.isEmpty())
            return;
        const QFileInfo info(QFile::decodeName(ruta));
        const Descriptor padre(::open(QFile::encodeName(info.absolutePath()).constData(),
                                      O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        const Descriptor propia(::open(ruta.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (padre.get() >= 0 && propia.get() >= 0)
            borraCarpeta(padre.get(), QFile::encodeName(info.fileName()).constData(), propia.get());
        // El cerrojo se suelta al final: hasta aquí nadie más la da por abandonada.
        if (cerrojo >= 0)
            ::close(cerrojo);
        cerrojo = -1;
        ruta.clear();
    }

    void crea()
    {
        const QString temporal = QDir::tempPath();
        limpiaEn(temporal, limpiezas);
        QByteArray plantilla = QFile::encodeName(
            QDir(temporal).filePath(QString::fromLatin1(CarpetaTemporal::Prefijo) + QStringLiteral("XXXXXX")));
        // mkdtemp la crea con permisos 0700.
        if (!::mkdtemp(plantilla.data()))
            falloAlCrear(temporal, errno);
        const Descriptor carpeta(::open(plantilla.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        Descriptor fd(carpeta.get() < 0 ? -1
                                        : ::openat(carpeta.get(), CarpetaTemporal::Cerrojo,
                                                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            const int e = errno;
            ::rmdir(plantilla.constData());
            falloAlCrear(temporal, e);
        }
        // Una limpieza de otra ejecución puede tener el cerrojo un momento (lo
        // ha visto sin contenido y lo deja): se espera. Sin cerrojo (un sistema
        // de ficheros que no lo admite) el fichero se queda vacío, y vacío nadie
        // da la carpeta por abandonada.
        int r;
        do
            r = ::flock(fd.get(), LOCK_EX);
        while (r != 0 && errno == EINTR);
        if (r == 0) {
            const QByteArray pid = QByteArray::number(qint64(::getpid())) + '\n';
            [[maybe_unused]] const ssize_t escrito = ::write(fd.get(), pid.constData(), size_t(pid.size()));
        }
        ruta = plantilla;
        cerrojo = fd.suelta();
    }
};

Ejecucion& ejecucion()
{
    static Ejecucion e;
    return e;
}

// Si la carpeta abierta en fd es de una ejecución muerta, su fichero
// de cerrojo, con contenido, se deja tomar. Devuelve el cerrojo tomado (que se
// suelta al cerrarlo) o -1.
int cerrojoAbandonado(int fd)
{
    Descriptor cerrojo(::openat(fd, CarpetaTemporal::Cerrojo, O_RDWR | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat estado {};
    if (cerrojo.get() < 0 || ::fstat(cerrojo.get(), &estado) != 0 || !S_ISREG(estado.st_mode)
        || estado.st_uid != ::getuid())
        return -1;
    if (::flock(cerrojo.get(), LOCK_EX | LOCK_NB) != 0)
        return -1;
    // Vacío: su ejecución aún no lo había tomado (o no pudo); no se sabe nada.
    char c;
    if (::pread(cerrojo.get(), &c, 1, 0) != 1)
        return -1;
    return cerrojo.suelta();
}

void limpiaEn(const QString& temporal, const std::vector<void (*)(const QString&)>& limpiezas)
{
    const QByteArray local = QFile::encodeName(temporal);
    const Descriptor padre(::open(local.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (padre.get() < 0)
        return;
    DIR* lista = abreLista(padre.get());
    if (!lista)
        return;
    std::vector<QByteArray> nombres;
    while (const dirent* e = ::readdir(lista))
        if (esNuestroNombre(e->d_name))
            nombres.emplace_back(e->d_name);
    ::closedir(lista);

    for (const QByteArray& nombre : nombres) {
        // O_NOFOLLOW: un enlace con nuestro nombre no se sigue ni se toca.
        const Descriptor carpeta(
            ::openat(padre.get(), nombre.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat estado {};
        if (carpeta.get() < 0 || ::fstat(carpeta.get(), &estado) != 0 || estado.st_uid != ::getuid())
            continue;
        const Descriptor cerrojo(cerrojoAbandonado(carpeta.get()));
        if (cerrojo.get() < 0)
            continue;
        const QString ruta = QDir(temporal).filePath(QFile::decodeName(nombre));
        for (auto limpia : limpiezas)
            limpia(ruta);
        borraCarpeta(padre.get(), nombre.constData(), carpeta.get());
    }
}

} // namespace

QString CarpetaTemporal::ruta()
{
    Ejecucion& e = ejecucion();
    QMutexLocker bloqueo(&e.mutex);
    if (e.ruta.isEmpty())
        e.crea();
    return QFile::decodeName(e.ruta);
}

void CarpetaTemporal::borra()
{
    Ejecucion& e = ejecucion();
    std::vector<void (*)()> paradas;
    {
        QMutexLocker bloqueo(&e.mutex);
        paradas = e.paradas;
    }
    // Sin el mutex: lo que se para puede estar pidiendo la ruta.
    for (auto para : paradas)
        para();
    QMutexLocker bloqueo(&e.mutex);
    e.borraPropia();
}

void CarpetaTemporal::antesDeBorrar(void (*para)())
{
    Ejecucion& e = ejecucion();
    QMutexLocker bloqueo(&e.mutex);
    if (std::find(e.paradas.begin(), e.paradas.end(), para) == e.paradas.end())
        e.paradas.push_back(para);
}

void CarpetaTemporal::alLimpiarAbandonada(void (*limpia)(const QString&))
{
    Ejecucion& e = ejecucion();
    QMutexLocker bloqueo(&e.mutex);
    if (std::find(e.limpiezas.begin(), e.limpiezas.end(), limpia) == e.limpiezas.end())
        e.limpiezas.push_back(limpia);
}

void CarpetaTemporal::reserva()
{
    ejecucion();
}

void CarpetaTemporal::limpiaAbandonadas(const QString& temporal)
{
    Ejecucion& e = ejecucion();
    std::vector<void (*)(const QString&)> limpiezas;
    {
        QMutexLocker bloqueo(&e.mutex);
        limpiezas = e.limpiezas;
    }
    limpiaEn(temporal, limpiezas);
}

} // namespace plataforma
