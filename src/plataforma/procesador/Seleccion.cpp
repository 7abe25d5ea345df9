/*
 * Implements the selection objects (Fuente, FormatoParrafo, Celdas, Seleccion) over one
 * detalle::EstadoDocumento that they share through m_estado. Almost every public method first
 * calls compruebaAbierto, and then calls normaliza before it reads sel. A selection is either a
 * pair of points (inicio, fin) or a list of whole cells (sel.celdas), and every operation branches
 * on which one is set. Edits go through detalle::vaciaSeleccion, which removes what is selected
 * and returns where to write and the formatting to write with, and then end with selecciona
 * placing the caret. Bold or size set on an empty caret is held in sel.negrita and
 * sel.mediosPuntos until something is typed.
 */
#include "Seleccion.h"

#include "ErroresProcesador.h"
#include "EstadoDocumento.h"
#include "plataforma/xml/ArbolXml.h"

#include <cmath>

namespace plataforma::procesador {

using namespace motor;

namespace {

// Copia de unas propiedades de carácter que sobrevive a borrar su tramo,
// con el formato pendiente de la selección aplicado.
Nodo copiaFormato(pugi::xml_document& copia, Nodo formato, const detalle::EstadoSeleccion& sel)
{
    // The copy lives in the caller's document, so it stays valid after borra deletes the run it
    // came from.
    Nodo f = formato ? copia.append_copy(formato) : Nodo();
    // Only the pending values that are set override the copied properties; with neither set, the
    // copy is returned as it is.
    if (sel.negrita || sel.mediosPuntos) {
        if (!f)
            f = copia.append_child("w:rPr");
        if (sel.negrita)
            ponNegrita(f, *sel.negrita);
        if (sel.mediosPuntos)
            ponTamano(f, *sel.mediosPuntos);
    }
    // Null when there is no source formatting and nothing is pending.
    return f;
}

// Each step moves one character, and a step from the end of a paragraph lands at position 0 of the
// next one. Example: in a 3-character paragraph at pos 2 with veces 3, the point goes to pos 3,
// then to the next paragraph at 0, then to 1. At the end of the document it stops early and lowers
// veces to the steps taken.
Punto avanza(Punto punto, int& veces)
{
    int hechas = 0;
    for (; hechas < veces; ++hechas) {
        if (punto.pos < longitudParrafo(punto.p)) {
            ++punto.pos;
            continue;
        }
        const Nodo siguiente = parrafoSiguiente(punto.p);
        if (!siguiente)
            break;
        punto = {siguiente, 0};
    }
    veces = hechas;
    return punto;
}

// Zero-based position among the w:tc siblings of the row; gridSpan is not taken into account.
int indiceCelda(Nodo tc)
{
    int i = 0;
    for (Nodo c = tc.parent().child("w:tc"); c && c != tc; c = c.next_sibling("w:tc"))
        ++i;
    return i;
}

// A row with fewer cells gives its last cell, and a row with no cells gives null.
Nodo celdaEnIndice(Nodo tr, int indice)
{
    Nodo ultima;
    int i = 0;
    for (Nodo c = tr.child("w:tc"); c; c = c.next_sibling("w:tc"), ++i) {
        if (i == indice)
            return c;
        ultima = c;
    }
    return ultima;
}

// Una línea más abajo o más arriba: el párrafo vecino de la celda, la celda
// de la misma columna en la fila vecina o, al salir de la tabla, el párrafo
// que la sigue o la precede.
Nodo lineaVecina(Nodo p, bool abajo)
{
    // Outside a table, a line is simply the neighbouring paragraph.
    const Nodo tc = antecesor(p, "w:tc");
    if (!tc)
        return abajo ? parrafoSiguiente(p) : parrafoAnterior(p);
    // Inside a cell, first try the next or previous paragraph of the same cell.
    if (Nodo q = abajo ? p.next_sibling("w:p") : p.previous_sibling("w:p"))
        return q;
    const Nodo tr = tc.parent();
    // Going down lands on the first paragraph of the target cell, and going up on its last.
    if (Nodo vecina = abajo ? tr.next_sibling("w:tr") : tr.previous_sibling("w:tr")) {
        const Nodo celda = celdaEnIndice(vecina, indiceCelda(tc));
        return abajo ? primerParrafo(celda) : ultimoParrafo(celda);
    }
    // There is no neighbouring row, so leave the table past its last paragraph or before its
    // first.
    const Nodo tbl = tr.parent();
    return abajo ? parrafoSiguiente(ultimoParrafo(tbl)) : parrafoAnterior(primerParrafo(tbl));
}

// Lines are paragraphs here: each step lands at position 0 of the neighbouring one. Returns the
// steps taken, which is fewer than veces when there is no neighbour.
int mueveLinea(detalle::EstadoDocumento& d, Unidad unidad, int veces, Extension extension, bool abajo)
{
    // Only Unidad::Linea is accepted.
    d.compruebaAbierto();
    if (unidad != Unidad::Linea)
        throw errorProcesador(Err::ArgumentoNoValido);
    d.normaliza();
    // Extending or moving down starts from fin, and moving up starts from inicio.
    Punto punto = extension == Extension::Extender || abajo ? d.sel.fin : d.sel.inicio;
    // With whole cells selected, a plain move starts from the edge paragraph of the last or first
    // cell.
    if (!d.sel.celdas.empty() && extension == Extension::Mover)
        punto = abajo ? Punto{ultimoParrafo(d.sel.celdas.back()), 0}
                      : Punto{primerParrafo(d.sel.celdas.front()), 0};
    int hechas = 0;
    for (; hechas < veces; ++hechas) {
        const Nodo q = lineaVecina(punto.p, abajo);
        if (!q)
            break;
        punto = {q, 0};
    }
    // Extending keeps inicio as the anchor; a plain move collapses the selection onto the new
    // point.
    if (extension == Extension::Extender)
        d.selecciona(d.sel.inicio, punto);
    else
        d.selecciona(punto, punto);
    return hechas;
}

// Los párrafos que toca la selección.
std::vector<Nodo> parrafosSeleccionados(const detalle::EstadoDocumento& d)
{
    // Needs a normalized selection, with inicio not after fin.
    std::vector<Nodo> lista;
    // For cells, every paragraph of each cell is listed, cell by cell.
    if (!d.sel.celdas.empty()) {
        for (Nodo tc : d.sel.celdas)
            for (Nodo p : parrafos(tc))
                lista.push_back(p);
        return lista;
    }
    // Otherwise, walk in document order from the start paragraph through the end paragraph.
    for (Nodo p = d.sel.inicio.p; p; p = parrafoSiguiente(p)) {
        lista.push_back(p);
        if (p == d.sel.fin.p)
            break;
    }
    return lista;
}

// Aplica un cambio de formato de carácter a lo seleccionado.
template <class F>
void aplicaFormato(detalle::EstadoDocumento& d, F&& cambio)
{
    // cambio is given a w:rPr, which hijo creates when the run or mark has none.
    d.compruebaAbierto();
    d.normaliza();
    auto& sel = d.sel;
    // Cutting at both ends first makes the change touch only runs inside [desde, hasta); c2 is
    // null when hasta is the paragraph end.
    const auto aplicaTramos = [&](Nodo p, int desde, int hasta) {
        if (desde >= hasta)
            return;
        const Nodo c1 = corteEn(p, desde, false);
        const Nodo c2 = corteEn(p, hasta, false);
        for (Nodo c = c1; c && c != c2; c = c.next_sibling())
            if (es(c, "w:r"))
                cambio(hijo(c, "w:rPr"));
    };
    // With whole cells, every run and every paragraph mark takes the change.
    if (!sel.celdas.empty()) {
        for (Nodo p : parrafosSeleccionados(d)) {
            aplicaTramos(p, 0, longitudParrafo(p));
            cambio(formatoMarcaParrafo(p));
        }
        return;
    }
    // A collapsed caret changes no runs; setBold and setSize also keep the value pending for
    // typing.
    if (sel.inicio == sel.fin) {
        // Lo verá lo próximo que se escriba; un párrafo vacío lo lleva en su marca.
        if (longitudParrafo(sel.inicio.p) == 0)
            cambio(formatoMarcaParrafo(sel.inicio.p));
        return;
    }
    for (Nodo p : parrafosSeleccionados(d)) {
        const int desde = p == sel.inicio.p ? sel.inicio.pos : 0;
        const int hasta = p == sel.fin.p ? sel.fin.pos : longitudParrafo(p);
        aplicaTramos(p, desde, hasta);
        // The selection crosses the marks of every paragraph but the last, so those marks take the
        // change too.
        if (p != sel.fin.p)
            cambio(formatoMarcaParrafo(p));
    }
}

// Source of the values reported by Bold and Size: the first run with text from the start of the
// selection. A collapsed text caret instead uses formatoEn, which gives what typing there would
// take. formatoEn is also the fallback when no text follows.
Nodo formatoSeleccion(const detalle::EstadoDocumento& d)
{
    const Nodo p = d.sel.celdas.empty() ? d.sel.inicio.p : primerParrafo(d.sel.celdas.front());
    const int pos = d.sel.celdas.empty() ? d.sel.inicio.pos : 0;
    if (Nodo f = formatoTrasPunto({p, pos}); f && !(d.sel.celdas.empty() && d.sel.inicio == d.sel.fin))
        return f;
    return formatoEn({p, pos});
}

} // namespace

namespace detalle {

// Quita lo seleccionado y devuelve dónde escribir, con el formato que toma
// lo escrito (el del primer carácter que se sustituye).
Punto vaciaSeleccion(EstadoDocumento& d, pugi::xml_document& copia, Nodo& formato)
{
    // formato points into copia, so copia must outlive the writing that uses it.
    d.normaliza();
    auto& sel = d.sel;
    // For cells, the formatting comes from the first text of the first cell, or else from that
    // paragraph's mark.
    if (!sel.celdas.empty()) {
        const Nodo p = primerParrafo(sel.celdas.front());
        Nodo f = formatoTrasPunto({p, 0});
        formato = copiaFormato(copia, f ? f : p.child("w:pPr").child("w:rPr"), sel);
        for (Nodo tc : sel.celdas) {
            std::vector<Nodo> quitar;
            bool primero = true;
            // Each cell keeps its w:tcPr and its first paragraph, emptied. Other children are
            // gathered first and removed after the loop, so the iteration is not cut short.
            for (Nodo c = tc.first_child(); c; c = c.next_sibling()) {
                if (es(c, "w:tcPr"))
                    continue;
                if (primero && es(c, "w:p")) {
                    primero = false;
                    borra({c, 0}, {c, longitudParrafo(c)});
                    continue;
                }
                quitar.push_back(c);
            }
            for (Nodo c : quitar)
                arbol::quitaHijo(tc, c);
        }
        return {primerParrafo(sel.celdas.front()), 0};
    }
    // Nothing to delete; typing takes the formatting of the preceding character.
    if (sel.inicio == sel.fin) {
        formato = copiaFormato(copia, formatoEn(sel.inicio), sel);
        return sel.inicio;
    }
    // The formatting is that of the first character being replaced, taken before borra removes it.
    Nodo f = formatoTrasPunto(sel.inicio);
    formato = copiaFormato(copia, f ? f : formatoEn(sel.inicio), sel);
    return borra(sel.inicio, sel.fin);
}

} // namespace detalle

// --- fuente, párrafo, celdas ---------------------------------------------------------

Fuente::Fuente(EstadoPtr estado)
    : m_estado(std::move(estado))
{
}

bool Fuente::Bold() const
{
    m_estado->compruebaAbierto();
    // A pending value from setBold on an empty caret takes precedence over the document.
    if (m_estado->sel.negrita)
        return *m_estado->sel.negrita;
    const Nodo b = formatoSeleccion(*m_estado).child("w:b");
    const QString v = QString::fromUtf8(b.attribute("w:val").value());
    // A w:b with no w:val reads as an empty string and so counts as bold.
    return b && v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("off");
}

void Fuente::setBold(bool negrita)
{
    aplicaFormato(*m_estado, [negrita](Nodo rPr) { ponNegrita(rPr, negrita); });
    // Kept pending only for a collapsed text caret, so that copiaFormato applies it to the next
    // text typed.
    if (m_estado->sel.inicio == m_estado->sel.fin && m_estado->sel.celdas.empty())
        m_estado->sel.negrita = negrita;
}

double Fuente::Size() const
{
    m_estado->compruebaAbierto();
    if (m_estado->sel.mediosPuntos)
        return *m_estado->sel.mediosPuntos / 2.0;
    // w:sz is in half points, so 24 gives 12.0; a missing w:sz gives 0.
    return formatoSeleccion(*m_estado).child("w:sz").attribute("w:val").as_int() / 2.0;
}

void Fuente::setSize(double puntos)
{
    // Rounded to half points: 10.3 points gives 20.6 and then 21. The accepted range of 2 to 3276
    // half points is checked before anything changes.
    const int medios = static_cast<int>(std::lround(puntos * 2));
    if (medios < 2 || medios > 3276)
        throw errorProcesador(Err::ArgumentoNoValido);
    aplicaFormato(*m_estado, [medios](Nodo rPr) { ponTamano(rPr, medios); });
    if (m_estado->sel.inicio == m_estado->sel.fin && m_estado->sel.celdas.empty())
        m_estado->sel.mediosPuntos = medios;
}

FormatoParrafo::FormatoParrafo(EstadoPtr estado)
    : m_estado(std::move(estado))
{
}

// Reads only the direct w:jc of the first selected paragraph; "end" counts as right, and anything
// else as left.
Alineacion FormatoParrafo::Alignment() const
{
    m_estado->compruebaAbierto();
    m_estado->normaliza();
    const auto lista = parrafosSeleccionados(*m_estado);
    if (lista.empty())
        return Alineacion::Izquierda;
    const Nodo p = lista.front();
    const QString v = QString::fromUtf8(p.child("w:pPr").child("w:jc").attribute("w:val").value());
    if (v == QLatin1String("center"))
        return Alineacion::Centro;
    if (v == QLatin1String("right") || v == QLatin1String("end"))
        return Alineacion::Derecha;
    if (v == QLatin1String("both"))
        return Alineacion::Justificada;
    return Alineacion::Izquierda;
}

void FormatoParrafo::setAlignment(Alineacion alineacion)
{
    m_estado->compruebaAbierto();
    m_estado->normaliza();
    const char* valor = "left";
    switch (alineacion) {
    case Alineacion::Izquierda:
        break;
    case Alineacion::Centro:
        valor = "center";
        break;
    case Alineacion::Derecha:
        valor = "right";
        break;
    case Alineacion::Justificada:
        valor = "both";
        break;
    default:
        throw errorProcesador(Err::ArgumentoNoValido);
    }
    for (Nodo p : parrafosSeleccionados(*m_estado)) {
        Nodo jc = hijo(propiedadesParrafo(p), "w:jc");
        // The old w:val is removed before a new one is appended, so the element never carries it
        // twice.
        jc.remove_attribute("w:val");
        jc.append_attribute("w:val") = valor;
    }
}

bool FormatoParrafo::KeepWithNext() const
{
    m_estado->compruebaAbierto();
    m_estado->normaliza();
    const auto lista = parrafosSeleccionados(*m_estado);
    if (lista.empty())
        return false;
    // Only the direct property of the first paragraph is read; a bare w:keepNext counts as true.
    const Nodo k = lista.front().child("w:pPr").child("w:keepNext");
    const QString v = QString::fromUtf8(k.attribute("w:val").value());
    return k && v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("off");
}

void FormatoParrafo::setKeepWithNext(bool conservar)
{
    m_estado->compruebaAbierto();
    m_estado->normaliza();
    for (Nodo p : parrafosSeleccionados(*m_estado)) {
        Nodo pPr = propiedadesParrafo(p);
        // Any existing w:keepNext is dropped whatever its value; true adds a bare one, and false
        // leaves none.
        arbol::quitaHijo(pPr, pPr.child("w:keepNext"));
        if (conservar)
            hijo(pPr, "w:keepNext");
    }
}

Celdas::Celdas(EstadoPtr estado)
    : m_estado(std::move(estado))
{
}

int Celdas::Count() const
{
    m_estado->compruebaAbierto();
    if (!m_estado->sel.celdas.empty())
        return static_cast<int>(m_estado->sel.celdas.size());
    // A caret inside a table counts as one cell.
    return antecesor(m_estado->sel.inicio.p, "w:tc") ? 1 : 0;
}

void Celdas::Merge()
{
    m_estado->compruebaAbierto();
    auto celdas = m_estado->sel.celdas;
    // Needs at least two cells, all adjacent in one row; this is checked before anything is
    // modified.
    if (celdas.size() < 2)
        throw errorProcesador(Err::NoDisponible);
    // Solo celdas seguidas de una misma fila.
    for (size_t i = 1; i < celdas.size(); ++i)
        if (celdas[i] != celdas[i - 1].next_sibling("w:tc"))
            throw errorProcesador(Err::NoDisponible);
    Nodo primera = celdas.front();
    int span = 0;
    int ancho = 0;
    const auto anchoDe = [](Nodo tc) { return tc.child("w:tcPr").child("w:tcW").attribute("w:w").as_int(); };
    for (Nodo tc : celdas) {
        // Spans add up with each cell counting at least 1: cells spanning 1 and 2 give gridSpan 3.
        span += std::max(1, tc.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1));
        ancho += anchoDe(tc);
    }
    // El contenido de las demás celdas pasa a la primera, un párrafo tras otro.
    bool primeraVacia = true;
    // The first cell counts as empty when all of its paragraphs have zero length.
    for (Nodo p : parrafos(primera))
        primeraVacia = primeraVacia && longitudParrafo(p) == 0;
    for (size_t i = 1; i < celdas.size(); ++i) {
        // Only non-empty paragraphs move across; empty ones are dropped along with their cell.
        for (Nodo p : parrafos(celdas[i]))
            if (longitudParrafo(p) > 0) {
                if (primeraVacia) {
                    // An empty first cell loses its first paragraph before the first content
                    // arrives.
                    arbol::quitaHijo(primera, primera.child("w:p"));
                    primeraVacia = false;
                }
                primera.append_move(p);
            }
        arbol::quitaHijo(celdas[i].parent(), celdas[i]);
    }
    Nodo tcPr = hijo(primera, "w:tcPr");
    Nodo gs = hijo(tcPr, "w:gridSpan");
    gs.remove_attribute("w:val");
    gs.append_attribute("w:val") = span;
    // The width is written in dxa, and only when the cells had widths to add.
    if (ancho > 0) {
        Nodo w = hijo(tcPr, "w:tcW");
        w.remove_attribute("w:w");
        w.remove_attribute("w:type");
        w.append_attribute("w:w") = ancho;
        w.append_attribute("w:type") = "dxa";
    }
    // The selection becomes the merged cell.
    m_estado->seleccionaCeldas({primera});
}

// --- selección ---------------------------------------------------------------------

Seleccion::Seleccion(EstadoPtr estado)
    : m_estado(std::move(estado))
{
}

void Seleccion::TypeText(const QString& texto)
{
    auto& d = *m_estado;
    d.compruebaAbierto();
    // copia holds the formatting copied from the deleted text while escribe uses it.
    pugi::xml_document copia;
    Nodo formato;
    Punto punto = detalle::vaciaSeleccion(d, copia, formato);
    punto = escribe(punto, texto, formato);
    d.selecciona(punto, punto);
}

QString Seleccion::Text() const
{
    m_estado->compruebaAbierto();
    m_estado->normaliza();
    return Range().Text();
}

Busqueda& Seleccion::Find()
{
    m_estado->compruebaAbierto();
    return m_estado->busqueda;
}

void Seleccion::Collapse(Colapso direccion)
{
    auto& d = *m_estado;
    d.compruebaAbierto();
    d.normaliza();
    // The selection collapses onto its start or its end.
    const Punto p = direccion == Colapso::AlInicio ? d.sel.inicio : d.sel.fin;
    d.selecciona(p, p);
}

int Seleccion::MoveUp(Unidad unidad, int veces, Extension extension)
{
    return mueveLinea(*m_estado, unidad, veces, extension, false);
}

int Seleccion::MoveDown(Unidad unidad, int veces, Extension extension)
{
    return mueveLinea(*m_estado, unidad, veces, extension, true);
}

int Seleccion::MoveRight(Unidad unidad, int veces, Extension extension)
{
    auto& d = *m_estado;
    d.compruebaAbierto();
    // Only Unidad::Caracter is accepted.
    if (unidad != Unidad::Caracter)
        throw errorProcesador(Err::ArgumentoNoValido);
    d.normaliza();
    if (extension == Extension::Extender) {
        if (!d.sel.celdas.empty()) {
            // Con celdas enteras seleccionadas, extender abarca la celda de al lado.
            auto celdas = d.sel.celdas;
            int hechas = 0;
            for (; hechas < veces; ++hechas) {
                // Each step adds the next cell of the same row; the return value counts the cells
                // added.
                const Nodo siguiente = celdas.back().next_sibling("w:tc");
                if (!siguiente)
                    break;
                celdas.push_back(siguiente);
            }
            d.seleccionaCeldas(std::move(celdas));
            return hechas;
        }
        // Extending moves only fin, and veces comes back as the characters actually advanced.
        const Punto fin = avanza(d.sel.fin, veces);
        const Punto inicio = d.sel.inicio;
        d.selecciona(inicio, fin);
        return veces;
    }
    // Una selección no vacía se contrae a su final: eso ya es un movimiento.
    if (!d.sel.celdas.empty() || !(d.sel.inicio == d.sel.fin)) {
        const Punto fin = d.sel.fin;
        d.selecciona(fin, fin);
        // A count of 1 or less is used up by the collapse alone.
        if (veces <= 1)
            return 1;
        --veces;
    }
    const Punto p = avanza(d.sel.fin, veces);
    d.selecciona(p, p);
    return veces;
}

void Seleccion::InsertBreak(Salto tipo)
{
    auto& d = *m_estado;
    d.compruebaAbierto();
    if (tipo != Salto::Pagina && tipo != Salto::Linea)
        throw errorProcesador(Err::ArgumentoNoValido);
    pugi::xml_document copia;
    Nodo formato;
    Punto punto = detalle::vaciaSeleccion(d, copia, formato);
    pugi::xml_document tramo;
    // The run is built in its own document, carrying a copy of the formatting, and insertaTramo
    // copies it into place.
    Nodo r = tramo.append_child("w:r");
    if (formato)
        r.append_copy(formato);
    Nodo br = r.append_child("w:br");
    if (tipo == Salto::Pagina)
        br.append_attribute("w:type") = "page";
    punto = insertaTramo(punto, r);
    // Tras un salto de página se sigue en un párrafo nuevo, ya en la página siguiente.
    if (tipo == Salto::Pagina)
        punto = parteParrafo(punto);
    d.selecciona(punto, punto);
}

Rango Seleccion::Range() const
{
    m_estado->compruebaAbierto();
    m_estado->normaliza();
    // Built from the normalized inicio and fin.
    return Rango(m_estado, m_estado->sel.inicio, m_estado->sel.fin);
}

Celdas Seleccion::Cells() const
{
    m_estado->compruebaAbierto();
    // The returned object uses the same shared state as this selection.
    return Celdas(m_estado);
}

Fuente Seleccion::Font() const
{
    m_estado->compruebaAbierto();
    return Fuente(m_estado);
}

FormatoParrafo Seleccion::ParagraphFormat() const
{
    m_estado->compruebaAbierto();
    return FormatoParrafo(m_estado);
}

FormasEnLinea Seleccion::InlineShapes() const
{
    m_estado->compruebaAbierto();
    return FormasEnLinea(m_estado);
}

} // namespace plataforma::procesador
