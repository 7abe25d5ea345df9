#pragma once

#include "plataforma/recordset/Recordset.h"

#include <QString>

// Orden de preferencia de una lista de plazas elegidas (Vacantes o Resultas):
// el campo de orden va de 1 a n sin huecos entre dos ediciones de la lista.
// Cada paso deja la lista sin filtro y guarda cada fila que cambia.
//
// Una lista vacía no tiene nada que desplazar, mover ni numerar: los pasos
// no la tocan (borrar la única plaza de una lista no puede tumbar el programa).
namespace OrdenPlazas {

// Las posiciones viajan como enteros de 16 bits: una lista no pasa de aquí.
constexpr int kMaxPlazas = 32767;

// Orden de la plaza que se va a añadir, según el texto de la caja de orden:
// al final si está vacía, no es un número o no queda antes del final; si no,
// en esa posición, haciéndole sitio. Una lista vacía siempre da 1.
qint32 CalculaOrden(plataforma::Recordset& lista, const QString& textoOrden);

// Suma paso al campo de cada fila cuyo orden es posicion o mayor.
void DesplazaOrden(plataforma::Recordset& lista, qint32 posicion, const QString& campo, qint16 paso);

// Corre las plazas que quedan entre el orden anterior de una plaza y el
// nuevo; la plaza movida aún tiene el anterior y queda fuera del tramo.
void ReordenaLista(plataforma::Recordset& lista, const QString& campo, qint16 anterior, qint16 nuevo);

// Vuelve a numerar 1..n en el orden del campo y deja la lista ordenada por él.
void RenumeraOrden(plataforma::Recordset& lista, const QString& campo);

} // namespace OrdenPlazas
