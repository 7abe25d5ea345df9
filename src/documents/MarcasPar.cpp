/*
 * Writes and reads the small text markers that a pair save leaves in its hidden folder, recording
 * each file's identity before and after the save. Identities come from lstat and are written as
 * text by texto(). Reading is strict: LeeCorto fetches a short regular file, marcaDeTexto parses
 * it, then re-serializes it with TextoListo or TextoDeshacer and keeps it only if the bytes match
 * exactly.
 */
#include "MarcasPar.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace guardado {

namespace {

// Ningún fichero que el programa deje en una carpeta oculta es más largo.
constexpr qint64 LargoMaximo = 4096;

// Ausente is written as "-" and Otro as "*". A file is written as four decimal fields joined by
// ':', so node 12, size 300, seconds 5 and nanos 7 give "12:300:5:7".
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
    // The name must be longer than the extension, so ".doc" alone fails. "a.doc" passes, while
    // "x/a.doc" and ".a.doc" fail.
    return nombre.size() > extension.size() && nombre.endsWith(extension, Qt::CaseInsensitive)
           && !nombre.startsWith(u'.') && !nombre.contains(u'/') && !nombre.contains(u'\\')
           && !nombre.contains(QChar(0));
}

std::optional<Marca> marcaDeTexto(const QByteArray& datos)
{
    const QList<QByteArray> lineas = datos.split('\n');
    // All three lines end in '\n', so a valid marker splits into four parts, and the last one is
    // empty.
    if (lineas.size() != 4)
        return std::nullopt;
    const QList<QByteArray> doc = lineas[1].split(' ');
    const QList<QByteArray> xml = lineas[2].split(' ');
    if (doc.size() != 2 || xml.size() != 2)
        return std::nullopt;
    Marca m;
    m.doc = QString::fromUtf8(lineas[0]);
    // The XML name is always derived from the document name, so a marker cannot point the XML at
    // some other file.
    m.xml = XmlDe(m.doc);
    const auto docAntes = identidadDeTexto(doc[0]), docNuevo = identidadDeTexto(doc[1]);
    const auto xmlAntes = identidadDeTexto(xml[0]), xmlNuevo = identidadDeTexto(xml[1]);
    // The earlier identities may be absent or something else, but both new ones must be regular
    // files.
    if (!docAntes || !docNuevo || !xmlAntes || !xmlNuevo || !docNuevo->esFichero() || !xmlNuevo->esFichero()
        || !esNombre(m.doc, QLatin1String(".doc")))
        return std::nullopt;
    m.docAntes = *docAntes;
    m.docNuevo = *docNuevo;
    m.xmlAntes = *xmlAntes;
    m.xmlNuevo = *xmlNuevo;
    if (TextoListo(m) != datos)
        return std::nullopt;
    return m;
}

} // namespace

Identidad IdentidadDe(const QString& ruta)
{
    struct stat e {};
    // lstat does not follow links, so a link counts as Otro. Only ENOENT means Ausente; any other
    // failure is also Otro.
    if (::lstat(QFile::encodeName(ruta).constData(), &e) != 0)
        return {errno == ENOENT ? Identidad::Ausente : Identidad::Otro};
    if (!S_ISREG(e.st_mode))
        return {Identidad::Otro};
    return {Identidad::Fichero, quint64(e.st_ino), quint64(e.st_size), quint64(e.st_mtim.tv_sec),
            quint64(e.st_mtim.tv_nsec)};
}

QString XmlDe(const QString& doc)
{
    // Drops the last four characters, so "a.doc" becomes "a.xml".
    return doc.left(doc.size() - 4) + QStringLiteral(".xml");
}

QByteArray TextoListo(const Marca& m)
{
    return m.doc.toUtf8() + '\n' + texto(m.docAntes) + ' ' + texto(m.docNuevo) + '\n' + texto(m.xmlAntes) + ' '
           + texto(m.xmlNuevo) + '\n';
}

QByteArray TextoDeshacer(const Marca& m)
{
    return (m.habiaXml() ? "1\n" : "0\n") + TextoListo(m);
}

std::optional<Marca> LeeListo(const QString& ruta)
{
    const auto datos = LeeCorto(ruta);
    return datos ? marcaDeTexto(*datos) : std::nullopt;
}

std::optional<Marca> LeeDeshacer(const QString& ruta)
{
    const auto datos = LeeCorto(ruta);
    if (!datos)
        return std::nullopt;
    // Skips the "1\n" or "0\n" prefix. The regenerated text must then match that prefix too, so
    // "1\n" with an absent earlier XML is rejected.
    const auto marca = marcaDeTexto(datos->mid(2));
    if (!marca || TextoDeshacer(*marca) != *datos)
        return std::nullopt;
    return marca;
}

std::optional<QByteArray> LeeCorto(const QString& ruta)
{
    // O_NOFOLLOW makes opening a link fail, and O_NONBLOCK keeps a FIFO from blocking the open.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> leido;
    struct stat e {};
    if (::fstat(fd, &e) == 0 && S_ISREG(e.st_mode) && e.st_size <= LargoMaximo) {
        // The buffer has one extra byte. If the file grew past the limit after fstat, that byte
        // fills, the next read asks for zero bytes and returns 0, and since hay is then above
        // LargoMaximo the result stays empty.
        QByteArray datos(LargoMaximo + 1, Qt::Uninitialized);
        qsizetype hay = 0;
        for (;;) {
            const ssize_t n = ::read(fd, datos.data() + hay, datos.size() - hay);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0 && hay <= LargoMaximo)
                    leido = datos.left(hay);
                break;
            }
            hay += n;
        }
    }
    ::close(fd);
    // Empty on an open failure, on anything that is not a regular file, on an oversized file and
    // on any read error other than EINTR.
    return leido;
}

} // namespace guardado
