/*
 * Wraps a pugixml document so that nodes, queries, loading and saving work with QString and raise
 * ErrorPrograma on misuse. NodoXml and ListaNodos hold a shared pointer to the document together
 * with a Ref, so a node keeps its tree alive after the DocumentoXml is reloaded or destroyed.
 * Loading picks the encoding and notes any byte order mark; save reuses both. Before anything
 * reaches the disk, save corrects the declaration, encodes the text, reads the bytes back and
 * compares the result with the intended tree. Only then does it hand the bytes to EscribeFichero.
 */
#include "DocumentoXml.h"

#include "ArbolXml.h"
#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/nucleo/EscribeFichero.h"

#include <QFile>
#include <QRegularExpression>
#include <pugixml.hpp>
#include <sstream>

namespace plataforma {

// An xpath_node holds either a tree node or an attribute. Every NodoXml method checks attribute()
// first, so attributes found by a query behave as nodes with a name and a text.
struct NodoXml::Ref {
    pugi::xpath_node nodo;
};

namespace {

// Sin sangrado ni saltos de línea añadidos; el texto que solo tiene blancos se
// descarta al leer, como siempre.
constexpr unsigned kOpcionesLectura = pugi::parse_default | pugi::parse_declaration;
// Writing uses kFormato. Reading keeps the declaration node (parse_declaration), and that node is
// what declaracion finds and what ajustaDeclaracion corrects before a save.
constexpr unsigned kFormato = pugi::format_raw;

std::string utf8(const QString& texto)
{
    // QString::toStdString yields UTF-8, which matches the encoding passed to pugixml everywhere
    // else in this file.
    return texto.toStdString();
}

QString desdeUtf8(const char* texto)
{
    return QString::fromUtf8(texto);
}

QString desdeUtf8(const std::string& texto)
{
    return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

// The name is trimmed and lowercased before the lookup, so " ISO-8859-1 " matches, while
// "iso8859-1" or "cp1252" do not.
bool esLatin1(const QString& nombre)
{
    static const QStringList nombres{QStringLiteral("iso-8859-1"), QStringLiteral("latin1"),
                                     QStringLiteral("iso_8859-1"), QStringLiteral("latin-1")};
    return nombres.contains(nombre.trimmed().toLower());
}

// Only top-level children are scanned. Without a declaration the result is a null node, and asking
// it for an attribute gives an empty value.
pugi::xml_node declaracion(const pugi::xml_document& doc)
{
    for (pugi::xml_node hijo = doc.first_child(); hijo; hijo = hijo.next_sibling())
        if (hijo.type() == pugi::node_declaration)
            return hijo;
    return {};
}

// Any name that is not a Latin-1 alias, including an absent one or "UTF-16", gives UTF-8.
pugi::xml_encoding codificacionDeclarada(const pugi::xml_document& doc)
{
    const QString cod = desdeUtf8(declaracion(doc).attribute("encoding").value());
    return esLatin1(cod) ? pugi::encoding_latin1 : pugi::encoding_utf8;
}

// La codificación que declara el principio de unos bytes de 8 bits.
QString codificacionDelTexto(const QByteArray& bytes)
{
    // The declaration must begin at byte 0 and fall within the first 256 bytes. Decoding those
    // bytes as Latin-1 never fails, whatever they hold.
    static const QRegularExpression patron(QStringLiteral(R"(^<\?xml[^>]*encoding\s*=\s*["']([^"']*)["'])"));
    const auto encontrado = patron.match(QString::fromLatin1(bytes.left(256)));
    return encontrado.hasMatch() ? encontrado.captured(1) : QString();
}

// Nombre de la codificación para la declaración de lo que se escribe.
const char* nombreCodificacion(pugi::xml_encoding codificacion)
{
    switch (codificacion) {
    case pugi::encoding_latin1: return "ISO-8859-1";
    case pugi::encoding_utf16_le:
    case pugi::encoding_utf16_be:
    case pugi::encoding_utf16: return "UTF-16";
    case pugi::encoding_utf32_le:
    case pugi::encoding_utf32_be:
    case pugi::encoding_utf32: return "UTF-32";
    default: return "UTF-8";
    }
}

// Lo que dice la declaración ha de ser lo que se escribe: si nombra otra
// codificación se corrige (si ya la nombra, se deja como se escribió). Sin
// declaración, un documento que no es UTF-8 recibe una.
void ajustaDeclaracion(pugi::xml_document& doc, pugi::xml_encoding codificacion)
{
    // For example, a UTF-16 document declaring "UTF-8" is rewritten to "UTF-16", while a Latin-1
    // document declaring "latin1" keeps that spelling because esLatin1 accepts it.
    const char* nombre = nombreCodificacion(codificacion);
    pugi::xml_node decl = declaracion(doc);
    if (!decl) {
        if (codificacion == pugi::encoding_utf8)
            return;
        decl = doc.prepend_child(pugi::node_declaration);
        decl.append_attribute("version").set_value("1.0");
        decl.append_attribute("encoding").set_value(nombre);
        return;
    }
    pugi::xml_attribute atributo = decl.attribute("encoding");
    const QString declarada = desdeUtf8(atributo.value());
    // For UTF-8 the spelling "utf8" is also accepted as matching. Every other encoding must match
    // the canonical name, ignoring case.
    const bool coincide = codificacion == pugi::encoding_latin1
        ? esLatin1(declarada)
        : declarada.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0
            || (codificacion == pugi::encoding_utf8 && declarada.compare(QLatin1String("utf8"), Qt::CaseInsensitive) == 0);
    if (coincide)
        return;
    // The declaration exists but has no encoding attribute; one is added only when the document is
    // not UTF-8.
    if (!atributo) {
        if (codificacion == pugi::encoding_utf8)
            return; // sin nombre, una declaración ya dice UTF-8
        atributo = decl.append_attribute("encoding");
    }
    atributo.set_value(nombre);
}

std::string serializa(const pugi::xml_document& doc)
{
    std::ostringstream salida;
    // This always produces UTF-8 with no indentation, whatever the document's encoding; save
    // converts the result afterwards.
    doc.save(salida, "", kFormato, pugi::encoding_utf8);
    return salida.str();
}

// ISO-8859-1 con referencias de carácter para lo que no cabe en ella. Dentro
// de un nombre la referencia no vale: la comprobación de después lo rechaza.
QByteArray aLatin1(const std::string& texto)
{
    // Works on UTF-16 units. "é" (0xE9) becomes one byte, "€" becomes "&#8364;", and a surrogate
    // pair for U+1F600 becomes a single "&#128512;". A lone surrogate is written as its own
    // number.
    const QString unicode = desdeUtf8(texto);
    QByteArray bytes;
    bytes.reserve(unicode.size());
    for (qsizetype i = 0; i < unicode.size(); ++i) {
        const QChar c = unicode[i];
        if (c.unicode() <= 0xFF) {
            bytes += static_cast<char>(c.unicode());
        } else if (c.isHighSurrogate() && i + 1 < unicode.size() && unicode[i + 1].isLowSurrogate()) {
            bytes += "&#" + QByteArray::number(QChar::surrogateToUcs4(c, unicode[i + 1])) + ';';
            ++i;
        } else {
            bytes += "&#" + QByteArray::number(c.unicode()) + ';';
        }
    }
    return bytes;
}

// El árbol tal como lo dejaría una lectura: lo que se compara para saber si
// un fichero se lee igual que el documento que se quiso escribir.
std::string comoSeLee(const QByteArray& bytes, pugi::xml_encoding codificacion)
{
    // Gives an empty string when the bytes do not parse or have no root element, the same rule
    // that cargaBytes applies.
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kOpcionesLectura, codificacion)
        || !doc.document_element())
        return {};
    return serializa(doc);
}

// A malformed expression surfaces as ArgumentoNoValido carrying pugixml's message, rather than as
// a pugi exception.
pugi::xpath_node_set consulta(const pugi::xml_node& contexto, const QString& texto)
{
    try {
        return contexto.select_nodes(utf8(texto).c_str());
    } catch (const pugi::xpath_exception& error) {
        throw ErrorPrograma(NumError::ArgumentoNoValido,
                            QStringLiteral("Consulta XML no válida: %1").arg(desdeUtf8(error.what())));
    }
}

} // namespace

// ---- NodoXml ---------------------------------------------------------------

bool NodoXml::isNull() const
{
    // A node is null when it was default-constructed, when otro received a null node, or when the
    // wrapped pugi node or attribute is empty.
    return !m_ref || !m_ref->nodo;
}

void NodoXml::requiereNodo() const
{
    if (isNull())
        throw ErrorPrograma(NumError::ObjetoNoEstablecido);
}

QString NodoXml::nodeName() const
{
    requiereNodo();
    // For an attribute this is the attribute's own name. Text nodes have an empty pugi name.
    if (const auto atributo = m_ref->nodo.attribute())
        return desdeUtf8(atributo.name());
    return desdeUtf8(m_ref->nodo.node().name());
}

QString NodoXml::text() const
{
    requiereNodo();
    if (const auto atributo = m_ref->nodo.attribute())
        return desdeUtf8(atributo.value());
    const pugi::xml_node nodo = m_ref->nodo.node();
    if (nodo.type() == pugi::node_pcdata || nodo.type() == pugi::node_cdata)
        return desdeUtf8(nodo.value());
    return desdeUtf8(arbol::textoDe(nodo));
}

// On an element, all existing children are removed by arbol::vacia and at most one text child is
// added. For example, <a><b/>x</a> with "y" becomes <a>y</a>, and with "" it becomes <a/>.
void NodoXml::setText(const QString& texto) const
{
    requiereNodo();
    if (auto atributo = m_ref->nodo.attribute()) {
        atributo.set_value(utf8(texto).c_str());
        return;
    }
    pugi::xml_node nodo = m_ref->nodo.node();
    if (nodo.type() == pugi::node_pcdata || nodo.type() == pugi::node_cdata) {
        nodo.set_value(utf8(texto).c_str());
        return;
    }
    arbol::vacia(nodo);
    if (!texto.isEmpty())
        nodo.append_child(pugi::node_pcdata).set_value(utf8(texto).c_str());
}

// A missing attribute and an empty one both give an empty string.
QString NodoXml::getAttribute(const QString& nombre) const
{
    requiereNodo();
    return desdeUtf8(m_ref->nodo.node().attribute(utf8(nombre).c_str()).value());
}

// An existing attribute is overwritten rather than appended again, so a name never appears twice
// on the element.
void NodoXml::setAttribute(const QString& nombre, const QString& valor) const
{
    requiereNodo();
    pugi::xml_node nodo = m_ref->nodo.node();
    const std::string n = utf8(nombre);
    pugi::xml_attribute atributo = nodo.attribute(n.c_str());
    if (!atributo)
        atributo = nodo.append_attribute(n.c_str());
    atributo.set_value(utf8(valor).c_str());
}

// The new element inherits m_doc. If pugixml refuses the child (for example, under an attribute),
// the returned node is null according to isNull.
NodoXml NodoXml::appendChild(const QString& nombreElemento) const
{
    requiereNodo();
    NodoXml hijo;
    hijo.m_doc = m_doc;
    hijo.m_ref = std::make_shared<Ref>(
        Ref{pugi::xpath_node(m_ref->nodo.node().append_child(utf8(nombreElemento).c_str()))});
    return hijo;
}

// append_copy makes a deep copy, so the source node and its document stay unchanged. The copy
// belongs to this node's document.
NodoXml NodoXml::appendChild(const NodoXml& nodo) const
{
    requiereNodo();
    nodo.requiereNodo();
    NodoXml hijo;
    hijo.m_doc = m_doc;
    hijo.m_ref = std::make_shared<Ref>(
        Ref{pugi::xpath_node(m_ref->nodo.node().append_copy(nodo.m_ref->nodo.node()))});
    return hijo;
}

void NodoXml::removeChild(const NodoXml& hijo) const
{
    requiereNodo();
    hijo.requiereNodo();
    if (!arbol::quitaHijo(m_ref->nodo.node(), hijo.m_ref->nodo.node()))
        throw ErrorPrograma(NumError::ArgumentoNoValido,
                            QStringLiteral("El nodo que se quiere quitar no es hijo de este nodo."));
}

// A null pugi node yields a default NodoXml with no document reference, which is what ends
// firstChildElement/nextSiblingElement loops.
NodoXml NodoXml::otro(const pugi::xml_node& nodo) const
{
    NodoXml n;
    if (nodo) {
        n.m_doc = m_doc;
        n.m_ref = std::make_shared<Ref>(Ref{pugi::xpath_node(nodo)});
    }
    return n;
}

namespace {

// An empty name matches any element. Text, comment and processing-instruction nodes never match.
bool esElemento(const pugi::xml_node& n, const std::string& nombre)
{
    return n.type() == pugi::node_element && (nombre.empty() || nombre == n.name());
}

} // namespace

NodoXml NodoXml::firstChildElement(const QString& nombre) const
{
    requiereNodo();
    const std::string n = utf8(nombre);
    pugi::xml_node hijo = m_ref->nodo.node().first_child();
    while (hijo && !esElemento(hijo, n))
        hijo = hijo.next_sibling();
    return otro(hijo);
}

NodoXml NodoXml::nextSiblingElement(const QString& nombre) const
{
    requiereNodo();
    const std::string n = utf8(nombre);
    pugi::xml_node hermano = m_ref->nodo.node().next_sibling();
    while (hermano && !esElemento(hermano, n))
        hermano = hermano.next_sibling();
    return otro(hermano);
}

// Each hit gets its own Ref but shares this node's document pointer, so the list outlives a reload
// of the DocumentoXml.
ListaNodos NodoXml::selectNodes(const QString& texto) const
{
    requiereNodo();
    ListaNodos lista;
    for (const pugi::xpath_node& encontrado : consulta(m_ref->nodo.node(), texto)) {
        NodoXml nodo;
        nodo.m_doc = m_doc;
        nodo.m_ref = std::make_shared<Ref>(Ref{encontrado});
        lista.m_nodos.push_back(std::move(nodo));
    }
    return lista;
}

// No match gives item(0) of an empty list, that is, a null node. The call itself never fails for
// that reason; reading the null node's text does.
NodoXml NodoXml::selectSingleNode(const QString& texto) const
{
    return selectNodes(texto).item(0);
}

QString NodoXml::xml() const
{
    requiereNodo();
    std::ostringstream salida;
    m_ref->nodo.node().print(salida, "", kFormato);
    return QString::fromStdString(salida.str());
}

// Indices outside 0..length()-1, including negative ones, give a null node instead of throwing.
NodoXml ListaNodos::item(int i) const
{
    if (i < 0 || i >= length())
        return {};
    return m_nodos[static_cast<size_t>(i)];
}

// ---- DocumentoXml ----------------------------------------------------------

DocumentoXml::DocumentoXml()
    : m_doc(std::make_shared<pugi::xml_document>())
    , m_codificacion(pugi::encoding_utf8)
{
}

// The document node itself, so DocumentoXml queries such as "//X" or "/Raiz" run from the top of
// the tree.
NodoXml DocumentoXml::raiz() const
{
    NodoXml nodo;
    nodo.m_doc = m_doc;
    nodo.m_ref = std::make_shared<NodoXml::Ref>(NodoXml::Ref{pugi::xpath_node(*m_doc)});
    return nodo;
}

// Reset first: a failed load leaves an empty UTF-8 document, and nodes from the previous load keep
// their own tree.
bool DocumentoXml::cargaBytes(const QByteArray& contenido)
{
    // Documento nuevo: los nodos de la carga anterior siguen con el suyo.
    m_doc = std::make_shared<pugi::xml_document>();
    m_codificacion = pugi::encoding_utf8;
    m_marcaBytes = false;

    static const QByteArray marcaUtf8("\xEF\xBB\xBF");
    QByteArray bytes = contenido;
    pugi::xml_encoding codificacion = pugi::encoding_auto;
    // A UTF-8 BOM followed by bytes that are not valid UTF-8, under a declaration naming Latin-1,
    // is treated as Latin-1 without the mark. In every other case encoding_auto lets pugixml
    // decide from the BOM or the declaration.
    if (bytes.startsWith(marcaUtf8) && !QByteArrayView(bytes).sliced(3).isValidUtf8()
        && esLatin1(codificacionDelTexto(bytes.mid(3)))) {
        // La marca sobra: lo que sigue es ISO-8859-1, como dice la declaración.
        bytes.remove(0, 3);
        codificacion = pugi::encoding_latin1;
    }
    const pugi::xml_parse_result resultado = m_doc->load_buffer(
        bytes.constData(), static_cast<size_t>(bytes.size()), kOpcionesLectura, codificacion);
    if (!resultado || !m_doc->document_element()) {
        m_doc->reset();
        return false;
    }
    // pugixml reports the encoding it detected or was given. That value is what save will write.
    m_codificacion = resultado.encoding;
    // A mark is remembered only when pugixml detected the encoding itself, and only for the UTF-8
    // and UTF-16 marks checked here. After the Latin-1 case it stays false.
    m_marcaBytes = codificacion == pugi::encoding_auto
        && (bytes.startsWith(marcaUtf8) || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"));
    return true;
}

bool DocumentoXml::load(const QString& ruta)
{
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly)) {
        // The empty buffer cannot parse, so an unreadable file also leaves the document empty.
        cargaBytes({});
        return false;
    }
    return cargaBytes(fichero.readAll());
}

bool DocumentoXml::loadXML(const QString& texto)
{
    m_doc = std::make_shared<pugi::xml_document>();
    m_marcaBytes = false;
    m_codificacion = pugi::encoding_utf8;
    // The QString is always parsed as UTF-8. Only the encoding for later saves comes from the
    // declaration, and it can be Latin-1 or UTF-8 only.
    const QByteArray contenido = texto.toUtf8();
    const pugi::xml_parse_result resultado = m_doc->load_buffer(
        contenido.constData(), static_cast<size_t>(contenido.size()), kOpcionesLectura, pugi::encoding_utf8);
    if (!resultado || !m_doc->document_element()) {
        m_doc->reset();
        return false;
    }
    m_codificacion = codificacionDeclarada(*m_doc);
    return true;
}

// The declaration is corrected in the shared tree, so xml() and the document's nodes see the
// change after a save, even though the method is const.
void DocumentoXml::save(const QString& ruta) const
{
    const auto codificacion = static_cast<pugi::xml_encoding>(m_codificacion);
    ajustaDeclaracion(*m_doc, codificacion);
    const std::string texto = serializa(*m_doc);

    QByteArray bytes;
    if (codificacion == pugi::encoding_latin1) {
        // aLatin1 is used so that characters outside ISO-8859-1 become character references.
        bytes = aLatin1(texto);
    } else if (codificacion == pugi::encoding_utf8) {
        // A UTF-8 BOM is written back only if the loaded file had one. New documents and loadXML
        // never get one.
        if (m_marcaBytes)
            bytes = "\xEF\xBB\xBF";
        bytes += QByteArray(texto.data(), static_cast<qsizetype>(texto.size()));
    } else {
        std::ostringstream salida;
        // UTF-16 and UTF-32 go through pugixml's own encoder, with format_write_bom added only
        // when the source had a mark.
        m_doc->save(salida, "", kFormato | (m_marcaBytes ? pugi::format_write_bom : 0u), codificacion);
        const std::string s = salida.str();
        bytes = QByteArray(s.data(), static_cast<qsizetype>(s.size()));
    }

    // Nunca un fichero que después no se lea igual.
    DocumentoXml leido;
    const QByteArray textoUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
    // The written bytes must load in the same encoding and give the same tree as the UTF-8 text
    // reread. Comparing against comoSeLee rather than the raw text cancels out what any read
    // drops, such as whitespace-only text.
    if (!leido.cargaBytes(bytes) || leido.m_codificacion != m_codificacion
        || serializa(*leido.m_doc) != comoSeLee(textoUtf8, pugi::encoding_utf8)) {
        throw ErrorPrograma(NumError::ArgumentoNoValido,
                            QStringLiteral("%1: el documento no se puede escribir en %2 de forma que se lea igual")
                                .arg(ruta, QLatin1String(nombreCodificacion(codificacion))));
    }
    // Reached only after the round-trip check, so a rejected document leaves the target file
    // untouched.
    EscribeFichero(ruta, bytes);
}

DocumentoXml DocumentoXml::copia() const
{
    DocumentoXml otro;
    // reset(const xml_document&) copies the whole tree into the new document, so nodes taken from
    // the original never see later changes to the copy.
    otro.m_doc->reset(*m_doc);
    otro.m_codificacion = m_codificacion;
    otro.m_marcaBytes = m_marcaBytes;
    return otro;
}

NodoXml DocumentoXml::documentElement() const
{
    const pugi::xml_node elemento = m_doc->document_element();
    if (!elemento)
        return {};
    NodoXml nodo;
    nodo.m_doc = m_doc;
    nodo.m_ref = std::make_shared<NodoXml::Ref>(NodoXml::Ref{pugi::xpath_node(elemento)});
    return nodo;
}

ListaNodos DocumentoXml::selectNodes(const QString& texto) const
{
    return raiz().selectNodes(texto);
}

NodoXml DocumentoXml::selectSingleNode(const QString& texto) const
{
    return raiz().selectSingleNode(texto);
}

NodoXml DocumentoXml::appendChild(const QString& nombreElemento)
{
    return raiz().appendChild(nombreElemento);
}

// Always UTF-8 text, with the declaration as it currently stands, even for a Latin-1 or UTF-16
// document.
QString DocumentoXml::xml() const
{
    return desdeUtf8(serializa(*m_doc));
}

bool DocumentoXml::vacio() const
{
    // True only when the document has no children at all. A document holding just a declaration or
    // a comment is not empty.
    return !m_doc->first_child();
}

} // namespace plataforma
