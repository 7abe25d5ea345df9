#include "Documento.h"

#include "ErroresProcesador.h"
#include "EstadoDocumento.h"

#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <sstream>

namespace plataforma::procesador {

using namespace motor;

namespace {

const char* const TipoDocumento =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
const char* const TipoPlantilla =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";

QString atributo(Nodo n, const char* nombre)
{
    return QString::fromUtf8(n.attribute(nombre).value());
}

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

bool verdadero(Nodo n)
{
    // Un elemento de conmutación sin valor está activo.
    const QString v = atributo(n, "w:val");
    return n && v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("off");
}

// Quita los nodos de solo espacios que el sangrado de un XML legible deja
// entre elementos; el texto de w:t se conserva.
void quitaSangrado(Nodo n)
{
    for (Nodo c = n.first_child(); c;) {
        const Nodo siguiente = c.next_sibling();
        if (c.type() == pugi::node_pcdata) {
            if (!es(n, "w:t") && !es(n, "w:instrText") && !es(n, "w:delText")
                && QString::fromUtf8(c.value()).trimmed().isEmpty())
                n.remove_child(c);
        } else if (c.type() == pugi::node_element) {
            quitaSangrado(c);
        }
        c = siguiente;
    }
}

QByteArray textoXml(const pugi::xml_document& doc)
{
    std::ostringstream salida;
    doc.save(salida, "", pugi::format_raw, pugi::encoding_utf8);
    const std::string s = salida.str();
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

bool cargaXml(pugi::xml_document& doc, const QByteArray& bytes)
{
    return doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                           pugi::parse_default | pugi::parse_declaration
                               | pugi::parse_ws_pcdata_single);
}

// Punto que ocupa en el texto un nodo que no es texto (un marcador).
Punto puntoDe(Nodo n)
{
    if (es(n.parent(), "w:p")) {
        int pos = 0;
        for (Nodo c = n.parent().first_child(); c && c != n; c = c.next_sibling())
            if (es(c, "w:r"))
                pos += unidadesTramo(c);
        return {n.parent(), pos};
    }
    // Marcador entre párrafos: el principio del siguiente.
    for (Nodo s = n.next_sibling(); s; s = s.next_sibling())
        if (Nodo p = primerParrafo(s))
            return {p, 0};
    return {parrafoSiguiente(n), 0};
}

std::vector<Nodo> hijos(Nodo padre, const char* nombre)
{
    std::vector<Nodo> v;
    for (Nodo c = padre.child(nombre); c; c = c.next_sibling(nombre))
        v.push_back(c);
    return v;
}

int anchoTexto(Nodo cuerpo)
{
    const Nodo sect = cuerpo.child("w:sectPr");
    const int pagina = sect.child("w:pgSz").attribute("w:w").as_int(11906);
    const Nodo margen = sect.child("w:pgMar");
    const int ancho = pagina - margen.attribute("w:left").as_int(1134)
        - margen.attribute("w:right").as_int(1134);
    return ancho > 0 ? ancho : 9638;
}

int anchoCeldaDxa(Nodo tc)
{
    const Nodo w = tc.child("w:tcPr").child("w:tcW");
    const char* tipo = w.attribute("w:type").value();
    if (w && (!*tipo || std::strcmp(tipo, "dxa") == 0))
        return w.attribute("w:w").as_int();
    // Sin ancho fijo: el de sus columnas de la rejilla.
    const Nodo tr = tc.parent();
    int inicio = tr.child("w:trPr").child("w:gridBefore").attribute("w:val").as_int();
    for (Nodo c = tr.child("w:tc"); c && c != tc; c = c.next_sibling("w:tc"))
        inicio += std::max(1, c.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1));
    const int span = std::max(1, tc.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1));
    const auto cols = hijos(tr.parent().child("w:tblGrid"), "w:gridCol");
    int ancho = 0;
    for (int i = inicio; i < inicio + span && i < static_cast<int>(cols.size()); ++i)
        ancho += cols[static_cast<size_t>(i)].attribute("w:w").as_int();
    return ancho;
}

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
    std::vector<Nodo> quitar;
    bool primero = true;
    for (Nodo c = tc.first_child(); c; c = c.next_sibling()) {
        if (es(c, "w:tcPr"))
            continue;
        if (primero && es(c, "w:p")) {
            primero = false;
            std::vector<Nodo> dentro;
            for (Nodo h = c.first_child(); h; h = h.next_sibling())
                if (!es(h, "w:pPr"))
                    dentro.push_back(h);
            for (Nodo h : dentro)
                c.remove_child(h);
            continue;
        }
        quitar.push_back(c);
    }
    for (Nodo c : quitar)
        tc.remove_child(c);
    if (primero)
        tc.append_child("w:p");
}

} // namespace

// --- estado -------------------------------------------------------------------

namespace detalle {

std::shared_ptr<EstadoDocumento> EstadoDocumento::abre(const QString& ruta)
{
    auto estado = std::make_shared<EstadoDocumento>();
    estado->paquete = Paquete::lee(ruta);
    if (!estado->paquete.contiene(QStringLiteral("word/document.xml"))
        || !cargaXml(estado->xml, estado->paquete.parte(QStringLiteral("word/document.xml")))
        || !estado->cuerpo())
        throw errorProcesador(Err::ArchivoDanado);
    quitaSangrado(estado->xml);

    if (estado->paquete.contiene(QStringLiteral("[Content_Types].xml"))) {
        QByteArray tipos = estado->paquete.parte(QStringLiteral("[Content_Types].xml"));
        if (tipos.contains(TipoPlantilla)) {
            tipos.replace(TipoPlantilla, TipoDocumento);
            estado->paquete.ponParte(QStringLiteral("[Content_Types].xml"), tipos);
        }
    }
    // Identificadores libres para las imágenes que se añadan.
    for (const pugi::xpath_node& d : estado->xml.select_nodes("//wp:docPr"))
        estado->siguienteDibujo = std::max(estado->siguienteDibujo,
                                           d.node().attribute("id").as_uint() + 1);
    estado->busqueda.m_documento = estado.get();
    const Nodo p = primerParrafo(estado->cuerpo());
    estado->sel.inicio = estado->sel.fin = {p, 0};
    return estado;
}

Nodo EstadoDocumento::cuerpo() const
{
    return xml.child("w:document").child("w:body");
}

void EstadoDocumento::compruebaAbierto() const
{
    if (cerrado)
        throw errorProcesador(Err::ObjetoEliminado);
}

void EstadoDocumento::serializa()
{
    paquete.ponParte(QStringLiteral("word/document.xml"), textoXml(xml));
}

void EstadoDocumento::guarda(const QString& destino)
{
    serializa();
    paquete.escribe(destino);
}

void EstadoDocumento::selecciona(Punto a, Punto b)
{
    if (antes(b, a))
        std::swap(a, b);
    sel.inicio = a;
    sel.fin = b;
    sel.celdas.clear();
    sel.negrita.reset();
    sel.mediosPuntos.reset();
}

void EstadoDocumento::seleccionaCeldas(std::vector<Nodo> celdas)
{
    if (celdas.empty())
        return;
    const Nodo ultimo = ultimoParrafo(celdas.back());
    selecciona({primerParrafo(celdas.front()), 0}, {ultimo, longitudParrafo(ultimo)});
    sel.celdas = std::move(celdas);
}

void EstadoDocumento::normaliza()
{
    for (Punto* p : {&sel.inicio, &sel.fin}) {
        if (!p->p)
            *p = {primerParrafo(cuerpo()), 0};
        p->pos = std::clamp(p->pos, 0, longitudParrafo(p->p));
    }
}

QString EstadoDocumento::anadeImagen(const QByteArray& bmp)
{
    const QString relaciones = QStringLiteral("word/_rels/document.xml.rels");
    pugi::xml_document rels;
    if (paquete.contiene(relaciones))
        cargaXml(rels, paquete.parte(relaciones));
    Nodo raiz = rels.child("Relationships");
    if (!raiz) {
        raiz = rels.append_child("Relationships");
        raiz.append_attribute("xmlns") =
            "http://schemas.openxmlformats.org/package/2006/relationships";
    }
    QString id;
    QString destino;
    do {
        id = QStringLiteral("rIdImagen%1").arg(siguienteImagen);
        destino = QStringLiteral("media/imagen%1.bmp").arg(siguienteImagen);
        ++siguienteImagen;
    } while (raiz.find_child_by_attribute("Relationship", "Id", id.toUtf8().constData())
             || paquete.contiene(QStringLiteral("word/") + destino));
    Nodo r = raiz.append_child("Relationship");
    ponAtributo(r, "Id", id);
    ponAtributo(r, "Type", QStringLiteral("http://schemas.openxmlformats.org/officeDocument/"
                                          "2006/relationships/image"));
    ponAtributo(r, "Target", destino);
    paquete.ponParte(relaciones, textoXml(rels));
    paquete.ponParte(QStringLiteral("word/") + destino, bmp);

    pugi::xml_document tipos;
    cargaXml(tipos, paquete.parte(QStringLiteral("[Content_Types].xml")));
    Nodo t = tipos.child("Types");
    if (!t.find_child_by_attribute("Default", "Extension", "bmp")) {
        Nodo d = t.prepend_child("Default");
        d.append_attribute("Extension") = "bmp";
        d.append_attribute("ContentType") = "image/bmp";
        paquete.ponParte(QStringLiteral("[Content_Types].xml"), textoXml(tipos));
    }
    return id;
}

} // namespace detalle

// --- rango ----------------------------------------------------------------------

Rango::Rango(EstadoPtr estado, Punto inicio, Punto fin)
    : m_estado(std::move(estado))
    , m_inicio(inicio)
    , m_fin(fin)
{
}

QString Rango::Text() const
{
    m_estado->compruebaAbierto();
    QString s;
    for (Nodo p = m_inicio.p; p; p = parrafoSiguiente(p)) {
        const QString t = textoParrafo(p);
        const int desde = p == m_inicio.p ? m_inicio.pos : 0;
        if (p == m_fin.p)
            return s + t.mid(desde, m_fin.pos - desde);
        s += t.mid(desde) + u'\r';
    }
    return s;
}

// --- marcadores -------------------------------------------------------------------

Marcador::Marcador(EstadoPtr estado, Nodo inicio)
    : m_estado(std::move(estado))
    , m_inicio(inicio)
{
}

QString Marcador::Name() const
{
    m_estado->compruebaAbierto();
    return atributo(m_inicio, "w:name");
}

void Marcador::Select()
{
    m_estado->compruebaAbierto();
    const char* id = m_inicio.attribute("w:id").value();
    const Nodo fin = m_estado->cuerpo().find_node([id](Nodo n) {
        return es(n, "w:bookmarkEnd") && std::strcmp(n.attribute("w:id").value(), id) == 0;
    });
    const Punto a = puntoDe(m_inicio);
    m_estado->selecciona(a, fin ? puntoDe(fin) : a);
}

// --- campos de formulario ---------------------------------------------------------

namespace {

// Los tramos del campo: el de separación (o nulo) y el de fin.
std::pair<Nodo, Nodo> marcasCampo(Nodo ffData)
{
    const Nodo inicio = ffData.parent().parent();
    int nivel = 0;
    Nodo separacion;
    for (Nodo r = inicio.next_sibling(); r; r = r.next_sibling()) {
        const Nodo f = r.child("w:fldChar");
        if (!f)
            continue;
        const char* tipo = f.attribute("w:fldCharType").value();
        if (std::strcmp(tipo, "begin") == 0) {
            ++nivel;
        } else if (std::strcmp(tipo, "end") == 0) {
            if (nivel == 0)
                return {separacion, r};
            --nivel;
        } else if (std::strcmp(tipo, "separate") == 0 && nivel == 0) {
            separacion = r;
        }
    }
    throw errorProcesador(Err::ArchivoDanado);
}

} // namespace

CampoFormulario::CampoFormulario(EstadoPtr estado, Nodo datos)
    : m_estado(std::move(estado))
    , m_datos(datos)
{
}

QString CampoFormulario::Name() const
{
    m_estado->compruebaAbierto();
    return atributo(m_datos.child("w:name"), "w:val");
}

QString CampoFormulario::Result() const
{
    m_estado->compruebaAbierto();
    if (m_datos.child("w:checkBox"))
        return CheckBox().Value() ? QStringLiteral("1") : QStringLiteral("0");
    const auto [separacion, fin] = marcasCampo(m_datos);
    QString s;
    if (separacion)
        for (Nodo r = separacion.next_sibling(); r && r != fin; r = r.next_sibling()) {
            if (!es(r, "w:r"))
                continue;
            for (Nodo c = r.first_child(); c; c = c.next_sibling()) {
                if (es(c, "w:t"))
                    s += QString::fromUtf8(c.text().get());
                else if (es(c, "w:tab"))
                    s += u'\t';
                else if (es(c, "w:br") || es(c, "w:cr"))
                    s += QStringLiteral("\r\n");
            }
        }
    return s;
}

void CampoFormulario::setResult(const QString& texto)
{
    m_estado->compruebaAbierto();
    if (m_datos.child("w:checkBox"))
        throw errorProcesador(Err::NoDisponible);
    auto [separacion, fin] = marcasCampo(m_datos);
    Nodo p = fin.parent();
    pugi::xml_document copia;
    Nodo formato;
    if (!separacion) {
        separacion = p.insert_child_before("w:r", fin);
        separacion.append_child("w:fldChar").append_attribute("w:fldCharType") = "separate";
    }
    std::vector<Nodo> quitar;
    for (Nodo r = separacion.next_sibling(); r && r != fin; r = r.next_sibling())
        quitar.push_back(r);
    for (Nodo r : quitar)
        if (!formato && r.child("w:rPr"))
            formato = copia.append_copy(r.child("w:rPr"));
    if (!formato)
        if (Nodo rPr = m_datos.parent().parent().child("w:rPr"))
            formato = copia.append_copy(rPr);
    for (Nodo r : quitar)
        p.remove_child(r);
    if (texto.isEmpty())
        return;
    // Dentro del campo, los saltos de párrafo son saltos de línea.
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QString(SaltoLinea));
    t.replace(u'\r', SaltoLinea);
    t.replace(u'\n', SaltoLinea);
    Nodo r = p.insert_child_before("w:r", fin);
    if (formato)
        r.append_copy(formato);
    llenaTramo(r, t);
}

CasillaVerificacion CampoFormulario::CheckBox() const
{
    m_estado->compruebaAbierto();
    const Nodo casilla = m_datos.child("w:checkBox");
    if (!casilla)
        throw errorProcesador(Err::NoDisponible);
    return CasillaVerificacion(m_estado, casilla);
}

CasillaVerificacion::CasillaVerificacion(EstadoPtr estado, Nodo casilla)
    : m_estado(std::move(estado))
    , m_casilla(casilla)
{
}

bool CasillaVerificacion::Value() const
{
    m_estado->compruebaAbierto();
    if (const Nodo marcada = m_casilla.child("w:checked"))
        return verdadero(marcada);
    return verdadero(m_casilla.child("w:default"));
}

void CasillaVerificacion::setValue(bool marcada)
{
    m_estado->compruebaAbierto();
    Nodo n = m_casilla.child("w:checked");
    if (!n)
        n = m_casilla.append_child("w:checked");
    ponAtributo(n, "w:val", marcada ? QStringLiteral("1") : QStringLiteral("0"));
}

// --- tablas -----------------------------------------------------------------------

Bordes::Bordes(EstadoPtr estado, Nodo tabla)
    : m_estado(std::move(estado))
    , m_tabla(tabla)
{
}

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
    tblPr.remove_child("w:tblBorders");
    Nodo bordes = hijo(tblPr, "w:tblBorders");
    for (const char* lado : {"w:top", "w:left", "w:bottom", "w:right", "w:insideH", "w:insideV"}) {
        Nodo b = bordes.append_child(lado);
        b.append_attribute("w:val") = activos ? "single" : "nil";
        if (activos) {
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

double Fila::Height() const
{
    m_estado->compruebaAbierto();
    return m_fila.child("w:trPr").child("w:trHeight").attribute("w:val").as_int() / 20.0;
}

void Fila::setHeight(double puntos)
{
    m_estado->compruebaAbierto();
    if (puntos <= 0) {
        m_fila.child("w:trPr").remove_child("w:trHeight");
        return;
    }
    Nodo h = hijo(hijo(m_fila, "w:trPr"), "w:trHeight");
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
    Nodo ultima = m_tabla.last_child();
    while (ultima && !es(ultima, "w:tr"))
        ultima = ultima.previous_sibling();
    if (!ultima)
        throw errorProcesador(Err::MiembroNoExiste);
    Nodo nueva = m_tabla.insert_copy_after(ultima, ultima);
    for (Nodo tc = nueva.child("w:tc"); tc; tc = tc.next_sibling("w:tc")) {
        tc.child("w:tcPr").remove_child("w:vMerge");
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
    if (m_indice <= static_cast<int>(cols.size()))
        return cols[static_cast<size_t>(m_indice - 1)].attribute("w:w").as_int() / 20.0;
    return anchoCeldaDxa(celdaEn(m_tabla.child("w:tr"), m_indice)) / 20.0;
}

void Columna::setWidth(double puntos)
{
    m_estado->compruebaAbierto();
    const int dxa = static_cast<int>(std::lround(puntos * 20));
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
    if (filas < 1 || columnas < 1 || filas > 32767 || columnas > 63)
        throw errorProcesador(Err::ArgumentoNoValido);
    Punto punto = rango.m_inicio;
    if (!(rango.m_inicio == rango.m_fin))
        punto = borra(rango.m_inicio, rango.m_fin);
    // La tabla va delante del párrafo del punto; si el punto está dentro de
    // un párrafo con texto, el párrafo se parte.
    const Nodo ancla = punto.pos == 0 ? punto.p : parteParrafo(punto).p;
    Nodo tbl = ancla.parent().insert_child_before("w:tbl", ancla);
    Nodo tblPr = tbl.append_child("w:tblPr");
    Nodo tblW = tblPr.append_child("w:tblW");
    tblW.append_attribute("w:w") = 0;
    tblW.append_attribute("w:type") = "auto";
    Nodo tblLayout = tblPr.append_child("w:tblLayout");
    tblLayout.append_attribute("w:type") = "fixed";
    const int ancho = anchoTexto(m_estado->cuerpo()) / columnas;
    Nodo rejilla = tbl.append_child("w:tblGrid");
    for (int j = 0; j < columnas; ++j)
        rejilla.append_child("w:gridCol").append_attribute("w:w") = ancho;

    // Las celdas toman el formato del párrafo donde se inserta la tabla.
    pugi::xml_document modelo;
    Nodo pPr = modelo.append_copy(ancla.child("w:pPr"));
    for (const char* fuera : {"w:sectPr", "w:pageBreakBefore", "w:numPr"})
        pPr.remove_child(fuera);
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
    m_estado->selecciona({primerParrafo(tbl), 0}, {primerParrafo(tbl), 0});
    return Tabla(m_estado, tbl);
}

// --- documento ----------------------------------------------------------------------

Documento::Documento(EstadoPtr estado)
    : m_estado(std::move(estado))
{
}

QString Documento::FullName() const
{
    m_estado->compruebaAbierto();
    return m_estado->ruta;
}

QString Documento::Name() const
{
    m_estado->compruebaAbierto();
    return m_estado->nombre;
}

void Documento::SaveAs(const QString& ruta)
{
    m_estado->compruebaAbierto();
    const QString absoluta = QFileInfo(ruta).absoluteFilePath();
    m_estado->guarda(absoluta);
    m_estado->ruta = absoluta;
    m_estado->nombre = QFileInfo(absoluta).fileName();
}

void Documento::Save()
{
    m_estado->compruebaAbierto();
    if (m_estado->ruta.isEmpty())
        throw errorProcesador(Err::SinDocumento,
                              QStringLiteral("El documento no tiene nombre: use SaveAs."));
    m_estado->guarda(m_estado->ruta);
}

Marcador Documento::Bookmarks(const QString& nombre) const
{
    m_estado->compruebaAbierto();
    const Nodo n = m_estado->cuerpo().find_node([&nombre](Nodo n) {
        return es(n, "w:bookmarkStart")
            && QString::fromUtf8(n.attribute("w:name").value()).compare(nombre, Qt::CaseInsensitive) == 0;
    });
    if (!n)
        throw errorProcesador(Err::MiembroNoExiste);
    return Marcador(m_estado, n);
}

CampoFormulario Documento::FormFields(const QString& nombre) const
{
    m_estado->compruebaAbierto();
    const Nodo n = m_estado->cuerpo().find_node([&nombre](Nodo n) {
        return es(n, "w:ffData")
            && QString::fromUtf8(n.child("w:name").attribute("w:val").value())
                       .compare(nombre, Qt::CaseInsensitive) == 0;
    });
    if (!n || !es(n.parent(), "w:fldChar") || !es(n.parent().parent(), "w:r"))
        throw errorProcesador(Err::MiembroNoExiste);
    return CampoFormulario(m_estado, n);
}

Tablas Documento::Tables() const
{
    m_estado->compruebaAbierto();
    return Tablas(m_estado);
}

Tabla Documento::Tables(int indice) const
{
    return Tables().Item(indice);
}

Rango Documento::Content() const
{
    m_estado->compruebaAbierto();
    const Nodo ultimo = ultimoParrafo(m_estado->cuerpo());
    return Rango(m_estado, {primerParrafo(m_estado->cuerpo()), 0}, {ultimo, longitudParrafo(ultimo)});
}

Seleccion Documento::Selection() const
{
    m_estado->compruebaAbierto();
    return Seleccion(m_estado);
}

} // namespace plataforma::procesador
