/*
 * Makes text safe for XML. TextoXml returns the input as is when every character is allowed;
 * otherwise it copies it, keeping surrogate pairs, turning vertical tab and form feed into spaces
 * and dropping other disallowed code units.
 */
#include "CaracteresXml.h"

namespace plataforma {

namespace {

bool esCaracterXml(char16_t c)
{
    if (c < 0x20)
        return c == u'\t' || c == u'\n' || c == u'\r';
    // Callers step over valid pairs first, so any surrogate that reaches here is unpaired and is
    // rejected.
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    return c != 0xFFFE && c != 0xFFFF;
}

// Posición del primer carácter que XML no admite, o -1.
qsizetype primeroProhibido(const QString& texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (!esCaracterXml(c.unicode()))
            return i;
    }
    return -1;
}

} // namespace

QString TextoXml(const QString& texto)
{
    // Casi siempre no hay nada que quitar: ni copia ni reserva.
    qsizetype i = primeroProhibido(texto);
    if (i < 0)
        return texto;
    QString limpio;
    limpio.reserve(texto.size());
    // The part before the first bad character is known to be clean and is copied in one step.
    limpio.append(texto.constData(), i);
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            limpio.append(c).append(texto[++i]);
        } else if (c == u'\v' || c == u'\f') {
            limpio.append(u' ');
        } else if (esCaracterXml(c.unicode())) {
            limpio.append(c);
        }
    }
    return limpio;
}

} // namespace plataforma
