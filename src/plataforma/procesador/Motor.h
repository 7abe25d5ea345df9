#pragma once

#include <QString>
#include <pugixml.hpp>
#include <vector>

// Operaciones sobre el texto de un documento WordprocessingML: párrafos (w:p)
// hechos de tramos (w:r). Una posición es un párrafo y el número de
// caracteres que la preceden en él; cuentan el texto de w:t y, como un
// carácter cada uno, tabuladores, saltos e imágenes. Los códigos de campo y
// las marcas de campo no cuentan.
namespace plataforma::procesador::motor {

using Nodo = pugi::xml_node;

struct Punto {
    Nodo p;
    int pos = 0;
    bool operator==(const Punto& o) const { return p == o.p && pos == o.pos; }
};

// Caracteres que ocupan en el texto los elementos que no son w:t.
inline constexpr char16_t SaltoLinea = u'\v';
inline constexpr char16_t SaltoPagina = u'\f';
inline constexpr char16_t Objeto = u'\x01';

bool es(Nodo n, const char* nombre);

QString textoParrafo(Nodo p);
int unidadesTramo(Nodo r);
// Añade a un tramo el texto (\t y \v como tabulador y salto de línea, sin
// lo que XML no admite) y devuelve los caracteres que ocupa.
int llenaTramo(Nodo r, const QString& texto);
int longitudParrafo(Nodo p);

// Primer hijo del párrafo a partir de la posición, partiendo un tramo si la
// posición cae dentro de él. Nulo si la posición es el final. Con
// dentroDeMarcador, salta los inicios de marcador que hay justo en la
// posición: lo que se escriba ahí queda dentro del marcador.
Nodo corteEn(Nodo p, int pos, bool dentroDeMarcador);

// Propiedades de carácter que tomaría lo escrito en el punto: las del
// carácter anterior, o las de la marca de párrafo al principio.
Nodo formatoEn(const Punto& punto);
// Propiedades del primer tramo con texto a partir del punto, o nulo.
Nodo formatoTrasPunto(const Punto& punto);

// Inserta una copia de un tramo en el punto; devuelve el punto que le sigue.
Punto insertaTramo(const Punto& punto, Nodo tramo);
// Escribe texto sin saltos de párrafo (\t y \v se convierten).
Punto insertaTexto(const Punto& punto, const QString& texto, Nodo formato);
// Parte el párrafo; devuelve el principio del nuevo.
Punto parteParrafo(const Punto& punto);
// Escribe texto con saltos de párrafo (\r\n, \r o \n).
Punto escribe(Punto punto, const QString& texto, Nodo formato);

// Borra el texto entre dos puntos (a antes que b) y devuelve a.
Punto borra(Punto a, Punto b);

// Para imprimir: los saltos de página que solo darían una hoja en blanco.
// Un párrafo que empieza página por sí mismo (salto anterior directo o de su
// estilo) cuando la hoja ya empezó con un salto de página y desde entonces
// solo hay párrafos en blanco pierde su salto, y esos párrafos se quitan: así
// la lista que llena justo su última hoja no deja una hoja en blanco antes
// del apartado siguiente, que empieza arriba de su hoja como siempre. Un
// salto de página tras el que ya no se ve nada hasta el final se quita con
// los párrafos en blanco que lo siguen. Solo mira los párrafos del cuerpo.
void quitaSaltosSobrantes(Nodo cuerpo, const pugi::xml_document& estilos);

// Párrafos de un nodo en orden de documento.
std::vector<Nodo> parrafos(Nodo raiz);
Nodo primerParrafo(Nodo raiz);
Nodo ultimoParrafo(Nodo raiz);
// Párrafo anterior o siguiente en orden de documento dentro del cuerpo.
Nodo parrafoSiguiente(Nodo p);
Nodo parrafoAnterior(Nodo p);
// ¿Está a antes que b en orden de documento?
bool antes(const Punto& a, const Punto& b);

// Atributos como texto.
QString atributo(Nodo n, const char* nombre);
void ponAtributo(Nodo n, const char* nombre, const QString& valor);
void ponAtributo(Nodo n, const char* nombre, long long valor);

// Antecesor más cercano con ese nombre, o nulo.
Nodo antecesor(Nodo n, const char* nombre);

// Hijo con ese nombre; si no existe lo crea en el lugar que le da el esquema
// (el procesador rechaza propiedades fuera de orden).
Nodo hijo(Nodo padre, const char* nombre);
Nodo propiedadesParrafo(Nodo p);
// Las propiedades de la marca de párrafo (w:pPr/w:rPr), creadas si faltan.
Nodo formatoMarcaParrafo(Nodo p);

// Deja en un w:rPr la negrita o el tamaño (en medios puntos).
void ponNegrita(Nodo rPr, bool negrita);
void ponTamano(Nodo rPr, int mediosPuntos);

} // namespace plataforma::procesador::motor
