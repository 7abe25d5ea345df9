#include "Ficheros.h"

#include "plataforma/nucleo/ErrorPrograma.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

using plataforma::ErrorPrograma;
namespace NumError = plataforma::NumError;

namespace ModCargaFicheros {

QByteArray LeeFicheroEntero(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (!info.exists())
        throw ErrorPrograma(NumError::ArchivoNoEncontrado);
    if (info.isDir())
        throw ErrorPrograma(75);
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly))
        throw ErrorPrograma(NumError::PermisoDenegado);
    QByteArray datos = fichero.readAll();
    if (fichero.error() != QFileDevice::NoError)
        throw ErrorPrograma(NumError::ErrorES);
    return datos;
}

FicheroSalida::FicheroSalida(const QString& ruta)
{
    const QFileInfo info(ruta);
    if (info.isDir())
        throw ErrorPrograma(75);
    if (!info.dir().exists())
        throw ErrorPrograma(NumError::RutaNoEncontrada);
    // Se escribe encima sin vaciarlo antes y se corta al cerrar: vaciar un
    // fichero recién escrito hace que ext4 lleve antes al disco lo que tenía
    // (milisegundos por fichero), y la carga lo reescribe una vez por
    // catálogo, con frecuencia con lo mismo.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 || !m_fichero.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        throw ErrorPrograma(NumError::PermisoDenegado);
    }
}

FicheroSalida::~FicheroSalida()
{
    // Lo que quede del contenido anterior tras lo escrito no es de este.
    if (m_fichero.isOpen() && m_fichero.flush())
        m_fichero.resize(m_fichero.pos());
}

void FicheroSalida::Escribe(QByteArrayView bytes)
{
    if (m_fichero.write(bytes.data(), bytes.size()) != bytes.size())
        throw ErrorPrograma(NumError::ErrorES);
}

void FicheroSalida::Cierra()
{
    if (!m_fichero.isOpen())
        return;
    const bool escrito = m_fichero.flush() && m_fichero.resize(m_fichero.pos());
    m_fichero.close();
    if (!escrito)
        throw ErrorPrograma(NumError::ErrorES);
}

} // namespace ModCargaFicheros
