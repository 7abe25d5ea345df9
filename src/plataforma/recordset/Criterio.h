#pragma once

// Interno del motor: criterios de Filter y Find.
//
// Gramática (las palabras clave, en cualquier caja):
//   expresión   := término { OR término }
//   término     := factor { AND factor }
//   factor      := "(" expresión ")" | comparación   (hasta 64 paréntesis anidados)
//   comparación := campo operador valor
//   operador    := = | <> | < | > | <= | >= | LIKE
//   valor       := 'texto' (una comilla doblada dentro) | palabra sin comillas
// El campo se nombra sin distinguir mayúsculas, o entre corchetes.
//
// Reglas de comparación (las que necesitan los llamadores):
// - Null no cumple ninguna comparación, tampoco <>.
// - Campo de texto: = y <> comparan sin distinguir mayúsculas ni blancos
//   finales, así 'CodArea='12 '' encuentra "12". < > <= >= siguen el orden
//   alfabético español de Sort. Un valor sin comillas se compara como el texto
//   que está escrito: Codinstitucion=01 encuentra "01", no "1".
// - Campo entero: el valor, con o sin comillas, se lee como número (coma o
//   punto decimal): IdSolicitud='3' e IdSolicitud=3 encuentran el 3. Un valor
//   que no es número es el error 13. La comparación es exacta en todo el rango
//   de 64 bits, y un número que se sale de él queda por encima o por debajo de
//   todos los enteros.
// - LIKE: % o * valen por cualquier serie de caracteres, _ o ? por uno; sin
//   distinguir mayúsculas ni blancos finales; un campo entero se compara por su
//   texto decimal.

#include "DatosRecordset.h"

#include <QRegularExpression>
#include <memory>
#include <optional>
#include <vector>

namespace plataforma::detalle {

enum class Operador { Igual, Distinto, Menor, Mayor, MenorIgual, MayorIgual, Como };

struct Nodo {
    enum class Tipo { Comparacion, Y, O };
    Tipo tipo = Tipo::Comparacion;
    std::vector<std::unique_ptr<Nodo>> hijos;

    // Comparación
    int campo = -1;
    Operador op = Operador::Igual;
    QString texto;             // valor tal como se escribió, sin comillas
    QString clave;             // claveTexto(texto), para = y <> en texto
    NumeroExacto numero;       // campo entero: el valor como número
    QRegularExpression patron; // LIKE
};

// Analiza un criterio contra los campos de unos datos. Errores: 3001 si no se
// entiende, 3265 si nombra un campo que no existe, 13 si compara un campo
// entero con algo que no es un número.
std::unique_ptr<Nodo> analizaCriterio(const QString& texto, const Datos& datos);

bool cumple(const Nodo& nodo, const Datos& datos, int fila);

// Filas guardadas que pueden cumplir el criterio, de menor a mayor, sacadas
// de los índices de igualdad; nullopt si hay que mirar todas. exactas indica
// que todas las devueltas (no borradas) lo cumplen sin volver a comprobarlo.
std::optional<std::vector<int>> candidatas(const Nodo& nodo, Datos& datos, bool& exactas);

// La comparación de igualdad que resuelve el índice, si el nodo es una.
bool esIgualdadIndexable(const Nodo& nodo);

} // namespace plataforma::detalle
