#pragma once

// Esperar a que algo se cumpla con un plazo de reloj. QTRY_* no mide el
// tiempo: cuenta sus pasos de 50 ms y, agotados, espera otro tanto doble para
// decir cuánto faltaba. Con una condición cara (mirar /proc, preguntar al
// servidor X), en un equipo cargado su plazo se multiplica.

#include <QDeadlineTimer>
#include <QTest>

namespace espera {

// Cierto en cuanto se cumple; falso si, pasado el plazo, aún no.
template <typename Condicion>
bool hasta(Condicion condicion, int milisegundos)
{
    const QDeadlineTimer limite(milisegundos);
    for (;;) {
        if (condicion())
            return true;
        if (limite.hasExpired())
            return false;
        QTest::qWait(int(qMin<qint64>(100, limite.remainingTime())));
    }
}

} // namespace espera
