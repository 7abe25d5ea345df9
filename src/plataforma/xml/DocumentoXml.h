#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace pugi {
class xml_document;
class xml_node;
}

namespace plataforma {

class ListaNodos;

// Nodo de un documento XML (elemento, atributo o texto). Mantiene vivo el
// documento al que pertenece. Un nodo que una consulta no encontró es nulo:
// leer o escribir su texto es el error 91.
class NodoXml {
public:
    NodoXml() = default;

    bool isNull() const;
    QString nodeName() const;

    // Texto del nodo y de todos sus descendientes, en orden de documento.
    QString text() const;
    // Sustituye el contenido del nodo por el texto.
    void setText(const QString& texto) const;

    QString getAttribute(const QString& nombre) const;
    void setAttribute(const QString& nombre, const QString& valor) const;

    // Añade como último hijo un elemento nuevo y lo devuelve.
    NodoXml appendChild(const QString& nombreElemento) const;
    // Añade como último hijo una copia de otro nodo (de este u otro documento).
    NodoXml appendChild(const NodoXml& nodo) const;
    void removeChild(const NodoXml& hijo) const;

    // Recorrido de los hijos elemento en orden de documento, sin consultas:
    // el primero y el siguiente hermano, solo los de ese nombre si se da uno.
    // Al acabar dan un nodo nulo.
    NodoXml firstChildElement(const QString& nombre = {}) const;
    NodoXml nextSiblingElement(const QString& nombre = {}) const;

    // Consultas XPath 1.0 relativas a este nodo (las posiciones cuentan desde 1).
    ListaNodos selectNodes(const QString& consulta) const;
    NodoXml selectSingleNode(const QString& consulta) const;

    // Texto XML del nodo.
    QString xml() const;

private:
    friend class DocumentoXml;
    friend class ListaNodos;
    struct Ref;
    std::shared_ptr<pugi::xml_document> m_doc;
    std::shared_ptr<Ref> m_ref;

    void requiereNodo() const;
    NodoXml otro(const pugi::xml_node& nodo) const;
};

class ListaNodos {
public:
    int length() const { return static_cast<int>(m_nodos.size()); }
    // Posición desde 0; fuera de la lista da un nodo nulo.
    NodoXml item(int i) const;

private:
    friend class NodoXml;
    std::vector<NodoXml> m_nodos;
};

// Documento XML en memoria. Una carga que falla deja el documento vacío.
//
// Cada documento tiene una codificación, la misma para leer y para escribir:
// la del fichero cargado (la marca de orden de bytes manda sobre la
// declaración, salvo que lo que sigue a la marca no sea UTF-8 y la
// declaración diga ISO-8859-1), la declarada en el texto de loadXML, o UTF-8
// en un documento nuevo. save escribe en ella, con la declaración corregida
// para que diga lo mismo.
class DocumentoXml {
public:
    DocumentoXml();

    bool load(const QString& ruta);
    bool loadXML(const QString& texto);
    // Escribe el documento tal como está, sin sangrado, en su codificación.
    // Lo que no cabe en ISO-8859-1 va como referencia de carácter. Antes de
    // escribir se comprueba que lo escrito se lee igual; si no (un nombre de
    // elemento que no cabe en la codificación) es el error 5 y no se escribe
    // nada. La escritura es la de EscribeFichero: si falla, el fichero
    // anterior queda entero y se lanza el error del sistema.
    void save(const QString& ruta) const;

    // Copia independiente del documento, con su codificación.
    DocumentoXml copia() const;

    NodoXml documentElement() const;
    ListaNodos selectNodes(const QString& consulta) const;
    NodoXml selectSingleNode(const QString& consulta) const;
    // Crea el elemento raíz (o un hijo del documento) y lo devuelve.
    NodoXml appendChild(const QString& nombreElemento);

    QString xml() const;
    bool vacio() const;

private:
    std::shared_ptr<pugi::xml_document> m_doc;
    // pugi::xml_encoding con la que se leyó y se escribirá.
    int m_codificacion;
    bool m_marcaBytes = false;
    NodoXml raiz() const;
    bool cargaBytes(const QByteArray& bytes);
};

} // namespace plataforma
