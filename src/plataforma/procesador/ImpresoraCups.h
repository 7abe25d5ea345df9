#pragma once

#include <QString>

namespace plataforma::procesador::ImpresoraCups {

// La impresora predeterminada, a través de la biblioteca de CUPS: sin lanzar
// lpstat ni lp en cada impresión, y con la respuesta de CUPS a cada trabajo.

// El destino predeterminado: el de PRINTER o LPDEST si están, si no el del
// usuario o el del servidor. Sin ninguno, error de impresión.
QString destino();

// Entrega el PDF al destino predeterminado y devuelve el número del trabajo.
// Un destino detenido o que no acepta trabajos es un error de impresión con
// el motivo de CUPS; a uno detenido no se le deja ningún trabajo, que saldría
// cuando alguien lo pusiera en marcha.
int entrega(const QString& pdf, const QString& titulo);

} // namespace plataforma::procesador::ImpresoraCups
