#pragma once

#include <QDateTime>
#include <functional>

namespace plataforma {

// Fecha y hora del sistema; las pruebas fijan la suya.
QDateTime Ahora();
QDate Hoy();

// Una función vacía repone el reloj del sistema.
void instalaReloj(std::function<QDateTime()> reloj);

} // namespace plataforma
