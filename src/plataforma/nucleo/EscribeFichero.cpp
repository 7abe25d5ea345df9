#include "EscribeFichero.h"

#include "ErrorPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plataforma {

namespace {

int numeroDeErrno(int e)
{
    switch (e) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return NumError::DiscoLleno;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return NumError::PermisoDenegado;
    case EISDIR: return 75;
    case ENOENT:
    case ENOTDIR: return NumError::RutaNoEncontrada;
    default: return NumError::ErrorES;
    }
}

[[noreturn]] void fallo(const QString& ruta, int e)
{
    throw ErrorPrograma(numeroDeErrno(e), QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(ruta),
                                                                       QString::fromLocal8Bit(std::strerror(e))));
}

// El temporal se borra al salir, salvo que ya se haya renombrado.
struct Temporal {
    QByteArray ruta;
    int fd = -1;
    ~Temporal()
    {
        if (fd >= 0)
            ::close(fd);
        if (!ruta.isEmpty())
            ::unlink(ruta.constData());
    }
};

mode_t permisosNuevos()
{
    // La máscara solo se puede leer cambiándola; se repone en el acto.
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    return 0666 & ~mascara;
}

bool soloLectura(const QByteArray& ruta, const struct stat& estado)
{
    return (estado.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(ruta.constData(), W_OK) != 0;
}

} // namespace

bool SoloLectura(const QString& ruta)
{
    const QByteArray local = QFile::encodeName(ruta);
    struct stat estado {};
    return ::stat(local.constData(), &estado) == 0 && S_ISREG(estado.st_mode) && soloLectura(local, estado);
}

void EscribeFichero(const QString& ruta, QByteArrayView contenido)
{
    QFileInfo info(ruta);
    if (info.isSymLink())
        info = QFileInfo(info.symLinkTarget());
    if (info.isDir())
        fallo(ruta, EISDIR);
    const QString destino = info.absoluteFilePath();
    const QString carpeta = info.absolutePath();
    if (!QFileInfo(carpeta).isDir())
        fallo(ruta, ENOENT);

    const QByteArray destinoLocal = QFile::encodeName(destino);
    struct stat anterior {};
    const bool existia = ::stat(destinoLocal.constData(), &anterior) == 0;
    if (existia && S_ISREG(anterior.st_mode) && soloLectura(destinoLocal, anterior))
        fallo(ruta, EACCES);

    Temporal temporal;
    QByteArray plantilla = QFile::encodeName(QDir(carpeta).filePath(QLatin1Char('.') + info.fileName()))
        + ".XXXXXX";
    temporal.fd = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (temporal.fd < 0)
        fallo(ruta, errno);
    temporal.ruta = plantilla;
    if (::fchmod(temporal.fd, existia ? (anterior.st_mode & 07777) : permisosNuevos()) != 0)
        fallo(ruta, errno);

    if (!EscribeEntero(temporal.fd, contenido))
        fallo(ruta, errno);
    // close puede dar el error que quedó pendiente.
    const int fd = temporal.fd;
    temporal.fd = -1;
    if (::close(fd) != 0)
        fallo(ruta, errno);

    if (::rename(temporal.ruta.constData(), destinoLocal.constData()) != 0)
        fallo(ruta, errno);
    temporal.ruta.clear();

    // Que el cambio de nombre también quede en el disco; si la carpeta no se
    // deja abrir, el fichero ya está escrito entero de todos modos.
    const int dir = ::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

bool EscribeEntero(int fd, QByteArrayView contenido)
{
    // write() puede escribir menos de lo pedido sin que sea un error: se sigue
    // hasta el último byte o hasta que falle de verdad (disco lleno, límite de
    // tamaño del proceso).
    const char* datos = contenido.data();
    qsizetype quedan = contenido.size();
    while (quedan > 0) {
        const ssize_t escritos = ::write(fd, datos, static_cast<size_t>(quedan));
        if (escritos < 0 && errno == EINTR)
            continue;
        if (escritos <= 0) {
            if (escritos == 0)
                errno = EIO;
            return false;
        }
        datos += escritos;
        quedan -= escritos;
    }
    // Hasta que fsync vuelve bien los bytes pueden no estar en el disco (un
    // sistema de ficheros en red o con reserva diferida avisa aquí de que no
    // hay sitio).
    return ::fsync(fd) == 0;
}

} // namespace plataforma
