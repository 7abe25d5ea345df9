/*
 * Edits WordprocessingML paragraphs in a pugixml tree by character position. A position counts the
 * UTF-16 length of each w:t, plus one for each tab, break, drawing or similar element, in the
 * paragraph's direct w:r children. corteEn splits runs at a position so that insertion, deletion
 * and paragraph splitting all work on whole nodes, and escribe, borra and insertaTramo build on
 * it. Paragraph navigation walks the tree without recursion, and hijo creates property children in
 * schema order.
 */
#include "Motor.h"

#include "plataforma/xml/ArbolXml.h"
#include "plataforma/xml/CaracteresXml.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace plataforma::procesador::motor {

namespace {

// Decoding pugixml's UTF-8 into QString makes lengths UTF-16 units, which is the unit every
// position counts.
QString texto(Nodo n)
{
    return QString::fromUtf8(n.text().get());
}

void ponTexto(Nodo t, const QString& s)
{
    t.text().set(s.toUtf8().constData());
    // Leading or trailing whitespace needs xml:space="preserve". A reused w:t must lose its old
    // attribute first, as parteTramo does.
    if (!s.isEmpty() && (s.front().isSpace() || s.back().isSpace()))
        t.append_attribute("xml:space") = "preserve";
}

// Width in position units: the text length of a w:t, 1 for each listed single-character element,
// and 0 for anything else, such as w:rPr.
int unidadesElemento(Nodo c)
{
    const char* n = c.name();
    if (std::strcmp(n, "w:t") == 0)
        return static_cast<int>(texto(c).size());
    static constexpr std::array unos{"w:tab", "w:br", "w:cr", "w:drawing", "w:sym",
                                     "w:noBreakHyphen", "w:pict", "w:object"};
    for (const char* u : unos)
        if (std::strcmp(n, u) == 0)
            return 1;
    return 0;
}

QChar caracterElemento(Nodo c)
{
    if (es(c, "w:tab"))
        return u'\t';
    if (es(c, "w:br"))
        return std::strcmp(c.attribute("w:type").value(), "page") == 0 ? SaltoPagina : SaltoLinea;
    if (es(c, "w:cr"))
        return SaltoLinea;
    return Objeto;
}

// Parte el tramo r tras k caracteres (0 < k < unidades) y devuelve la segunda mitad.
Nodo parteTramo(Nodo r, int k)
{
    Nodo r2 = r.parent().insert_child_after("w:r", r);
    if (Nodo rPr = r.child("w:rPr"))
        r2.append_copy(rPr);
    // Nodes are moved only after the loop, because moving them during it would break the
    // next_sibling walk.
    std::vector<Nodo> mover;
    int acc = 0;
    for (Nodo c = r.first_child(); c; c = c.next_sibling()) {
        if (es(c, "w:rPr"))
            continue;
        const int u = unidadesElemento(c);
        if (acc >= k) {
            mover.push_back(c);
        } else if (acc + u > k) {
            const QString s = texto(c);
            const QString izquierda = s.left(k - acc);
            const QString derecha = s.mid(k - acc);
            c.remove_attribute("xml:space");
            ponTexto(c, izquierda);
            ponTexto(r2.append_child("w:t"), derecha);
        }
        acc += u;
    }
    for (Nodo c : mover)
        r2.append_move(c);
    return r2;
}

// Orden de los hijos de las propiedades que se tocan aquí.
constexpr std::array<std::string_view, 39> OrdenRPr{
    "w:rStyle", "w:rFonts", "w:b", "w:bCs", "w:i", "w:iCs", "w:caps", "w:smallCaps",
    "w:strike", "w:dstrike", "w:outline", "w:shadow", "w:emboss", "w:imprint", "w:noProof",
    "w:snapToGrid", "w:vanish", "w:webHidden", "w:color", "w:spacing", "w:w", "w:kern",
    "w:position", "w:sz", "w:szCs", "w:highlight", "w:u", "w:effect", "w:bdr", "w:shd",
    "w:fitText", "w:vertAlign", "w:rtl", "w:cs", "w:em", "w:lang", "w:eastAsianLayout",
    "w:specVanish", "w:oMath"};
// Each array is the schema order of one element's children; hijo uses these arrays to place a new
// child where processors expect it.
constexpr std::array<std::string_view, 35> OrdenPPr{
    "w:pStyle", "w:keepNext", "w:keepLines", "w:pageBreakBefore", "w:framePr",
    "w:widowControl", "w:numPr", "w:suppressLineNumbers", "w:pBdr", "w:shd", "w:tabs",
    "w:suppressAutoHyphens", "w:kinsoku", "w:wordWrap", "w:overflowPunct", "w:topLinePunct",
    "w:autoSpaceDE", "w:autoSpaceDN", "w:bidi", "w:adjustRightInd", "w:snapToGrid",
    "w:spacing", "w:ind", "w:contextualSpacing", "w:mirrorIndents", "w:suppressOverlap",
    "w:jc", "w:textDirection", "w:textAlignment", "w:textboxTightWrap", "w:outlineLvl",
    "w:divId", "w:cnfStyle", "w:rPr", "w:sectPr"};
constexpr std::array<std::string_view, 13> OrdenTcPr{
    "w:cnfStyle", "w:tcW", "w:gridSpan", "w:hMerge", "w:vMerge", "w:tcBorders", "w:shd",
    "w:noWrap", "w:tcMar", "w:textDirection", "w:tcFitText", "w:vAlign", "w:hideMark"};
constexpr std::array<std::string_view, 12> OrdenTrPr{
    "w:cnfStyle", "w:divId", "w:gridBefore", "w:gridAfter", "w:wBefore", "w:wAfter",
    "w:cantSplit", "w:trHeight", "w:tblHeader", "w:tblCellSpacing", "w:jc", "w:hidden"};
constexpr std::array<std::string_view, 15> OrdenTblPr{
    "w:tblStyle", "w:tblpPr", "w:tblOverlap", "w:bidiVisual", "w:tblStyleRowBandSize",
    "w:tblStyleColBandSize", "w:tblW", "w:jc", "w:tblCellSpacing", "w:tblInd",
    "w:tblBorders", "w:shd", "w:tblLayout", "w:tblCellMar", "w:tblLook"};
constexpr std::array<std::string_view, 3> OrdenTc{"w:tcPr", "w:p", "w:tbl"};
constexpr std::array<std::string_view, 3> OrdenTr{"w:tblPrEx", "w:trPr", "w:tc"};
constexpr std::array<std::string_view, 3> OrdenTbl{"w:tblPr", "w:tblGrid", "w:tr"};

template <size_t N>
int posicionEn(const std::array<std::string_view, N>& orden, std::string_view nombre)
{
    const auto it = std::find(orden.begin(), orden.end(), nombre);
    return it == orden.end() ? -1 : static_cast<int>(it - orden.begin());
}

// Returns -1 for an unknown parent or name. Under w:p and w:r, only the properties rank 0 and
// everything else ranks 1, so properties stay first.
int posicionHijo(std::string_view padre, std::string_view nombre)
{
    if (padre == "w:rPr")
        return posicionEn(OrdenRPr, nombre);
    if (padre == "w:pPr")
        return posicionEn(OrdenPPr, nombre);
    if (padre == "w:tcPr")
        return posicionEn(OrdenTcPr, nombre);
    if (padre == "w:trPr")
        return posicionEn(OrdenTrPr, nombre);
    if (padre == "w:tblPr")
        return posicionEn(OrdenTblPr, nombre);
    if (padre == "w:tc")
        return posicionEn(OrdenTc, nombre);
    if (padre == "w:tr")
        return posicionEn(OrdenTr, nombre);
    if (padre == "w:tbl")
        return posicionEn(OrdenTbl, nombre);
    if (padre == "w:p" || padre == "w:r")
        return nombre == "w:pPr" || nombre == "w:rPr" ? 0 : 1;
    return -1;
}

} // namespace

bool es(Nodo n, const char* nombre)
{
    return std::strcmp(n.name(), nombre) == 0;
}

int unidadesTramo(Nodo r)
{
    int u = 0;
    for (Nodo c = r.first_child(); c; c = c.next_sibling())
        u += unidadesElemento(c);
    return u;
}

// Example: "ab\tc" gives w:t "ab", w:tab, w:t "c" and returns 4. Empty pieces make no w:t, and
// characters that TextoXml drops are not counted.
int llenaTramo(Nodo r, const QString& s)
{
    int unidades = 0;
    qsizetype desde = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != u'\t' && s[i] != SaltoLinea)
            continue;
        // Lo que XML no admite no entra en el documento, que con ello ningún
        // procesador abriría: el texto que se escribe viene de cualquier parte.
        if (const QString t = TextoXml(s.mid(desde, i - desde)); !t.isEmpty()) {
            ponTexto(r.append_child("w:t"), t);
            unidades += static_cast<int>(t.size());
        }
        if (i < s.size()) {
            r.append_child(s[i] == u'\t' ? "w:tab" : "w:br");
            ++unidades;
        }
        desde = i + 1;
    }
    return unidades;
}

// Reads the same children that longitudParrafo counts, so each index into the string is a position
// in the paragraph.
QString textoParrafo(Nodo p)
{
    QString s;
    for (Nodo r = p.first_child(); r; r = r.next_sibling()) {
        if (!es(r, "w:r"))
            continue;
        for (Nodo c = r.first_child(); c; c = c.next_sibling()) {
            if (es(c, "w:t"))
                s += texto(c);
            else if (unidadesElemento(c) == 1)
                s += caracterElemento(c);
        }
    }
    return s;
}

int longitudParrafo(Nodo p)
{
    int u = 0;
    for (Nodo r = p.first_child(); r; r = r.next_sibling())
        if (es(r, "w:r"))
            u += unidadesTramo(r);
    return u;
}

// Returns the child before which position pos lies, splitting a run when pos falls inside it, so
// even a lookup changes the tree. The result is null at the end of the paragraph. Example: with
// w:bookmarkStart, w:r "abc", pos 0 gives the run when dentroDeMarcador is set and the bookmark
// otherwise, and pos 1 gives the split-off run "bc".
Nodo corteEn(Nodo p, int pos, bool dentroDeMarcador)
{
    int acc = 0;
    for (Nodo c = p.first_child(); c; c = c.next_sibling()) {
        if (es(c, "w:pPr"))
            continue;
        if (acc == pos) {
            if (dentroDeMarcador && es(c, "w:bookmarkStart"))
                continue;
            return c;
        }
        if (!es(c, "w:r"))
            continue;
        const int u = unidadesTramo(c);
        if (acc + u > pos)
            return parteTramo(c, pos - acc);
        acc += u;
    }
    return {};
}

// Takes the run holding the character just before pos (acc < pos ≤ acc + u). With runs "ab" and
// "cd", pos 2 gives the first run's rPr. At pos 0 it falls back to the paragraph mark's rPr, which
// may be null.
Nodo formatoEn(const Punto& punto)
{
    if (punto.pos > 0) {
        int acc = 0;
        for (Nodo r = punto.p.first_child(); r; r = r.next_sibling()) {
            if (!es(r, "w:r"))
                continue;
            const int u = unidadesTramo(r);
            if (u > 0 && acc < punto.pos && punto.pos <= acc + u)
                return r.child("w:rPr");
            acc += u;
        }
    }
    return punto.p.child("w:pPr").child("w:rPr");
}

// Takes the run holding the character at pos: with the same runs, pos 2 gives "cd". The result is
// null at the end of the paragraph.
Nodo formatoTrasPunto(const Punto& punto)
{
    int acc = 0;
    for (Nodo r = punto.p.first_child(); r; r = r.next_sibling()) {
        if (!es(r, "w:r"))
            continue;
        const int u = unidadesTramo(r);
        if (u > 0 && acc <= punto.pos && punto.pos < acc + u)
            return r.child("w:rPr");
        acc += u;
    }
    return {};
}

// The tramo is copied, and the point advances by the copy's units, for example 1 for a drawing.
Punto insertaTramo(const Punto& punto, Nodo tramo)
{
    Nodo p = punto.p;
    const Nodo corte = corteEn(p, punto.pos, true);
    const Nodo nuevo = corte ? p.insert_copy_before(tramo, corte) : p.append_copy(tramo);
    return {p, punto.pos + unidadesTramo(nuevo)};
}

Punto insertaTexto(const Punto& punto, const QString& s, Nodo formato)
{
    // An empty string creates no empty run.
    if (s.isEmpty())
        return punto;
    Nodo p = punto.p;
    const Nodo corte = corteEn(p, punto.pos, true);
    Nodo r = corte ? p.insert_child_before("w:r", corte) : p.append_child("w:r");
    if (formato) {
        Nodo rPr = r.append_copy(formato);
        // The copy is renamed, so formato may be a paragraph mark's rPr or any other properties
        // node.
        rPr.set_name("w:rPr");
    }
    return {punto.p, punto.pos + llenaTramo(r, s)};
}

// Because corteEn is called without dentroDeMarcador, a bookmark start at the cut moves to q. At
// the end of p, q gets only the properties.
Punto parteParrafo(const Punto& punto)
{
    Nodo p = punto.p;
    const Nodo corte = corteEn(p, punto.pos, false);
    Nodo q = p.parent().insert_child_after("w:p", p);
    if (Nodo pPr = p.child("w:pPr")) {
        q.append_copy(pPr);
        // La marca de sección va con el último párrafo de la sección.
        arbol::quitaHijo(pPr, pPr.child("w:sectPr"));
    }
    std::vector<Nodo> mover;
    for (Nodo c = corte; c; c = c.next_sibling())
        mover.push_back(c);
    for (Nodo c : mover)
        q.append_move(c);
    return {q, 0};
}

// "\r", "\n" and "\r\n" each start one new paragraph. Example: "a\r\nb" inserts "a", splits once,
// then inserts "b", returning the point after "b".
Punto escribe(Punto punto, const QString& s, Nodo formato)
{
    qsizetype desde = 0;
    for (qsizetype i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != u'\r' && s[i] != u'\n')
            continue;
        punto = insertaTexto(punto, s.mid(desde, i - desde), formato);
        if (i < s.size()) {
            if (s[i] == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
            punto = parteParrafo(punto);
        }
        desde = i + 1;
    }
    return punto;
}

namespace {

// Only runs and proofing marks are removed; bookmarks inside the range stay.
void borraEnParrafo(Nodo p, int desde, int hasta)
{
    if (desde >= hasta)
        return;
    const Nodo c1 = corteEn(p, desde, false);
    const Nodo c2 = corteEn(p, hasta, false);
    std::vector<Nodo> quitar;
    for (Nodo c = c1; c && c != c2; c = c.next_sibling())
        if (es(c, "w:r") || es(c, "w:proofErr"))
            quitar.push_back(c);
    for (Nodo c : quitar)
        arbol::quitaHijo(p, c);
}

} // namespace

// When both paragraphs share a parent, those between them go, and b's remaining content, without
// its w:pPr, joins a. a is returned because a.p always survives.
Punto borra(Punto a, Punto b)
{
    if (a.p == b.p) {
        borraEnParrafo(a.p, a.pos, b.pos);
        return a;
    }
    borraEnParrafo(a.p, a.pos, longitudParrafo(a.p));
    borraEnParrafo(b.p, 0, b.pos);
    if (a.p.parent() == b.p.parent()) {
        Nodo padre = a.p.parent();
        for (Nodo n = a.p.next_sibling(); n && n != b.p;) {
            const Nodo siguiente = n.next_sibling();
            arbol::quitaHijo(padre, n);
            n = siguiente;
        }
        std::vector<Nodo> mover;
        for (Nodo c = b.p.first_child(); c; c = c.next_sibling())
            if (!es(c, "w:pPr"))
                mover.push_back(c);
        for (Nodo c : mover)
            a.p.append_move(c);
        arbol::quitaHijo(padre, b.p);
    }
    return a;
}

// Children are pushed in reverse so that they pop in document order. The walk stops at each w:p,
// so nested paragraphs are not listed.
std::vector<Nodo> parrafos(Nodo raiz)
{
    std::vector<Nodo> lista;
    std::vector<Nodo> pila{raiz};
    while (!pila.empty()) {
        const Nodo n = pila.back();
        pila.pop_back();
        if (es(n, "w:p")) {
            lista.push_back(n);
            continue;
        }
        for (Nodo c = n.last_child(); c; c = c.previous_sibling())
            if (c.type() == pugi::node_element)
                pila.push_back(c);
    }
    return lista;
}

// Sin recursión: un documento hecho a mano con muchos niveles anidados no
// debe agotar la pila.
Nodo primerParrafo(Nodo n)
{
    for (Nodo c = n; c; c = arbol::siguiente(c, n))
        if (c.type() == pugi::node_element && es(c, "w:p"))
            return c;
    return {};
}

Nodo ultimoParrafo(Nodo n)
{
    // En orden de documento al revés, el primer párrafo que se encuentra es el
    // último; si está dentro de otro párrafo, cuenta el de fuera, igual que al
    // buscar el primero.
    if (es(n, "w:p"))
        return n;
    for (Nodo c = arbol::ultimoDescendiente(n); c && c != n; c = arbol::anterior(c, n)) {
        if (c.type() != pugi::node_element || !es(c, "w:p"))
            continue;
        Nodo exterior = c;
        for (Nodo a = c.parent(); a && a != n; a = a.parent())
            if (es(a, "w:p"))
                exterior = a;
        return exterior;
    }
    return {};
}

// Example: from a cell's last paragraph it reaches the next cell's first paragraph; after the last
// cell it reaches the paragraph following the table.
Nodo parrafoSiguiente(Nodo p)
{
    for (Nodo n = p; n && !es(n, "w:body"); n = n.parent())
        for (Nodo s = n.next_sibling(); s; s = s.next_sibling())
            if (s.type() == pugi::node_element)
                if (Nodo q = primerParrafo(s))
                    return q;
    return {};
}

Nodo parrafoAnterior(Nodo p)
{
    for (Nodo n = p; n && !es(n, "w:body"); n = n.parent())
        for (Nodo s = n.previous_sibling(); s; s = s.previous_sibling())
            if (s.type() == pugi::node_element)
                if (Nodo q = ultimoParrafo(s))
                    return q;
    return {};
}

// Compares the ancestor chains from the root down to where they part, then checks sibling order
// there. If one chain ends first, that paragraph holds the other and counts as earlier.
bool antes(const Punto& a, const Punto& b)
{
    if (a.p == b.p)
        return a.pos < b.pos;
    std::vector<Nodo> ca, cb;
    for (Nodo n = a.p; n; n = n.parent())
        ca.push_back(n);
    for (Nodo n = b.p; n; n = n.parent())
        cb.push_back(n);
    // Desde la raíz, hasta donde se separan los dos caminos.
    auto ia = ca.rbegin();
    auto ib = cb.rbegin();
    while (ia != ca.rend() && ib != cb.rend() && *ia == *ib) {
        ++ia;
        ++ib;
    }
    if (ia == ca.rend() || ib == cb.rend())
        return ia == ca.rend();
    for (Nodo s = ia->next_sibling(); s; s = s.next_sibling())
        if (s == *ib)
            return true;
    return false;
}

QString atributo(Nodo n, const char* nombre)
{
    return QString::fromUtf8(n.attribute(nombre).value());
}

// Reusing an existing attribute means setting it twice never duplicates it.
void ponAtributo(Nodo n, const char* nombre, const QString& valor)
{
    pugi::xml_attribute a = n.attribute(nombre);
    if (!a)
        a = n.append_attribute(nombre);
    a.set_value(valor.toUtf8().constData());
}

void ponAtributo(Nodo n, const char* nombre, long long valor)
{
    ponAtributo(n, nombre, QString::number(valor));
}

Nodo antecesor(Nodo n, const char* nombre)
{
    for (Nodo a = n.parent(); a; a = a.parent())
        if (es(a, nombre))
            return a;
    return {};
}

// Example: adding w:sz (rank 23) to an rPr holding w:b, w:color and w:lang puts it before w:lang
// (rank 35). Unknown names are appended at the end.
Nodo hijo(Nodo padre, const char* nombre)
{
    if (Nodo h = padre.child(nombre))
        return h;
    const int mia = posicionHijo(padre.name(), nombre);
    if (mia >= 0)
        for (Nodo c = padre.first_child(); c; c = c.next_sibling())
            if (posicionHijo(padre.name(), c.name()) > mia)
                return padre.insert_child_before(nombre, c);
    return padre.append_child(nombre);
}

Nodo propiedadesParrafo(Nodo p)
{
    return hijo(p, "w:pPr");
}

Nodo formatoMarcaParrafo(Nodo p)
{
    return hijo(propiedadesParrafo(p), "w:rPr");
}

// true leaves no w:val, which means on; false writes "0". Any old value is removed first.
void ponNegrita(Nodo rPr, bool negrita)
{
    for (const char* n : {"w:b", "w:bCs"}) {
        Nodo b = hijo(rPr, n);
        b.remove_attribute("w:val");
        if (!negrita)
            b.append_attribute("w:val") = "0";
    }
}

// The size is in half-points, so 12 pt becomes 24.
void ponTamano(Nodo rPr, int mediosPuntos)
{
    for (const char* n : {"w:sz", "w:szCs"}) {
        Nodo s = hijo(rPr, n);
        s.remove_attribute("w:val");
        s.append_attribute("w:val") = mediosPuntos;
    }
}

} // namespace plataforma::procesador::motor
