/*
 * Stores the rows of a recordset column by column: texts as numbers in TablaTextos, integers with
 * a separate Null flag. Each column can build an equality index on first use. anadeFila adds an
 * all-Null row, and guardaTexto and guardaEntero then write values while keeping any built index
 * in step. Writing to textos, enteros or nulos directly would leave that index stale. The file
 * also reads numbers from text in two ways, as a double for assignments and exactly for
 * comparisons with 64-bit integers.
 */
#include "DatosRecordset.h"

#include "plataforma/nucleo/ErrorPrograma.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plataforma::detalle {

// A Null gives an invalid QVariant. A text field gives its QString, and an integer field gives a
// qint64.
QVariant Columna::valor(int fila) const
{
    if (esNulo(fila))
        return {};
    if (tipo == TipoCampo::Texto)
        return texto(fila);
    return QVariant::fromValue<qint64>(enteros[fila]);
}

// Only trailing spaces are cut, not tabs or leading blanks. Pure ASCII with no capitals folds to
// itself, so skipping toCaseFolded then gives the same key: "12 " gives "12", while "Abc" is
// folded to "abc".
QString claveTexto(const QString& texto)
{
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == QLatin1Char(' '))
        --n;
    // Los códigos de los catálogos ya están en minúsculas o no tienen letras:
    // se comparte el texto en lugar de plegarlo, que cuesta una copia.
    bool plegado = true;
    for (qsizetype i = 0; i < n && plegado; ++i) {
        const char16_t c = texto.at(i).unicode();
        plegado = c < 0x80 && !(c >= u'A' && c <= u'Z');
    }
    const QString recortado = n == texto.size() ? texto : texto.left(n);
    return plegado ? recortado : recortado.toCaseFolded();
}

namespace {

// Las partes de un número escrito: signo, cifras ASCII y a lo sumo una coma o
// un punto decimal, con alguna cifra en una de las dos partes.
struct NumeroEscrito {
    bool negativo = false;
    QStringView entera;
    QStringView decimal;
};

// Examples: " -,5 " gives negativo, entera empty and decimal "5". "1." gives entera "1". "+",
// "1,2,3", "1e5" and "- 5" give nullopt, as does an empty or blank text.
std::optional<NumeroEscrito> troceaNumero(QStringView s)
{
    NumeroEscrito n;
    s = s.trimmed();
    if (!s.isEmpty() && (s.front() == u'+' || s.front() == u'-')) {
        n.negativo = s.front() == u'-';
        s = s.mid(1);
    }
    qsizetype separador = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c == u',' || c == u'.') {
            if (separador >= 0)
                return std::nullopt;
            separador = i;
        } else if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    n.entera = separador < 0 ? s : s.first(separador);
    n.decimal = separador < 0 ? QStringView() : s.mid(separador + 1);
    if (n.entera.isEmpty() && n.decimal.isEmpty())
        return std::nullopt;
    return n;
}

} // namespace

std::optional<double> leeNumero(const QString& texto)
{
    const auto n = troceaNumero(texto);
    if (!n)
        return std::nullopt;
    QString normal = n->negativo ? QStringLiteral("-") : QString();
    normal += n->entera;
    if (!n->decimal.isEmpty()) {
        normal += QLatin1Char('.');
        normal += n->decimal;
    }
    bool ok = false;
    const double d = normal.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

// Example: "-2,5" gives magnitud 2 with decimales set, so suelo is -3, the floor. Decimals that
// are all zeros, as in "3,00", count as an integer.
std::optional<NumeroExacto> leeNumeroExacto(const QString& texto)
{
    const auto n = troceaNumero(texto);
    if (!n)
        return std::nullopt;
    // La magnitud de la parte entera mientras no pase de 2^63; más allá no
    // cabe con ningún signo.
    constexpr quint64 kTope = quint64(1) << 63;
    quint64 magnitud = 0;
    bool pasa = false;
    for (const QChar c : n->entera) {
        const unsigned cifra = c.unicode() - u'0';
        // The test is true exactly when magnitud*10+cifra would pass 2^63, so magnitud can reach
        // 2^63 itself but never wraps around.
        pasa = magnitud > (kTope - cifra) / 10;
        if (pasa)
            break;
        magnitud = magnitud * 10 + cifra;
    }
    NumeroExacto r;
    r.decimales = std::any_of(n->decimal.begin(), n->decimal.end(), [](QChar c) { return c != u'0'; });
    if (!n->negativo) {
        if (pasa || magnitud >= kTope)
            r.rango = NumeroExacto::Rango::Encima;
        else
            r.suelo = static_cast<qint64>(magnitud);
        return r;
    }
    // -m,d tiene por suelo -m-1; -2^63 solo cabe sin decimales.
    if (pasa || (magnitud == kTope && r.decimales))
        r.rango = NumeroExacto::Rango::Debajo;
    else if (magnitud == kTope)
        r.suelo = std::numeric_limits<qint64>::min();
    else
        r.suelo = -static_cast<qint64>(magnitud) - (r.decimales ? 1 : 0);
    return r;
}

// Encima lies above every integer, so any v is below it and the result is -1; Debajo is the
// reverse. Inside the range, v equal to suelo is still below the number when it has decimals: for
// 2,5, frente(2) is -1.
int NumeroExacto::frente(qint64 v) const
{
    switch (rango) {
    case Rango::Encima: return -1;
    case Rango::Debajo: return 1;
    case Rango::Dentro: break;
    }
    if (v != suelo)
        return v < suelo ? -1 : 1;
    return decimales ? -1 : 0;
}

// With the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4. The negated range test also
// rejects NaN. The accepted range is from -2^63 up to, but not including, 2^63.
static qint64 redondeaPar(double d)
{
    // Como la plataforma: las mitades van al par más próximo.
    const double r = std::nearbyint(d);
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        throw ErrorPrograma(NumError::Desbordamiento);
    return static_cast<qint64>(r);
}

// Texts are trimmed and tried first as a base-10 integer, which is exact across the full 64 bits.
// Otherwise they are read through leeNumero and rounded: "2,5" gives 2, "99999999999999999999"
// overflows, and "" or "abc" is a type mismatch. Types not listed, such as bool or an invalid
// QVariant, are also a type mismatch.
qint64 aEntero(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return valor.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = valor.toULongLong();
        if (u > static_cast<qulonglong>(std::numeric_limits<qint64>::max()))
            throw ErrorPrograma(NumError::Desbordamiento);
        return static_cast<qint64>(u);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return redondeaPar(valor.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar: {
        const QString texto = valor.toString().trimmed();
        bool ok = false;
        const qint64 n = texto.toLongLong(&ok, 10);
        if (ok)
            return n;
        if (const auto d = leeNumero(texto))
            return redondeaPar(*d);
        throw ErrorPrograma(NumError::TiposNoCoinciden);
    }
    default:
        throw ErrorPrograma(NumError::TiposNoCoinciden);
    }
}

// The exact name wins over the case-folded one. A name that is in neither gives -1.
int Datos::indiceCampo(const QString& nombre) const
{
    const auto exacto = porNombre.constFind(nombre);
    if (exacto != porNombre.constEnd())
        return *exacto;
    const auto plegado = porNombrePlegado.constFind(nombre.toCaseFolded());
    return plegado != porNombrePlegado.constEnd() ? *plegado : -1;
}

// Rows are scanned in ascending order, so every list comes out sorted, as quitaDe, ponEn and
// set_union require. Deleted rows are included and Nulls are left out. Text keys go through
// claveTexto, so "Abc " and "abc" share a list.
const IndiceIgualdad& Datos::indice(int campo)
{
    Columna& c = campos[campo];
    if (!c.indice) {
        auto nuevo = std::make_unique<IndiceIgualdad>();
        const int n = numFilas();
        if (c.tipo == TipoCampo::Texto) {
            nuevo->porTexto.reserve(n / 2);
            for (int f = 0; f < n; ++f)
                if (!c.esNulo(f))
                    nuevo->porTexto[claveTexto(c.texto(f))].push_back(f);
        } else {
            nuevo->porEntero.reserve(n / 2);
            for (int f = 0; f < n; ++f)
                if (!c.nulos[f])
                    nuevo->porEntero[c.enteros[f]].push_back(f);
        }
        c.indice = std::move(nuevo);
    }
    return *c.indice;
}

// The pointer refers into the index, so a later write that adds or removes a key on this field can
// invalidate it. For an integer field, a value that is neither LongLong nor Int is read exactly
// from its text: "3,0" finds 3, while 3.5 gives nullptr.
const std::vector<int>* Datos::filasIguales(int campo, const QVariant& valor)
{
    if (valor.isNull())
        return nullptr;
    const IndiceIgualdad& ind = indice(campo);
    if (campos[campo].tipo == TipoCampo::Texto) {
        const auto it = ind.porTexto.constFind(claveTexto(valor.toString()));
        return it == ind.porTexto.constEnd() ? nullptr : &*it;
    }
    qint64 n = 0;
    if (valor.typeId() == QMetaType::LongLong || valor.typeId() == QMetaType::Int) {
        n = valor.toLongLong();
    } else {
        const auto exacto = leeNumeroExacto(valor.toString());
        if (!exacto || !exacto->esEntero())
            return nullptr;
        n = exacto->suelo;
    }
    const auto it = ind.porEntero.constFind(n);
    return it == ind.porEntero.constEnd() ? nullptr : &*it;
}

// New cells are Null, and a Null never enters an index, so a built index needs no change here.
void Datos::anadeFila()
{
    for (Columna& c : campos) {
        if (c.tipo == TipoCampo::Texto) {
            c.textos.push_back(TablaTextos::Nulo);
        } else {
            c.enteros.push_back(0);
            c.nulos.push_back(1);
        }
    }
    borradas.push_back(0);
}

void Datos::reserva(int filas)
{
    // The room covers the existing rows plus the new ones, not the new ones alone.
    const size_t total = borradas.size() + static_cast<size_t>(filas);
    for (Columna& c : campos) {
        if (c.tipo == TipoCampo::Texto) {
            c.textos.reserve(total);
        } else {
            c.enteros.reserve(total);
            c.nulos.reserve(total);
        }
    }
    borradas.reserve(total);
}

namespace {

// Binary search, so the list must be ascending. A row that is not present is ignored.
void quitaDe(std::vector<int>& filas, int fila)
{
    const auto it = std::lower_bound(filas.begin(), filas.end(), fila);
    if (it != filas.end() && *it == fila)
        filas.erase(it);
}

void ponEn(std::vector<int>& filas, int fila)
{
    // Lo normal es la fila recién añadida: va al final.
    if (filas.empty() || filas.back() < fila)
        filas.push_back(fila);
    else
        filas.insert(std::lower_bound(filas.begin(), filas.end(), fila), fila);
}

} // namespace

void Datos::guardaTexto(int campo, int fila, quint32 texto)
{
    Columna& c = campos[campo];
    IndiceIgualdad* ind = c.indice.get();
    // The old key must be read from the current value before it is overwritten. A key left with no
    // rows is erased, so the index never holds empty lists.
    if (ind && !c.esNulo(fila)) {
        auto it = ind->porTexto.find(claveTexto(c.texto(fila)));
        if (it != ind->porTexto.end()) {
            quitaDe(*it, fila);
            if (it->empty())
                ind->porTexto.erase(it);
        }
    }
    c.textos[fila] = texto;
    if (ind && texto != TablaTextos::Nulo)
        ponEn(ind->porTexto[claveTexto(c.texto(fila))], fila);
}

void Datos::guardaEntero(int campo, int fila, std::optional<qint64> valor)
{
    Columna& c = campos[campo];
    IndiceIgualdad* ind = c.indice.get();
    // Same steps as guardaTexto. Null is stored as 0 with its flag set and is kept out of the
    // index.
    if (ind && !c.nulos[fila]) {
        auto it = ind->porEntero.find(c.enteros[fila]);
        if (it != ind->porEntero.end()) {
            quitaDe(*it, fila);
            if (it->empty())
                ind->porEntero.erase(it);
        }
    }
    c.nulos[fila] = valor ? 0 : 1;
    c.enteros[fila] = valor.value_or(0);
    if (ind && valor)
        ponEn(ind->porEntero[*valor], fila);
}

} // namespace plataforma::detalle
