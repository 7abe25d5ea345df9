#include "Motor.h"

#include "plataforma/xml/ArbolXml.h"

#include <cstring>

namespace plataforma::procesador::motor {

namespace {

bool verdadero(Nodo propiedad)
{
    const char* valor = propiedad.attribute("w:val").value();
    return std::strcmp(valor, "0") != 0 && std::strcmp(valor, "false") != 0 && std::strcmp(valor, "off") != 0;
}

Nodo estilo(const pugi::xml_document& estilos, const char* id)
{
    const Nodo raiz = estilos.child("w:styles");
    for (Nodo s = raiz.child("w:style"); s; s = s.next_sibling("w:style")) {
        if (std::strcmp(s.attribute("w:type").value(), "paragraph") != 0)
            continue;
        if (std::strcmp(s.attribute("w:styleId").value(), id) == 0)
            return s;
    }
    return {};
}

Nodo estiloPorDefecto(const pugi::xml_document& estilos)
{
    const Nodo raiz = estilos.child("w:styles");
    for (Nodo s = raiz.child("w:style"); s; s = s.next_sibling("w:style"))
        if (std::strcmp(s.attribute("w:type").value(), "paragraph") == 0
            && (std::strcmp(s.attribute("w:default").value(), "1") == 0
                || std::strcmp(s.attribute("w:default").value(), "true") == 0))
            return s;
    return {};
}

// ¿El párrafo empieza página por sí mismo (salto de página anterior, directo
// o de su estilo, siguiendo los estilos en que se basa)?
bool saltaPaginaAntes(Nodo p, const pugi::xml_document& estilos)
{
    if (const Nodo directo = p.child("w:pPr").child("w:pageBreakBefore"))
        return verdadero(directo);
    const char* id = p.child("w:pPr").child("w:pStyle").attribute("w:val").value();
    Nodo s = *id ? estilo(estilos, id) : estiloPorDefecto(estilos);
    for (int nivel = 0; s && nivel < 32; ++nivel) {
        if (const Nodo propio = s.child("w:pPr").child("w:pageBreakBefore"))
            return verdadero(propio);
        const char* base = s.child("w:basedOn").attribute("w:val").value();
        s = *base ? estilo(estilos, base) : Nodo();
    }
    return false;
}

bool saltoDePagina(Nodo n)
{
    return es(n, "w:br") && std::strcmp(n.attribute("w:type").value(), "page") == 0;
}

// Lo que se ve en el papel: texto que no sea blanco, imágenes, objetos,
// campos. Los marcadores, las propiedades y los blancos no cuentan.
bool seVe(Nodo n)
{
    if (es(n, "w:t"))
        return !QString::fromUtf8(n.text().get()).trimmed().isEmpty();
    return es(n, "w:drawing") || es(n, "w:pict") || es(n, "w:object") || es(n, "w:fldChar") || es(n, "w:sym");
}

// Cómo deja el párrafo la página: 1 si acaba en un salto de página (lo que
// venga detrás empieza hoja), 0 si tiene algo que se ve después del último
// salto, -1 si no tiene nada que se vea ni saltos (un párrafo en blanco).
int dejaLaPagina(Nodo p, Nodo* ultimoSalto)
{
    int estado = -1;
    for (Nodo n = p.first_child(); n; n = arbol::siguiente(n, p)) {
        if (saltoDePagina(n)) {
            estado = 1;
            if (ultimoSalto)
                *ultimoSalto = n;
        } else if (seVe(n)) {
            estado = 0;
        }
    }
    return estado;
}

void quitaSaltoAntes(Nodo p)
{
    Nodo pPr = p.child("w:pPr");
    if (!pPr)
        pPr = p.prepend_child("w:pPr");
    Nodo salto = pPr.child("w:pageBreakBefore");
    if (!salto) {
        // En su sitio dentro de w:pPr: tras el estilo y los "mantener".
        Nodo tras;
        for (const char* antes : {"w:pStyle", "w:keepNext", "w:keepLines"})
            if (const Nodo n = pPr.child(antes))
                tras = n;
        salto = tras ? pPr.insert_child_after("w:pageBreakBefore", tras) : pPr.prepend_child("w:pageBreakBefore");
    }
    salto.remove_attribute("w:val");
    salto.append_attribute("w:val") = "0";
}

// Quita los párrafos, salvo el que lleva la marca de sección.
void quitaParrafos(std::vector<Nodo>& parrafos)
{
    for (Nodo p : parrafos)
        if (!p.child("w:pPr").child("w:sectPr"))
            arbol::quitaHijo(p.parent(), p);
    parrafos.clear();
}

} // namespace

void quitaSaltosSobrantes(Nodo cuerpo, const pugi::xml_document& estilos)
{
    bool hojaNueva = false;          // lo último que se ve acabó en un salto de página
    Nodo ultimoSalto;                // ese salto
    std::vector<Nodo> enBlanco;      // párrafos en blanco desde entonces
    for (Nodo c = cuerpo.first_child(); c; c = c.next_sibling()) {
        if (es(c, "w:p")) {
            Nodo salto;
            const int deja = dejaLaPagina(c, &salto);
            bool empieza = saltaPaginaAntes(c, estilos);
            if (hojaNueva && empieza) {
                // La hoja ya empezó con el salto de antes y desde entonces
                // solo hay blancos: este salto daría una hoja en blanco, y
                // los blancos, renglones vacíos que quitarían sitio a la hoja.
                quitaSaltoAntes(c);
                quitaParrafos(enBlanco);
                empieza = false;
            }
            if (deja < 0) {
                if (empieza) {
                    hojaNueva = true;
                    ultimoSalto = Nodo();
                    enBlanco.clear();
                } else if (hojaNueva) {
                    enBlanco.push_back(c);
                }
                continue;
            }
            hojaNueva = deja > 0;
            ultimoSalto = salto;
            enBlanco.clear();
        } else if (es(c, "w:tbl") || es(c, "w:sdt")) {
            hojaNueva = false;
            enBlanco.clear();
        }
    }
    // Un salto de página detrás del cual ya no se ve nada daría una hoja en
    // blanco al final: se quitan el salto y los blancos que lo siguen (salvo
    // el párrafo que lleva la sección).
    if (hojaNueva && ultimoSalto) {
        const Nodo tramo = ultimoSalto.parent();
        arbol::quitaHijo(tramo, ultimoSalto);
        quitaParrafos(enBlanco);
    }
}

} // namespace plataforma::procesador::motor
