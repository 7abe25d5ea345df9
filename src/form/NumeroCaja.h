#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Lectura de las cajas numéricas del formulario (orden, horas): el texto
// como número, con la coma decimal que deja el filtro de teclas.
namespace NumeroCaja {

// El número del texto (signo, cifras y una sola coma o punto); sin valor si
// no lo es, como un "-" o una "," sueltos.
std::optional<double> Lee(const QString& texto);

// Entero más cercano, y en el empate el par (2,5 da 2 y 3,5 da 4).
qint64 RedondeaPar(double numero);

// El número como entero de 16 bits; fuera de su rango, el error 6.
qint16 Entero16(double numero);

} // namespace NumeroCaja
