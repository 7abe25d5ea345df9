/*
 * Compares and ranks texts for sorting and for the comparison criteria. Trailing spaces are
 * ignored, and comparison ignores case. When every character is an ASCII letter, digit or space, a
 * plain case-insensitive comparison replaces the Spanish-locale collation. rangosTexto chooses one
 * kind of key for the whole list, so it takes the fast path only when every text qualifies. It
 * then stable-sorts the indices and gives equal keys the same rank.
 */
#include "OrdenTexto.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace plataforma::detalle {

namespace {

// Only U+0020 is stripped; tabs and other whitespace stay. The view points into the caller's
// string, so it must not outlive it. For example, "Soria   " becomes a view of "Soria".
QStringView sinBlancosFinales(const QString& texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == QLatin1Char(' '))
        --n;
    return QStringView(texto).left(n);
}

// Letras, cifras y blancos ASCII se ordenan igual con la colación española
// que comparando sus minúsculas; es el caso de todos los códigos, y así se
// ahorra la colación completa.
bool esSencillo(QStringView texto)
{
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
              || u == u' '))
            return false;
    }
    return true;
}

const QCollator& colacion()
{
    // The collator is built once, on first use, and both public functions share it.
    static const QCollator c = [] {
        QCollator nueva(QLocale(QLocale::Spanish, QLocale::Spain));
        nueva.setCaseSensitivity(Qt::CaseInsensitive);
        return nueva;
    }();
    return c;
}

// Ranks are dense. Walking the sorted indices, the rank goes up only when the previous key is
// strictly less than the current one. For example, keys "b", "a", "b" sort as indices 1, 0, 2 and
// give the ranks [1, 0, 1].
template <class Clave, class Menor>
std::vector<int> rangos(const std::vector<Clave>& claves, Menor menor)
{
    std::vector<int> orden(claves.size());
    std::iota(orden.begin(), orden.end(), 0);
    std::stable_sort(orden.begin(), orden.end(),
                     [&](int a, int b) { return menor(claves[a], claves[b]); });
    std::vector<int> rango(claves.size());
    int actual = 0;
    for (size_t i = 0; i < orden.size(); ++i) {
        if (i > 0 && menor(claves[orden[i - 1]], claves[orden[i]]))
            ++actual;
        rango[orden[i]] = actual;
    }
    return rango;
}

} // namespace

int comparaTexto(const QString& a, const QString& b)
{
    const QStringView va = sinBlancosFinales(a);
    const QStringView vb = sinBlancosFinales(b);
    if (esSencillo(va) && esSencillo(vb)) {
        const int r = va.compare(vb, Qt::CaseInsensitive);
        // Both paths reduce the result to -1, 0 or 1, so callers can compare it directly.
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    const int r = colacion().compare(va, vb);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

std::vector<int> rangosTexto(const std::vector<QString>& textos)
{
    const bool sencillos = std::all_of(textos.begin(), textos.end(), [](const QString& t) {
        return esSencillo(sinBlancosFinales(t));
    });
    if (sencillos) {
        std::vector<QByteArray> claves;
        claves.reserve(textos.size());
        // Every text here is ASCII, so toLatin1 loses nothing. Lowercasing first lets a plain byte
        // comparison ignore case, as comparaTexto does.
        for (const QString& t : textos)
            claves.push_back(sinBlancosFinales(t).toString().toLower().toLatin1());
        return rangos(claves, [](const QByteArray& a, const QByteArray& b) { return a < b; });
    }
    std::vector<QCollatorSortKey> claves;
    claves.reserve(textos.size());
    for (const QString& t : textos)
        claves.push_back(colacion().sortKey(sinBlancosFinales(t).toString()));
    return rangos(claves, [](const QCollatorSortKey& a, const QCollatorSortKey& b) {
        return a.compare(b) < 0;
    });
}

} // namespace plataforma::detalle
