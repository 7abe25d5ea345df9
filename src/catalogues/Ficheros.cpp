#include "Ficheros.h"

#include "plataforma/nucleo/ErrorPrograma.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>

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
    m_fichero.setFileName(ruta);
    if (!m_fichero.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ErrorPrograma(NumError::PermisoDenegado);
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
    const bool escrito = m_fichero.flush();
    m_fichero.close();
    if (!escrito)
        throw ErrorPrograma(NumError::ErrorES);
}

} // namespace ModCargaFicheros
