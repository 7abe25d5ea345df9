#pragma once

#include <QString>
#include <vector>

namespace plataforma::detalle {

// Orden de los textos en Sort y en los criterios < > <= >=: el alfabético
// español (la ñ detrás de la n, cada vocal acentuada junto a la suya), sin
// distinguir mayúsculas y sin contar los blancos finales. Es lo que espera quien
// busca una localidad en una lista ordenada por nombre; el orden de los
// códigos de la máquina pondría "Ávila" detrás de "Zamora".
int comparaTexto(const QString& a, const QString& b);

// Rango de cada texto en ese orden (0 el menor; textos iguales, mismo rango).
// Ordenar por rangos enteros evita comparar textos en cada paso de la ordenación.
std::vector<int> rangosTexto(const std::vector<QString>& textos);

} // namespace plataforma::detalle
