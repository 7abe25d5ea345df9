#include "ParSolicitud.h"

#include "plataforma/nucleo/ErrorPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using plataforma::ErrorPrograma;
namespace NumError = plataforma::NumError;

namespace {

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

[[noreturn]] void falla(const QString& ruta, int e)
{
    throw ErrorPrograma(numeroDeErrno(e), QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(ruta),
                                                                       QString::fromLocal8Bit(std::strerror(e))));
}

// rename() sustituye el destino de una vez: nunca hay un momento sin fichero.
bool renombra(const QString& de, const QString& a)
{
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(a).constData()) == 0;
}

// Copia de seguridad del fichero anterior, para reponerlo si la sustitución
// se queda a medias. Un enlace no copia nada; si el sistema de ficheros no
// los admite, se copia.
bool respalda(const QString& fichero, const QString& copia)
{
    if (::link(QFile::encodeName(fichero).constData(), QFile::encodeName(copia).constData()) == 0)
        return true;
    return QFile::copy(fichero, copia);
}

} // namespace

ParSolicitud::ParSolicitud(const QString& carpeta, const QString& nombreDoc)
    : m_carpeta(carpeta)
    , m_doc(nombreDoc)
    , m_xml(nombreDoc.left(nombreDoc.size() - 4) + QStringLiteral(".xml"))
{
}

ParSolicitud::~ParSolicitud() = default;

QString ParSolicitud::CarpetaNueva()
{
    if (!m_nueva) {
        // Oculta, y carpeta: ni el selector ni la comprobación de una
        // solicitud existente la cuentan como solicitud.
        auto nueva = std::make_unique<QTemporaryDir>(m_carpeta + QStringLiteral(".guardando-XXXXXX"));
        if (!nueva->isValid()) {
            const QFileInfo carpeta(m_carpeta);
            if (!carpeta.isDir())
                throw ErrorPrograma(NumError::RutaNoEncontrada,
                                    QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_carpeta),
                                                                 plataforma::descripcionError(NumError::RutaNoEncontrada)));
            throw ErrorPrograma(NumError::PermisoDenegado,
                                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_carpeta),
                                                             plataforma::descripcionError(NumError::PermisoDenegado)));
        }
        m_nueva = std::move(nueva);
    }
    return m_nueva->path() + QLatin1Char('/');
}

void ParSolicitud::Confirma()
{
    const QString nueva = CarpetaNueva();
    const QString doc = m_carpeta + m_doc;
    const QString xml = m_carpeta + m_xml;
    for (const QString& nombre : {m_xml, m_doc})
        if (!QFileInfo(nueva + nombre).isFile())
            throw ErrorPrograma(NumError::ErrorES,
                                QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(m_carpeta + nombre),
                                                             plataforma::descripcionError(NumError::ErrorES)));

    const QString anteriorXml = nueva + QStringLiteral("anterior.xml");
    const bool habiaXml = QFileInfo::exists(xml);
    if (habiaXml && !respalda(xml, anteriorXml))
        falla(xml, errno ? errno : EIO);

    if (!renombra(nueva + m_xml, xml))
        falla(xml, errno);
    if (!renombra(nueva + m_doc, doc)) {
        const int e = errno;
        // El XML nuevo sin su documento no vale: vuelve el anterior.
        if (habiaXml)
            renombra(anteriorXml, xml);
        else
            QFile::remove(xml);
        falla(doc, e);
    }
}
