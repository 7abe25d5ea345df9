#pragma once

// Recorridos de un árbol de pugixml sin recursión: un documento hecho a mano
// con cientos de miles de elementos anidados no debe agotar la pila. Los usan
// el DOM y el procesador de textos.

#include <pugixml.hpp>

#include <string>

namespace plataforma::arbol {

// Siguiente nodo en orden de documento dentro del subárbol de `raiz`, o nulo
// al acabarlo. Con `entrar` en false se salta a los hijos de `n`.
inline pugi::xml_node siguiente(pugi::xml_node n, pugi::xml_node raiz, bool entrar = true)
{
    if (entrar)
        if (pugi::xml_node hijo = n.first_child())
            return hijo;
    while (n && n != raiz) {
        if (pugi::xml_node hermano = n.next_sibling())
            return hermano;
        n = n.parent();
    }
    return {};
}

// Último nodo, en orden de documento, del subárbol de `n` (él mismo si no
// tiene hijos).
inline pugi::xml_node ultimoDescendiente(pugi::xml_node n)
{
    while (pugi::xml_node ultimo = n.last_child())
        n = ultimo;
    return n;
}

// Nodo anterior en orden de documento dentro del subárbol de `raiz`, o nulo.
inline pugi::xml_node anterior(pugi::xml_node n, pugi::xml_node raiz)
{
    if (!n || n == raiz)
        return {};
    if (pugi::xml_node hermano = n.previous_sibling())
        return ultimoDescendiente(hermano);
    pugi::xml_node padre = n.parent();
    return padre == raiz ? pugi::xml_node() : padre;
}

// Texto y secciones CDATA de los descendientes, en orden de documento.
inline std::string textoDe(pugi::xml_node raiz)
{
    std::string texto;
    for (pugi::xml_node n = raiz.first_child(); n; n = siguiente(n, raiz)) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            texto += n.value();
    }
    return texto;
}

// Quita `hijo` de `padre`. pugixml destruye un nodo llamándose a sí mismo por
// cada nivel; aquí se vacía antes el subárbol desde las hojas, de modo que
// cada nodo que se quita ya no tiene hijos.
inline bool quitaHijo(pugi::xml_node padre, pugi::xml_node hijo)
{
    if (!hijo || hijo.parent() != padre)
        return false;
    pugi::xml_node n = hijo;
    while (n != hijo || n.first_child()) {
        if (pugi::xml_node ultimo = n.last_child()) {
            n = ultimo;
            continue;
        }
        pugi::xml_node arriba = n.parent();
        arriba.remove_child(n);
        n = arriba;
    }
    return padre.remove_child(hijo);
}

// Quita todos los hijos de `nodo`.
inline void vacia(pugi::xml_node nodo)
{
    while (pugi::xml_node hijo = nodo.first_child())
        quitaHijo(nodo, hijo);
}

} // namespace plataforma::arbol
