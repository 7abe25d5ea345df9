/*
 * Parses a Filter or Find criterion into a tree of Nodo and tests rows of Datos against it. trocea
 * cuts the text into tokens ending in a Fin sentinel, and Analizador builds the tree by recursive
 * descent, with OR binding looser than AND. Each comparison leaf is prepared once while parsing,
 * as a folded key, an exact number or a LIKE regex, so testing a row does no parsing. cumple walks
 * the tree for one row, and candidatas uses the equality indexes of Datos to narrow the rows worth
 * walking. Fields are resolved to column numbers while parsing, so a tree only fits the Datos it
 * was parsed against.
 */
#include "Criterio.h"

#include "OrdenTexto.h"
#include "plataforma/nucleo/ErrorPrograma.h"

#include <algorithm>

namespace plataforma::detalle {

namespace {

// Every syntax failure ends here, so callers see one error code for any criterion that cannot be
// read.
[[noreturn]] void noSeEntiende()
{
    throw ErrorPrograma(NumError::ArgumentosIncorrectos);
}

// A token. Fin is appended once after the last real token, so the parser can always read actual()
// without checking bounds.
struct Pieza {
    enum class Tipo { Fin, Abre, Cierra, Palabra, Nombre, Operador, Cadena };
    Tipo tipo = Tipo::Fin;
    QString texto;
};

// Characters that end an unquoted word. '-', ',' and '.' are not among them, so -3 and 2,5 each
// stay one word.
bool separa(QChar c)
{
    return c.isSpace() || c == QLatin1Char('(') || c == QLatin1Char(')')
        || c == QLatin1Char('\'') || c == QLatin1Char('[') || c == QLatin1Char(']')
        || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=');
}

// Example: "IdSolicitud>=3 AND [Cod Area]='O''Brien'" gives Palabra, Operador ">=", Palabra "3",
// Palabra "AND", Nombre "Cod Area", Operador "=", Cadena "O'Brien", then Fin.
std::vector<Pieza> trocea(const QString& s)
{
    std::vector<Pieza> piezas;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('(')) {
            piezas.push_back({Pieza::Tipo::Abre, {}});
            ++i;
        } else if (c == QLatin1Char(')')) {
            piezas.push_back({Pieza::Tipo::Cierra, {}});
            ++i;
        } else if (c == QLatin1Char('\'')) {
            QString valor;
            ++i;
            // Inside quotes a doubled quote stands for one quote and does not close the string.
            // Reaching the end of the text first is an error.
            for (;;) {
                if (i >= n)
                    noSeEntiende(); // comilla sin cerrar
                if (s.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('\'')) {
                        valor += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                valor += s.at(i++);
            }
            piezas.push_back({Pieza::Tipo::Cadena, valor});
        } else if (c == QLatin1Char('[')) {
            // A bracketed name runs to the next ']', spaces included. Brackets do not nest, and
            // "[]" gives an empty name.
            const qsizetype fin = s.indexOf(QLatin1Char(']'), i + 1);
            if (fin < 0)
                noSeEntiende();
            piezas.push_back({Pieza::Tipo::Nombre, s.mid(i + 1, fin - i - 1)});
            i = fin + 1;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
            QString op(c);
            // Only "<=", ">=" and "<>" join two characters. "=" always stands alone, so "=="
            // becomes two "=" tokens and the parser rejects the second.
            if (c != QLatin1Char('=') && i + 1 < n
                && (s.at(i + 1) == QLatin1Char('=')
                    || (c == QLatin1Char('<') && s.at(i + 1) == QLatin1Char('>'))))
                op += s.at(++i);
            ++i;
            piezas.push_back({Pieza::Tipo::Operador, op});
        } else if (c == QLatin1Char(']')) {
            // A ']' outside a bracketed name is an error, not the start of a word.
            noSeEntiende();
        } else {
            const qsizetype inicio = i;
            while (i < n && !separa(s.at(i)))
                ++i;
            piezas.push_back({Pieza::Tipo::Palabra, s.mid(inicio, i - inicio)});
        }
    }
    piezas.push_back({Pieza::Tipo::Fin, {}});
    return piezas;
}

// Only unquoted words count as keywords, so 'AND' in quotes or [OR] in brackets is never mistaken
// for one.
bool esPalabra(const Pieza& p, const char* clave)
{
    return p.tipo == Pieza::Tipo::Palabra && p.texto.compare(QLatin1String(clave), Qt::CaseInsensitive) == 0;
}

// Trailing spaces are cut from the pattern, just as comparaFila cuts them from the value. Every
// other character is escaped, and the pattern must match the whole value. Example: 'ab%' becomes
// the anchored regex ab.*, which matches "ABC  ".
QRegularExpression patronComo(const QString& patron)
{
    QString re;
    QString recortado = patron;
    while (recortado.endsWith(QLatin1Char(' ')))
        recortado.chop(1);
    for (const QChar c : recortado) {
        if (c == QLatin1Char('%') || c == QLatin1Char('*'))
            re += QLatin1String(".*");
        else if (c == QLatin1Char('_') || c == QLatin1Char('?'))
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(re),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::DotMatchesEverythingOption);
}

// Paréntesis anidados que se admiten. Los criterios del programa no pasan de
// dos; el límite está para que un texto con miles de paréntesis sea un
// criterio que no se entiende y no agote la pila del analizador.
constexpr int kAnidamientoMaximo = 64;

// Holds a reference to the Datos, which must outlive the parse. m_pos only moves forward through
// m_piezas.
class Analizador {
public:
    Analizador(const QString& texto, const Datos& datos)
        : m_piezas(trocea(texto))
        , m_datos(datos)
    {
    }

    // The whole input must be used. "a=1 b=2" parses a=1, then stops at b and fails.
    std::unique_ptr<Nodo> analiza()
    {
        auto raiz = expresion();
        if (actual().tipo != Pieza::Tipo::Fin)
            noSeEntiende();
        return raiz;
    }

private:
    const Pieza& actual() const { return m_piezas[m_pos]; }

    std::unique_ptr<Nodo> expresion() { return serie(Nodo::Tipo::O, "OR"); }

    // One function serves both levels. For OR its operands are AND series, and for AND they are
    // factors. A single operand comes back unwrapped, so "a=1 OR b=2 AND c=3" gives O[a=1, Y[b=2,
    // c=3]], while "a=1" alone gives a bare comparison.
    std::unique_ptr<Nodo> serie(Nodo::Tipo tipo, const char* clave)
    {
        auto primero = tipo == Nodo::Tipo::O ? serie(Nodo::Tipo::Y, "AND") : factor();
        if (!esPalabra(actual(), clave))
            return primero;
        auto nodo = std::make_unique<Nodo>();
        nodo->tipo = tipo;
        nodo->hijos.push_back(std::move(primero));
        while (esPalabra(actual(), clave)) {
            ++m_pos;
            nodo->hijos.push_back(tipo == Nodo::Tipo::O ? serie(Nodo::Tipo::Y, "AND") : factor());
        }
        return nodo;
    }

    std::unique_ptr<Nodo> factor()
    {
        if (actual().tipo == Pieza::Tipo::Abre) {
            // The depth counter stops deep nesting before it can exhaust the stack. If parsing
            // fails partway, the whole Analizador is discarded, so the counter is never left
            // unbalanced.
            if (++m_anidamiento > kAnidamientoMaximo)
                noSeEntiende();
            ++m_pos;
            auto dentro = expresion();
            --m_anidamiento;
            if (actual().tipo != Pieza::Tipo::Cierra)
                noSeEntiende();
            ++m_pos;
            return dentro;
        }
        return comparacion();
    }

    std::unique_ptr<Nodo> comparacion()
    {
        const Pieza& nombre = actual();
        // A field may be a word or a bracketed name. A bare AND or OR here means an operand is
        // missing, as in "a=1 AND OR b=2".
        if ((nombre.tipo != Pieza::Tipo::Palabra && nombre.tipo != Pieza::Tipo::Nombre)
            || esPalabra(nombre, "AND") || esPalabra(nombre, "OR"))
            noSeEntiende();
        auto nodo = std::make_unique<Nodo>();
        // The field is looked up before the operator is read. An unknown name fails with its text
        // appended to the message, even if the rest of the criterion is malformed.
        nodo->campo = m_datos.indiceCampo(nombre.texto);
        if (nodo->campo < 0)
            throw ErrorPrograma(NumError::ElementoNoEncontrado,
                                descripcionError(NumError::ElementoNoEncontrado)
                                    + QStringLiteral(" (campo «%1»)").arg(nombre.texto));
        ++m_pos;

        const Pieza& op = actual();
        if (op.tipo == Pieza::Tipo::Operador) {
            static const QHash<QString, Operador> ops{
                {QStringLiteral("="), Operador::Igual},      {QStringLiteral("<>"), Operador::Distinto},
                {QStringLiteral("<"), Operador::Menor},      {QStringLiteral(">"), Operador::Mayor},
                {QStringLiteral("<="), Operador::MenorIgual}, {QStringLiteral(">="), Operador::MayorIgual},
            };
            nodo->op = ops.value(op.texto, Operador::Igual);
        } else if (esPalabra(op, "LIKE")) {
            nodo->op = Operador::Como;
        } else {
            noSeEntiende();
        }
        ++m_pos;

        const Pieza& valor = actual();
        // The value is a quoted string or a plain word. A bracketed name cannot be a value, so
        // fields are never compared with each other.
        if (valor.tipo != Pieza::Tipo::Cadena
            && (valor.tipo != Pieza::Tipo::Palabra || esPalabra(valor, "AND") || esPalabra(valor, "OR")))
            noSeEntiende();
        nodo->texto = valor.texto;
        ++m_pos;
        prepara(*nodo);
        return nodo;
    }

    // LIKE takes precedence over the field type, so an integer field with LIKE gets a regex, not a
    // number. On an integer field, a value that is not a number fails here, at parse time, before
    // any row is tested.
    void prepara(Nodo& nodo) const
    {
        const Columna& c = m_datos.campos[nodo.campo];
        if (nodo.op == Operador::Como) {
            nodo.patron = patronComo(nodo.texto);
            return;
        }
        if (c.tipo == TipoCampo::Texto) {
            nodo.clave = claveTexto(nodo.texto);
            return;
        }
        const auto numero = leeNumeroExacto(nodo.texto);
        if (!numero)
            throw ErrorPrograma(NumError::TiposNoCoinciden);
        nodo.numero = *numero;
    }

    std::vector<Pieza> m_piezas;
    size_t m_pos = 0;
    int m_anidamiento = 0;
    const Datos& m_datos;
};

// Turns a three-way result into the operator's answer. Como is never decided here: comparaFila
// handles it first.
template <class T>
bool aplica(Operador op, T cmp)
{
    switch (op) {
    case Operador::Igual: return cmp == 0;
    case Operador::Distinto: return cmp != 0;
    case Operador::Menor: return cmp < 0;
    case Operador::Mayor: return cmp > 0;
    case Operador::MenorIgual: return cmp <= 0;
    case Operador::MayorIgual: return cmp >= 0;
    case Operador::Como: return false;
    }
    return false;
}

// A Null field fails every operator, including <>. Text = and <> compare folded keys, LIKE cuts
// trailing spaces before matching, and the other operators use comparaTexto's ordering. Integers
// use frente: with value 5 and criterion <5,5, the number has suelo 5 and decimales set, so frente
// gives -1 and Menor holds.
bool comparaFila(const Nodo& n, const Datos& datos, int fila)
{
    const Columna& c = datos.campos[n.campo];
    if (c.esNulo(fila))
        return false;
    if (c.tipo == TipoCampo::Texto) {
        const QString& v = c.texto(fila);
        switch (n.op) {
        case Operador::Igual: return claveTexto(v) == n.clave;
        case Operador::Distinto: return claveTexto(v) != n.clave;
        case Operador::Como: {
            QString recortado = v;
            while (recortado.endsWith(QLatin1Char(' ')))
                recortado.chop(1);
            return n.patron.match(recortado).hasMatch();
        }
        default: return aplica(n.op, comparaTexto(v, n.texto));
        }
    }
    const qint64 v = c.enteros[fila];
    if (n.op == Operador::Como)
        return n.patron.match(QString::number(v)).hasMatch();
    return aplica(n.op, n.numero.frente(v));
}

} // namespace

std::unique_ptr<Nodo> analizaCriterio(const QString& texto, const Datos& datos)
{
    return Analizador(texto, datos).analiza();
}

// all_of and any_of stop at the first child that decides the result.
bool cumple(const Nodo& nodo, const Datos& datos, int fila)
{
    switch (nodo.tipo) {
    case Nodo::Tipo::Comparacion:
        return comparaFila(nodo, datos, fila);
    case Nodo::Tipo::Y:
        return std::all_of(nodo.hijos.begin(), nodo.hijos.end(),
                           [&](const auto& h) { return cumple(*h, datos, fila); });
    case Nodo::Tipo::O:
        return std::any_of(nodo.hijos.begin(), nodo.hijos.end(),
                           [&](const auto& h) { return cumple(*h, datos, fila); });
    }
    return false;
}

bool esIgualdadIndexable(const Nodo& nodo)
{
    return nodo.tipo == Nodo::Tipo::Comparacion && nodo.op == Operador::Igual;
}

// Example for the O case: "a=1 OR a=2" merges the two index lists, and exactas stays true. With
// "a=1 OR b>3", the b>3 branch gives nullopt, so every row must be checked.
std::optional<std::vector<int>> candidatas(const Nodo& nodo, Datos& datos, bool& exactas)
{
    if (esIgualdadIndexable(nodo)) {
        exactas = true;
        const Columna& c = datos.campos[nodo.campo];
        // No integer equals a number with decimals, so "Id=3,5" has no candidates at all.
        if (c.tipo == TipoCampo::Entero && !nodo.numero.esEntero())
            return std::vector<int>{};
        const QVariant valor = c.tipo == TipoCampo::Texto ? QVariant(nodo.texto)
                                                          : QVariant::fromValue<qint64>(nodo.numero.suelo);
        const std::vector<int>* filas = datos.filasIguales(nodo.campo, valor);
        // The index list is copied at once, because the pointer refers into the index and may not
        // survive a later write to that field.
        return filas ? *filas : std::vector<int>{};
    }
    if (nodo.tipo == Nodo::Tipo::Y) {
        // Basta la lista más corta de entre las de igualdad; el resto se comprueba fila a fila.
        std::optional<std::vector<int>> mejor;
        for (const auto& h : nodo.hijos) {
            bool e = false;
            auto c = candidatas(*h, datos, e);
            if (c && (!mejor || c->size() < mejor->size()))
                mejor = std::move(c);
        }
        // Even the shortest list needs the other children checked row by row, so the result is
        // never exact. The children's own exactas flags do not matter here, and nullopt means no
        // child could use an index.
        exactas = false;
        return mejor;
    }
    if (nodo.tipo == Nodo::Tipo::O) {
        std::vector<int> union_;
        bool todasExactas = true;
        for (const auto& h : nodo.hijos) {
            bool e = false;
            auto c = candidatas(*h, datos, e);
            // A branch that cannot use an index could match any row, so the whole OR falls back to
            // checking every row.
            if (!c)
                return std::nullopt;
            todasExactas = todasExactas && e;
            std::vector<int> mezcla;
            mezcla.reserve(union_.size() + c->size());
            // set_union needs both lists ascending and keeps them that way; the index lists hold
            // each row once, in ascending order.
            std::set_union(union_.begin(), union_.end(), c->begin(), c->end(),
                           std::back_inserter(mezcla));
            union_ = std::move(mezcla);
        }
        exactas = todasExactas;
        return union_;
    }
    exactas = false;
    return std::nullopt;
}

} // namespace plataforma::detalle
