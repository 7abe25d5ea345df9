#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace pugi {
class xml_document;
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
class DocumentoXml {
public:
    DocumentoXml();

    bool load(const QString& ruta);
    bool loadXML(const QString& texto);
    // Escribe a un temporario y lo renombra: nunca deja medio fichero.
    // Respeta la codificación que declara el documento (ISO-8859-1 o UTF-8).
    void save(const QString& ruta) const;

    NodoXml documentElement() const;
    ListaNodos selectNodes(const QString& consulta) const;
    NodoXml selectSingleNode(const QString& consulta) const;
    // Crea el elemento raíz (o un hijo del documento) y lo devuelve.
    NodoXml appendChild(const QString& nombreElemento);

    QString xml() const;
    bool vacio() const;

private:
    std::shared_ptr<pugi::xml_document> m_doc;
    NodoXml raiz() const;
};

} // namespace plataforma
