#include "BloqueoCarpeta.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace guardado {

namespace {

const QString FicheroBloqueo = QStringLiteral(".bloqueo");

// Corto: quien acaba de guardar y vuelve a guardar enseguida suelta el
// bloqueo solo un instante, y quien espera tiene que dar con ese instante.
constexpr std::chrono::milliseconds PasoEspera{5};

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

} // namespace

int AbreBloqueo(const QString& carpeta)
{
    const QByteArray ruta = QFile::encodeName(carpeta + FicheroBloqueo);
    const int fd = ::open(ruta.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
        // Quien puede guardar en la carpeta puede bloquearla, sea quien sea
        // el que creó el fichero.
        struct stat e {};
        if (::stat(QFile::encodeName(carpeta).constData(), &e) == 0)
            ::fchmod(fd, e.st_mode & 0666);
        return fd;
    }
    if (errno != EEXIST)
        return -1;
    return ::open(ruta.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
}

Bloqueo Bloquea(int fd, std::chrono::milliseconds espera)
{
    if (fd < 0)
        return Bloqueo::Imposible;
    const auto limite = std::chrono::steady_clock::now() + espera;
    for (;;) {
        if (candado(fd) == 0)
            return Bloqueo::Tomado;
        if (errno == EINTR)
            continue;
        // Cualquier otro fallo es que aquí no se puede bloquear, no que otro
        // esté guardando.
        if (errno != EAGAIN && errno != EACCES)
            return Bloqueo::Imposible;
        if (std::chrono::steady_clock::now() >= limite)
            return Bloqueo::Ocupado;
        std::this_thread::sleep_for(PasoEspera);
    }
}

} // namespace guardado
