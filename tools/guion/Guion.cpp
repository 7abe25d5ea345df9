/*
 * Reads a script file into numbered command lines and splits each line into words on request.
 * LeeGuion keeps each line's raw text, indentation included, with its line number in the file.
 * orden, argumentos and restoTras split that text again on every call.
 */
#include "Guion.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// El texto de la orden sin los blancos de delante.
QString sinSangria(const QString& texto)
{
    int i = 0;
    while (i < texto.size() && texto.at(i).isSpace())
        ++i;
    return texto.mid(i);
}

} // namespace

namespace {
QStringList palabras(const QString& texto)
{
    // Any run of whitespace separates words, and SkipEmptyParts drops the empty pieces that
    // leading or trailing blanks would leave.
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    return texto.split(blancos, Qt::SkipEmptyParts);
}
} // namespace

QString LineaGuion::orden() const
{
    const QStringList todas = palabras(texto);
    return todas.isEmpty() ? QString() : todas.first();
}

QStringList LineaGuion::argumentos() const
{
    QStringList todas = palabras(texto);
    if (!todas.isEmpty())
        todas.removeFirst();
    return todas;
}

QString LineaGuion::restoTras(int palabras) const
{
    // Cada palabra, con el blanco único que la sigue; lo demás es texto.
    QString resto = sinSangria(texto);
    for (int n = 0; n < palabras; ++n) {
        // Only a plain space ends a word here, unlike in palabras. Later words lose their
        // indentation, but the last one loses just one space. "ESCRIBE hola  mundo" with 1 gives
        // "hola  mundo". With fewer words than asked, the result is empty.
        const int blanco = resto.indexOf(QLatin1Char(' '));
        if (blanco < 0)
            return {};
        resto = resto.mid(blanco + 1);
        if (n + 1 < palabras)
            resto = sinSangria(resto);
    }
    return resto;
}

bool LeeGuion(const QString& ruta, QVector<LineaGuion>& lineas)
{
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly))
        return false;
    QByteArray contenido = fichero.readAll();
    // Removes a UTF-8 byte order mark.
    if (contenido.startsWith("\xEF\xBB\xBF"))
        contenido.remove(0, 3);
    const QStringList textos = QString::fromUtf8(contenido).split(QLatin1Char('\n'));
    lineas.clear();
    // i + 1 also counts the skipped lines, so error messages point at the real line in the file.
    for (int i = 0; i < textos.size(); ++i) {
        QString texto = textos.at(i);
        if (texto.endsWith(QLatin1Char('\r')))
            texto.chop(1);
        const QString orden = sinSangria(texto);
        // A "#" is a comment only after the indentation; later in a line it is kept as text.
        if (orden.isEmpty() || orden.startsWith(QLatin1Char('#')))
            continue;
        lineas.append({i + 1, texto});
    }
    return true;
}
