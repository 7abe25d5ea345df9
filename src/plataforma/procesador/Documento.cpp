/*
 * Loads a Word package into an editable XML tree and exposes that tree through small handle
 * objects that share one EstadoPtr. EstadoDocumento::abre reads word/document.xml, strips
 * indentation, turns a template's content type into a document's, and places a collapsed selection
 * at the start. Serializing, saving, the printable copy and image insertion all write back into
 * the package held by that state. The handles keep nodes or points of the shared tree, and their
 * accessors call compruebaAbierto first, so use after Close fails with ObjetoEliminado.
 */
#include "Documento.h"

#include "ErroresProcesador.h"
#include "EstadoDocumento.h"
#include "plataforma/xml/ArbolXml.h"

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

// A missing node is false. A present node with no w:val is true, because v is empty. Example:
// <w:checked/> is true, and w:val="0" is false.
bool verdadero(Nodo n)
{
    // Un elemento de conmutación sin valor está activo.
    const QString v = atributo(n, "w:val");
    return n && v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("off");
}

// Quita los nodos de solo espacios que el sangrado de un XML legible deja
// entre elementos; el texto de w:t se conserva.
void quitaSangrado(Nodo raiz)
{
    // Sin recursión: el documento guardado puede venir hecho a mano con
    // muchísimos niveles.
    for (Nodo n = raiz; n;) {
        // The next node is taken before n may be removed, since stepping from a removed node is no
        // longer possible.
        const Nodo siguiente = arbol::siguiente(n, raiz);
        if (n.type() == pugi::node_pcdata) {
            Nodo padre = n.parent();
            // Whitespace inside w:t, w:instrText or w:delText is real text and stays.
            if (!es(padre, "w:t") && !es(padre, "w:instrText") && !es(padre, "w:delText")
                && QString::fromUtf8(n.value()).trimmed().isEmpty())
                padre.remove_child(n);
        }
        n = siguiente;
    }
}

QByteArray textoXml(const pugi::xml_document& doc)
{
    std::ostringstream salida;
    // Written raw in UTF-8, so saving adds no indentation nodes for the next open to strip.
    doc.save(salida, "", pugi::format_raw, pugi::encoding_utf8);
    const std::string s = salida.str();
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

bool cargaXml(pugi::xml_document& doc, const QByteArray& bytes)
{
    // parse_declaration keeps the XML declaration for re-saving. parse_ws_pcdata_single keeps
    // whitespace-only text when it is an element's only child, such as a single space in w:t.
    return doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                           pugi::parse_default | pugi::parse_declaration
                               | pugi::parse_ws_pcdata_single);
}

// Punto que ocupa en el texto un nodo que no es texto (un marcador).
Punto puntoDe(Nodo n)
{
    // Inside a paragraph, the position is the sum of the run units before the marker. Example:
    // runs of 3 and 4 units before it give pos 7.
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

} // namespace

// --- estado -------------------------------------------------------------------

namespace detalle {

std::shared_ptr<EstadoDocumento> EstadoDocumento::abre(const QString& ruta)
{
    auto estado = std::make_shared<EstadoDocumento>();
    estado->paquete = Paquete::lee(ruta);
    // A missing main part, XML that does not parse, or a tree without w:body are all reported as a
    // damaged file.
    if (!estado->paquete.contiene(QStringLiteral("word/document.xml"))
        || !cargaXml(estado->xml, estado->paquete.parte(QStringLiteral("word/document.xml")))
        || !estado->cuerpo())
        throw errorProcesador(Err::ArchivoDanado);
    quitaSangrado(estado->xml);

    if (estado->paquete.contiene(QStringLiteral("[Content_Types].xml"))) {
        QByteArray tipos = estado->paquete.parte(QStringLiteral("[Content_Types].xml"));
        // The package keeps the template's parts but is declared as a document, so saving it
        // produces a document.
        if (tipos.contains(TipoPlantilla)) {
            tipos.replace(TipoPlantilla, TipoDocumento);
            estado->paquete.ponParte(QStringLiteral("[Content_Types].xml"), tipos);
        }
    }
    // Identificadores libres para las imágenes que se añadan.
    for (const pugi::xpath_node& d : estado->xml.select_nodes("//wp:docPr"))
        estado->siguienteDibujo = std::max(estado->siguienteDibujo,
                                           d.node().attribute("id").as_uint() + 1);
    // The document's search object refers back to this state.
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
    // Saving and printing depend on this to put tree edits into the package.
    paquete.ponParte(QStringLiteral("word/document.xml"), textoXml(xml));
}

void EstadoDocumento::guarda(const QString& destino)
{
    serializa();
    paquete.escribe(destino);
}

void EstadoDocumento::guardaParaImprimir(const QString& destino)
{
    serializa();
    pugi::xml_document impreso;
    // The print copy gets its own tree, so removing breaks does not touch the editable document.
    impreso.reset(xml);
    pugi::xml_document estilos;
    // Without a styles part, estilos stays empty.
    if (paquete.contiene(QStringLiteral("word/styles.xml"))) {
        const QByteArray& bytes = paquete.parte(QStringLiteral("word/styles.xml"));
        estilos.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    motor::quitaSaltosSobrantes(impreso.child("w:document").child("w:body"), estilos);
    // The package is copied, so the replaced document.xml goes only to the printed file.
    Paquete copia = paquete;
    copia.ponParte(QStringLiteral("word/document.xml"), textoXml(impreso));
    copia.escribe(destino);
}

void EstadoDocumento::selecciona(Punto a, Punto b)
{
    // Points are ordered so inicio never follows fin. Any plain selection drops the cell list and
    // the cached bold and half-point values.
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
    // An empty list leaves the current selection untouched.
    if (celdas.empty())
        return;
    const Nodo ultimo = ultimoParrafo(celdas.back());
    // Spans from the start of the first cell's first paragraph to the end of the last cell's last
    // paragraph.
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
    // Takes the first counter value whose Id and media file are both unused. Example:
    // siguienteImagen 1 with rIdImagen1 taken uses 2 and leaves the counter at 3.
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
    // The bmp content type is declared once. Later images reuse it, and the part is rewritten only
    // when the declaration is added.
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
    // Paragraphs are joined with '\r'. The first is cut at inicio.pos and the last at fin.pos.
    // Example: "Hola" and "Mundo" with inicio {p1,2} and fin {p2,3} give "la\rMun".
    for (Nodo p = m_inicio.p; p; p = parrafoSiguiente(p)) {
        const QString t = textoParrafo(p);
        const int desde = p == m_inicio.p ? m_inicio.pos : 0;
        if (p == m_fin.p)
            return s + t.mid(desde, m_fin.pos - desde);
        s += t.mid(desde) + u'\r';
    }
    // If fin's paragraph is never reached, the text runs to the end of the body.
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
    // The end is matched by w:id. A bookmark with no end gives a collapsed selection at its start.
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
    // ffData sits in w:fldChar inside the begin run. Nested fields raise and lower nivel, so only
    // a separator or end at level 0 belongs to this field. A missing end means a damaged file.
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
    // Check boxes report their value as "1" or "0".
    if (m_datos.child("w:checkBox"))
        return CheckBox().Value() ? QStringLiteral("1") : QStringLiteral("0");
    const auto [separacion, fin] = marcasCampo(m_datos);
    QString s;
    if (separacion)
        for (Nodo r = separacion.next_sibling(); r && r != fin; r = r.next_sibling()) {
            if (!es(r, "w:r"))
                continue;
            for (Nodo c = r.first_child(); c; c = c.next_sibling()) {
                // Text comes from w:t, tabs become '\t' and line breaks become "\r\n".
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
    // copia keeps the chosen formatting alive after the old result runs are removed.
    pugi::xml_document copia;
    Nodo formato;
    if (!separacion) {
        // A field without a separator gets one just before its end run, so the result has
        // somewhere to go.
        separacion = p.insert_child_before("w:r", fin);
        separacion.append_child("w:fldChar").append_attribute("w:fldCharType") = "separate";
    }
    std::vector<Nodo> quitar;
    for (Nodo r = separacion.next_sibling(); r && r != fin; r = r.next_sibling())
        quitar.push_back(r);
    // Formatting comes from the first old result run that has w:rPr, and otherwise from the begin
    // run.
    for (Nodo r : quitar)
        if (!formato && r.child("w:rPr"))
            formato = copia.append_copy(r.child("w:rPr"));
    if (!formato)
        if (Nodo rPr = m_datos.parent().parent().child("w:rPr"))
            formato = copia.append_copy(rPr);
    for (Nodo r : quitar)
        arbol::quitaHijo(p, r);
    // An empty text leaves only the separator, with no result runs.
    if (texto.isEmpty())
        return;
    // Dentro del campo, los saltos de párrafo son saltos de línea.
    QString t = texto;
    // "\r\n" is replaced first so it becomes one break and not two.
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
    // An explicit w:checked takes priority over w:default. With neither present, the value is
    // false.
    if (const Nodo marcada = m_casilla.child("w:checked"))
        return verdadero(marcada);
    return verdadero(m_casilla.child("w:default"));
}

void CasillaVerificacion::setValue(bool marcada)
{
    m_estado->compruebaAbierto();
    Nodo n = m_casilla.child("w:checked");
    // The value is always written explicitly, even when it matches the default.
    if (!n)
        n = m_casilla.append_child("w:checked");
    ponAtributo(n, "w:val", marcada ? QStringLiteral("1") : QStringLiteral("0"));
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
    // Path and name are updated only after guarda returns, so a failed save leaves them as they
    // were.
    m_estado->guarda(absoluta);
    m_estado->ruta = absoluta;
    m_estado->nombre = QFileInfo(absoluta).fileName();
}

void Documento::Save()
{
    m_estado->compruebaAbierto();
    // A document that was never saved has no path, so SaveAs is required first.
    if (m_estado->ruta.isEmpty())
        throw errorProcesador(Err::SinDocumento,
                              QStringLiteral("El documento no tiene nombre: use SaveAs."));
    m_estado->guarda(m_estado->ruta);
}

Marcador Documento::Bookmarks(const QString& nombre) const
{
    m_estado->compruebaAbierto();
    // Names are compared ignoring case, and the first match in document order wins.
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
    // The structure is checked here because marcasCampo climbs from ffData to the begin run.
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
    // The range covers the whole body, from the start of the first paragraph to the end of the
    // last.
    const Nodo ultimo = ultimoParrafo(m_estado->cuerpo());
    return Rango(m_estado, {primerParrafo(m_estado->cuerpo()), 0}, {ultimo, longitudParrafo(ultimo)});
}

Seleccion Documento::Selection() const
{
    m_estado->compruebaAbierto();
    return Seleccion(m_estado);
}

} // namespace plataforma::procesador
