/*
 * Implements tables over the document's WordprocessingML tree. Tablas finds and inserts w:tbl
 * elements directly under the body. Tabla hands out rows, cells, columns and borders. Each wrapper
 * holds the shared state pointer and the XML node it edits, and checks the state with
 * compruebaAbierto before touching the tree. Widths and heights are stored in twentieths of a
 * point (dxa) and shown in points, so every read divides by 20 and every write multiplies by 20
 * and rounds. Indices passed in are 1-based, and a missing element is reported as MiembroNoExiste.
 */
#include "Documento.h"

#include "ErroresProcesador.h"
#include "EstadoDocumento.h"
#include "plataforma/xml/ArbolXml.h"

#include <cmath>
#include <cstring>

namespace plataforma::procesador {

using namespace motor;

namespace {

// Collects the direct children with that name in document order. With a null parent, child()
// yields a null node, so the result is empty.
std::vector<Nodo> hijos(Nodo padre, const char* nombre)
{
    std::vector<Nodo> v;
    for (Nodo c = padre.child(nombre); c; c = c.next_sibling(nombre))
        v.push_back(c);
    return v;
}

// Gives the text width in dxa: page width minus the left and right margins, with defaults for any
// value sectPr lacks. With all defaults, 11906 - 1134 - 1134 = 9638, which is also the fallback
// when the margins leave no room.
int anchoTexto(Nodo cuerpo)
{
    const Nodo sect = cuerpo.child("w:sectPr");
    const int pagina = sect.child("w:pgSz").attribute("w:w").as_int(11906);
    const Nodo margen = sect.child("w:pgMar");
    const int ancho = pagina - margen.attribute("w:left").as_int(1134)
        - margen.attribute("w:right").as_int(1134);
    return ancho > 0 ? ancho : 9638;
}

// Gives the cell width in dxa. A tcW without a type or with type dxa is taken as is. A missing tcW
// has an empty type but fails the node test, so it takes the grid path, as pct or auto widths do.
int anchoCeldaDxa(Nodo tc)
{
    const Nodo w = tc.child("w:tcPr").child("w:tcW");
    const char* tipo = w.attribute("w:type").value();
    if (w && (!*tipo || std::strcmp(tipo, "dxa") == 0))
        return w.attribute("w:w").as_int();
    // Sin ancho fijo: el de sus columnas de la rejilla. Los números vienen
    // del fichero: uno negativo cuenta como cero y ninguno lleva más allá de
    // la rejilla.
    const Nodo tr = tc.parent();
    const auto cols = hijos(tr.parent().child("w:tblGrid"), "w:gridCol");
    const auto columnas = static_cast<qint64>(cols.size());
    const auto avanza = [columnas](qint64 desde, int cuantas) {
        return std::min(columnas, desde + std::max(0, cuantas));
    };
    const auto tramo = [](Nodo celda) {
        return std::max(1, celda.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1));
    };
    // Finds the first grid column of the cell by skipping gridBefore and the spans of earlier
    // cells. For example, with gridBefore 1, one earlier cell spanning 2, this cell spanning 1 and
    // five grid columns, inicio is 3 and fin is 4, so only column index 3 is summed.
    qint64 inicio = avanza(0, tr.child("w:trPr").child("w:gridBefore").attribute("w:val").as_int());
    for (Nodo c = tr.child("w:tc"); c && c != tc; c = c.next_sibling("w:tc"))
        inicio = avanza(inicio, tramo(c));
    const qint64 fin = avanza(inicio, tramo(tc));
    int ancho = 0;
    for (qint64 i = inicio; i < fin; ++i)
        ancho += cols[static_cast<size_t>(i)].attribute("w:w").as_int();
    return ancho;
}

// Overwrites both attributes, so any earlier pct or auto width becomes a fixed width.
void ponAnchoCelda(Nodo tc, int dxa)
{
    Nodo w = hijo(hijo(tc, "w:tcPr"), "w:tcW");
    ponAtributo(w, "w:w", dxa);
    ponAtributo(w, "w:type", QStringLiteral("dxa"));
}

// La rejilla de la tabla sigue a la primera fila sin celdas unidas que tenga
// tantas celdas como columnas la rejilla: es la que mira el procesador.
void recalculaRejilla(Nodo tbl)
{
    const auto cols = hijos(tbl.child("w:tblGrid"), "w:gridCol");
    // Skips rows whose cell count differs from the grid and rows with any span above 1. If no row
    // qualifies, the grid is left unchanged.
    for (Nodo tr = tbl.child("w:tr"); tr; tr = tr.next_sibling("w:tr")) {
        const auto celdas = hijos(tr, "w:tc");
        if (celdas.size() != cols.size())
            continue;
        bool unidas = false;
        for (Nodo tc : celdas)
            unidas = unidas || tc.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1) > 1;
        if (unidas)
            continue;
        for (size_t i = 0; i < cols.size(); ++i)
            ponAtributo(cols[i], "w:w", anchoCeldaDxa(celdas[i]));
        return;
    }
}

// Counts w:tc elements, not grid columns, so spans are ignored. A column past the end, or a null
// row, gives a null node.
Nodo celdaEn(Nodo tr, int columna)
{
    int i = 1;
    for (Nodo tc = tr.child("w:tc"); tc; tc = tc.next_sibling("w:tc"), ++i)
        if (i == columna)
            return tc;
    return {};
}

Nodo filaEn(Nodo tbl, int fila)
{
    int i = 1;
    for (Nodo tr = tbl.child("w:tr"); tr; tr = tr.next_sibling("w:tr"), ++i)
        if (i == fila)
            return tr;
    return {};
}

// Deja la celda con un párrafo vacío que conserva su formato.
void vaciaCelda(Nodo tc)
{
    // Collects nodes first and removes them afterwards, because removing a node during the walk
    // would break next_sibling.
    std::vector<Nodo> quitar;
    bool primero = true;
    for (Nodo c = tc.first_child(); c; c = c.next_sibling()) {
        if (es(c, "w:tcPr"))
            continue;
        // Keeps the first paragraph and strips all of it except its pPr, so the paragraph
        // formatting survives.
        if (primero && es(c, "w:p")) {
            primero = false;
            std::vector<Nodo> dentro;
            for (Nodo h = c.first_child(); h; h = h.next_sibling())
                if (!es(h, "w:pPr"))
                    dentro.push_back(h);
            for (Nodo h : dentro)
                arbol::quitaHijo(c, h);
            continue;
        }
        quitar.push_back(c);
    }
    for (Nodo c : quitar)
        arbol::quitaHijo(tc, c);
    // With no paragraph found, appends a bare one so the cell still holds a paragraph.
    if (primero)
        tc.append_child("w:p");
}

// El estilo de tabla predeterminado del documento, el que el procesador da a
// una tabla nueva; vacío si el documento no tiene.
std::string estiloTablaPredeterminado(const Paquete& paquete)
{
    const QString nombre = QStringLiteral("word/styles.xml");
    if (!paquete.contiene(nombre))
        return {};
    const QByteArray& bytes = paquete.parte(nombre);
    pugi::xml_document estilos;
    if (!estilos.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())))
        return {};
    for (Nodo s = estilos.child("w:styles").child("w:style"); s; s = s.next_sibling("w:style")) {
        const char* defecto = s.attribute("w:default").value();
        if (std::strcmp(s.attribute("w:type").value(), "table") == 0
            && (std::strcmp(defecto, "1") == 0 || std::strcmp(defecto, "true") == 0))
            return s.attribute("w:styleId").value();
    }
    return {};
}
} // namespace

// --- tablas -----------------------------------------------------------------------

Bordes::Bordes(EstadoPtr estado, Nodo tabla)
    : m_estado(std::move(estado))
    , m_tabla(tabla)
{
}

// Reads only the borders written on the table itself; borders that come from a style are not seen.
// No tblBorders gives false.
bool Bordes::Enable() const
{
    m_estado->compruebaAbierto();
    for (Nodo b = m_tabla.child("w:tblPr").child("w:tblBorders").first_child(); b; b = b.next_sibling()) {
        const QString v = atributo(b, "w:val");
        if (v != QLatin1String("nil") && v != QLatin1String("none"))
            return true;
    }
    return false;
}

void Bordes::setEnable(bool activos)
{
    m_estado->compruebaAbierto();
    Nodo tblPr = hijo(m_tabla, "w:tblPr");
    // Drops the whole element first so no side from before is kept alongside the six written
    // below.
    arbol::quitaHijo(tblPr, tblPr.child("w:tblBorders"));
    Nodo bordes = hijo(tblPr, "w:tblBorders");
    for (const char* lado : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
        Nodo b = bordes.append_child(lado);
        b.append_attribute("w:val") = activos ? "single" : "nil";
        if (activos) {
            // OOXML gives sz in eighths of a point, so 4 is a half-point line.
            b.append_attribute("w:sz") = 4;
            b.append_attribute("w:space") = 0;
            b.append_attribute("w:color") = "auto";
        }
    }
}

Fila::Fila(EstadoPtr estado, Nodo fila)
    : m_estado(std::move(estado))
    , m_fila(fila)
{
}

// Reads trHeight in dxa; with no height set, the result is 0.
double Fila::Height() const
{
    m_estado->compruebaAbierto();
    return m_fila.child("w:trPr").child("w:trHeight").attribute("w:val").as_int() / 20.0;
}

void Fila::setHeight(double puntos)
{
    m_estado->compruebaAbierto();
    // Zero or a negative height removes trHeight and lets the row size to its content.
    if (puntos <= 0) {
        arbol::quitaHijo(m_fila.child("w:trPr"), m_fila.child("w:trPr").child("w:trHeight"));
        return;
    }
    Nodo h = hijo(hijo(m_fila, "w:trPr"), "w:trHeight");
    // For example, 12.3 pt becomes 246 dxa, applied as a minimum through atLeast.
    ponAtributo(h, "w:val", std::lround(puntos * 20));
    ponAtributo(h, "w:hRule", QStringLiteral("atLeast"));
}

Filas::Filas(EstadoPtr estado, Nodo tabla)
    : m_estado(std::move(estado))
    , m_tabla(tabla)
{
}

Fila Filas::Add()
{
    m_estado->compruebaAbierto();
    // Walks back from the last child to skip trailing non-row elements. A table without rows
    // cannot be copied.
    Nodo ultima = m_tabla.last_child();
    while (ultima && !es(ultima, "w:tr"))
        ultima = ultima.previous_sibling();
    if (!ultima)
        throw errorProcesador(Err::MiembroNoExiste);
    Nodo nueva = m_tabla.insert_copy_after(ultima, ultima);
    for (Nodo tc = nueva.child("w:tc"); tc; tc = tc.next_sibling("w:tc")) {
        // Removing vMerge keeps the new row from continuing a vertical merge from the row above.
        arbol::quitaHijo(tc.child("w:tcPr"), tc.child("w:tcPr").child("w:vMerge"));
        vaciaCelda(tc);
    }
    return Fila(m_estado, nueva);
}

int Filas::Count() const
{
    m_estado->compruebaAbierto();
    return static_cast<int>(hijos(m_tabla, "w:tr").size());
}

Celda::Celda(EstadoPtr estado, Nodo celda)
    : m_estado(std::move(estado))
    , m_celda(celda)
{
}

void Celda::Select()
{
    m_estado->compruebaAbierto();
    m_estado->seleccionaCeldas({m_celda});
}

double Celda::Width() const
{
    m_estado->compruebaAbierto();
    return anchoCeldaDxa(m_celda) / 20.0;
}

void Celda::setWidth(double puntos)
{
    m_estado->compruebaAbierto();
    ponAnchoCelda(m_celda, static_cast<int>(std::lround(puntos * 20)));
    // Rewrites the grid, since this cell may sit in the row the grid follows.
    recalculaRejilla(m_celda.parent().parent());
}

Columna::Columna(EstadoPtr estado, Nodo tabla, int indice)
    : m_estado(std::move(estado))
    , m_tabla(tabla)
    , m_indice(indice)
{
}

double Columna::Width() const
{
    m_estado->compruebaAbierto();
    const auto cols = hijos(m_tabla.child("w:tblGrid"), "w:gridCol");
    // Within the grid, the width comes from its gridCol; past it, from the cell at that position
    // in the first row. The index is never below 1 when it comes from Tabla::Columns.
    if (m_indice <= static_cast<int>(cols.size()))
        return cols[static_cast<size_t>(m_indice - 1)].attribute("w:w").as_int() / 20.0;
    return anchoCeldaDxa(celdaEn(m_tabla.child("w:tr"), m_indice)) / 20.0;
}

void Columna::setWidth(double puntos)
{
    m_estado->compruebaAbierto();
    const int dxa = static_cast<int>(std::lround(puntos * 20));
    // Sets the n-th w:tc of every row, counted without spans, so in rows with merged cells it can
    // hit a different grid column.
    for (Nodo tr = m_tabla.child("w:tr"); tr; tr = tr.next_sibling("w:tr"))
        if (Nodo tc = celdaEn(tr, m_indice))
            ponAnchoCelda(tc, dxa);
    const auto cols = hijos(m_tabla.child("w:tblGrid"), "w:gridCol");
    if (m_indice <= static_cast<int>(cols.size()))
        ponAtributo(cols[static_cast<size_t>(m_indice - 1)], "w:w", dxa);
}

void Columna::Select()
{
    m_estado->compruebaAbierto();
    std::vector<Nodo> celdas;
    for (Nodo tr = m_tabla.child("w:tr"); tr; tr = tr.next_sibling("w:tr"))
        if (Nodo tc = celdaEn(tr, m_indice))
            celdas.push_back(tc);
    m_estado->seleccionaCeldas(std::move(celdas));
}

Columnas::Columnas(EstadoPtr estado, Nodo tabla)
    : m_estado(std::move(estado))
    , m_tabla(tabla)
{
}

int Columnas::Count() const
{
    m_estado->compruebaAbierto();
    // Counts the grid columns; without a grid, uses the widest row in cells.
    const int rejilla = static_cast<int>(hijos(m_tabla.child("w:tblGrid"), "w:gridCol").size());
    if (rejilla > 0)
        return rejilla;
    int maximo = 0;
    for (Nodo tr = m_tabla.child("w:tr"); tr; tr = tr.next_sibling("w:tr"))
        maximo = std::max(maximo, static_cast<int>(hijos(tr, "w:tc").size()));
    return maximo;
}

Tabla::Tabla(EstadoPtr estado, Nodo tabla)
    : m_estado(std::move(estado))
    , m_tabla(tabla)
{
}

Filas Tabla::Rows() const
{
    m_estado->compruebaAbierto();
    return Filas(m_estado, m_tabla);
}

// Row numbers start at 1; a row past the end throws.
Fila Tabla::Rows(int fila) const
{
    m_estado->compruebaAbierto();
    const Nodo tr = filaEn(m_tabla, fila);
    if (!tr)
        throw errorProcesador(Err::MiembroNoExiste);
    return Fila(m_estado, tr);
}

Celda Tabla::Cell(int fila, int columna) const
{
    m_estado->compruebaAbierto();
    // A missing row gives a null node, and celdaEn then returns null, so both cases throw.
    const Nodo tc = celdaEn(filaEn(m_tabla, fila), columna);
    if (!tc)
        throw errorProcesador(Err::MiembroNoExiste);
    return Celda(m_estado, tc);
}

Columnas Tabla::Columns() const
{
    m_estado->compruebaAbierto();
    return Columnas(m_estado, m_tabla);
}

Columna Tabla::Columns(int columna) const
{
    // Columns() already calls compruebaAbierto, so no separate check is made here.
    if (columna < 1 || columna > Columns().Count())
        throw errorProcesador(Err::MiembroNoExiste);
    return Columna(m_estado, m_tabla, columna);
}

Bordes Tabla::Borders() const
{
    m_estado->compruebaAbierto();
    return Bordes(m_estado, m_tabla);
}

void Tabla::Select()
{
    m_estado->compruebaAbierto();
    std::vector<Nodo> celdas;
    for (Nodo tr = m_tabla.child("w:tr"); tr; tr = tr.next_sibling("w:tr"))
        for (Nodo tc = tr.child("w:tc"); tc; tc = tc.next_sibling("w:tc"))
            celdas.push_back(tc);
    m_estado->seleccionaCeldas(std::move(celdas));
}

Tablas::Tablas(EstadoPtr estado)
    : m_estado(std::move(estado))
{
}

int Tablas::Count() const
{
    m_estado->compruebaAbierto();
    return static_cast<int>(hijos(m_estado->cuerpo(), "w:tbl").size());
}

// Counts only tables directly under the body; tables nested in cells or other containers are
// skipped.
Tabla Tablas::Item(int indice) const
{
    m_estado->compruebaAbierto();
    int i = 1;
    for (Nodo t = m_estado->cuerpo().child("w:tbl"); t; t = t.next_sibling("w:tbl"), ++i)
        if (i == indice)
            return Tabla(m_estado, t);
    throw errorProcesador(Err::MiembroNoExiste);
}

Tabla Tablas::Add(const Rango& rango, int filas, int columnas)
{
    m_estado->compruebaAbierto();
    // Rejects more than 63 columns or 32767 rows, as well as zero or negative counts.
    if (filas < 1 || columnas < 1 || filas > 32767 || columnas > 63)
        throw errorProcesador(Err::ArgumentoNoValido);
    Punto punto = rango.m_inicio;
    // A non-empty range is deleted first, and the table goes where the deletion leaves the point.
    if (!(rango.m_inicio == rango.m_fin))
        punto = borra(rango.m_inicio, rango.m_fin);
    // La tabla va delante del párrafo del punto; si el punto está dentro de
    // un párrafo con texto, el párrafo se parte.
    const Nodo ancla = punto.pos == 0 ? punto.p : parteParrafo(punto).p;
    Nodo tbl = ancla.parent().insert_child_before("w:tbl", ancla);
    Nodo tblPr = tbl.append_child("w:tblPr");
    // Con su estilo escrito: quien abre el documento no siempre aplica el
    // predeterminado (márgenes de celda) a una tabla que no nombra ninguno.
    if (const std::string estilo = estiloTablaPredeterminado(m_estado->paquete); !estilo.empty())
        tblPr.append_child("w:tblStyle").append_attribute("w:val") = estilo.c_str();
    Nodo tblW = tblPr.append_child("w:tblW");
    tblW.append_attribute("w:w") = 0;
    tblW.append_attribute("w:type") = "auto";
    Nodo tblLayout = tblPr.append_child("w:tblLayout");
    tblLayout.append_attribute("w:type") = "fixed";
    // Integer division drops the remainder. For example, 9638 / 4 = 2409, so the table is 2 dxa
    // narrower than the text.
    const int ancho = anchoTexto(m_estado->cuerpo()) / columnas;
    Nodo rejilla = tbl.append_child("w:tblGrid");
    for (int j = 0; j < columnas; ++j)
        rejilla.append_child("w:gridCol").append_attribute("w:w") = ancho;

    // Las celdas toman el formato del párrafo donde se inserta la tabla.
    pugi::xml_document modelo;
    // The pPr is copied into a separate document so it can be pruned without changing the anchor.
    // Without a pPr the copy is null, and the cells get bare paragraphs.
    Nodo pPr = modelo.append_copy(ancla.child("w:pPr"));
    // Drops sectPr, pageBreakBefore and numPr so no cell inherits a section end, a page break or
    // list numbering.
    for (const char* fuera : {"w:sectPr", "w:pageBreakBefore", "w:numPr"})
        arbol::quitaHijo(pPr, pPr.child(fuera));
    for (int i = 0; i < filas; ++i) {
        Nodo tr = tbl.append_child("w:tr");
        for (int j = 0; j < columnas; ++j) {
            Nodo tc = tr.append_child("w:tc");
            ponAnchoCelda(tc, ancho);
            Nodo p = tc.append_child("w:p");
            if (pPr)
                p.append_copy(pPr);
        }
    }
    // Leaves an empty selection at the start of the first cell.
    m_estado->selecciona({primerParrafo(tbl), 0}, {primerParrafo(tbl), 0});
    return Tabla(m_estado, tbl);
}

} // namespace plataforma::procesador
