#include "DocumentoXml.h"

#include "plataforma/nucleo/ErrorPrograma.h"

#include <QFile>
#include <QSaveFile>
#include <pugixml.hpp>
#include <sstream>

namespace plataforma {

struct NodoXml::Ref {
    pugi::xpath_node nodo;
};

namespace {

std::string utf8(const QString& texto)
{
    return texto.toStdString();
}

QString desdeUtf8(const char* texto)
{
    return QString::fromUtf8(texto);
}

void juntaTexto(const pugi::xml_node& nodo, QString& destino)
{
    for (const pugi::xml_node& hijo : nodo.children()) {
        if (hijo.type() == pugi::node_pcdata || hijo.type() == pugi::node_cdata)
            destino += desdeUtf8(hijo.value());
        else if (hijo.type() == pugi::node_element)
            juntaTexto(hijo, destino);
    }
}

pugi::xml_encoding codificacionDeclarada(const pugi::xml_document& doc)
{
    for (const pugi::xml_node& hijo : doc.children()) {
        if (hijo.type() != pugi::node_declaration)
            continue;
        const QString cod = desdeUtf8(hijo.attribute("encoding").value()).toLower();
        if (cod == QLatin1String("iso-8859-1") || cod == QLatin1String("latin1"))
            return pugi::encoding_latin1;
    }
    return pugi::encoding_utf8;
}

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
    QString texto;
    juntaTexto(nodo, texto);
    return texto;
}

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
    while (nodo.first_child())
        nodo.remove_child(nodo.first_child());
    if (!texto.isEmpty())
        nodo.append_child(pugi::node_pcdata).set_value(utf8(texto).c_str());
}

QString NodoXml::getAttribute(const QString& nombre) const
{
    requiereNodo();
    return desdeUtf8(m_ref->nodo.node().attribute(utf8(nombre).c_str()).value());
}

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

NodoXml NodoXml::appendChild(const QString& nombreElemento) const
{
    requiereNodo();
    NodoXml hijo;
    hijo.m_doc = m_doc;
    hijo.m_ref = std::make_shared<Ref>(
        Ref{pugi::xpath_node(m_ref->nodo.node().append_child(utf8(nombreElemento).c_str()))});
    return hijo;
}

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
    if (!m_ref->nodo.node().remove_child(hijo.m_ref->nodo.node()))
        throw ErrorPrograma(NumError::ArgumentoNoValido,
                            QStringLiteral("El nodo que se quiere quitar no es hijo de este nodo."));
}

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

NodoXml NodoXml::selectSingleNode(const QString& texto) const
{
    return selectNodes(texto).item(0);
}

QString NodoXml::xml() const
{
    requiereNodo();
    std::ostringstream salida;
    m_ref->nodo.node().print(salida, "", pugi::format_raw);
    return QString::fromStdString(salida.str());
}

NodoXml ListaNodos::item(int i) const
{
    if (i < 0 || i >= length())
        return {};
    return m_nodos[static_cast<size_t>(i)];
}

// ---- DocumentoXml ----------------------------------------------------------

DocumentoXml::DocumentoXml()
    : m_doc(std::make_shared<pugi::xml_document>())
{
}

NodoXml DocumentoXml::raiz() const
{
    NodoXml nodo;
    nodo.m_doc = m_doc;
    nodo.m_ref = std::make_shared<NodoXml::Ref>(NodoXml::Ref{pugi::xpath_node(*m_doc)});
    return nodo;
}

bool DocumentoXml::load(const QString& ruta)
{
    // Documento nuevo: los nodos de la carga anterior siguen con el suyo.
    m_doc = std::make_shared<pugi::xml_document>();
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly))
        return false;
    const QByteArray contenido = fichero.readAll();
    const pugi::xml_parse_result resultado
        = m_doc->load_buffer(contenido.constData(), static_cast<size_t>(contenido.size()),
                          pugi::parse_default | pugi::parse_declaration);
    if (!resultado || !m_doc->document_element()) {
        m_doc->reset();
        return false;
    }
    return true;
}

bool DocumentoXml::loadXML(const QString& texto)
{
    m_doc = std::make_shared<pugi::xml_document>();
    const QByteArray contenido = texto.toUtf8();
    const pugi::xml_parse_result resultado = m_doc->load_buffer(
        contenido.constData(), static_cast<size_t>(contenido.size()), pugi::parse_default | pugi::parse_declaration,
        pugi::encoding_utf8);
    if (!resultado || !m_doc->document_element()) {
        m_doc->reset();
        return false;
    }
    return true;
}

void DocumentoXml::save(const QString& ruta) const
{
    std::ostringstream salida;
    m_doc->save(salida, "\t", pugi::format_default, codificacionDeclarada(*m_doc));
    const std::string bytes = salida.str();
    QSaveFile fichero(ruta);
    if (!fichero.open(QIODevice::WriteOnly)
        || fichero.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())
        || !fichero.commit()) {
        throw ErrorPrograma(NumError::PermisoDenegado,
                            QStringLiteral("No se ha podido escribir %1: %2").arg(ruta, fichero.errorString()));
    }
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

QString DocumentoXml::xml() const
{
    std::ostringstream salida;
    m_doc->save(salida, "\t", pugi::format_default, pugi::encoding_utf8);
    return QString::fromStdString(salida.str());
}

bool DocumentoXml::vacio() const
{
    return !m_doc->first_child();
}

} // namespace plataforma
