#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Lectura de las cajas numéricas del formulario (año, horas, orden): el texto
// como número, con la coma decimal que deja el filtro de teclas.
namespace NumeroCaja {

// El número del texto: un "-" delante si lo hay, cifras y como mucho una
// coma, que es lo que deja escribir el filtro de teclas. Sin valor para lo
// demás, también para lo que llega pegado sin pasar por el filtro ("inf",
// "1e3", "0x10", "+5", "1.5", blancos) y para un "-" o una "," sueltos. Todo
// número que da cabe en las listas que lo guardan.
std::optional<double> Lee(const QString& texto);

// Entero más cercano, y en el empate el par (2,5 da 2 y 3,5 da 4).
qint64 RedondeaPar(double numero);

// El número como entero de 16 bits; fuera de su rango, el error 6.
qint16 Entero16(double numero);

} // namespace NumeroCaja
