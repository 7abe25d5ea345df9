#pragma once

// Lo que debe llevar una solicitud impresa, calculado aquí a partir de la
// disposición de los códigos de barras y de las reglas de las hojas: los
// textos de cada código y las plazas de cada hoja.

#include <QList>
#include <QString>
#include <QStringList>

namespace solicitud_prueba {

struct Hoja {
    int numero;   // número de hoja del código
    int desde;    // primer Orden de la hoja
    int cuantas;  // plazas en la hoja
};

// Hojas de una lista de n plazas, N por hoja: llenas de N en N; lo que sobra
// va en una hoja si son 31 o menos y, si no, 31 en una y el resto en otra.
inline QList<Hoja> hojasDeLista(int n, int N, int& hoja)
{
    QList<Hoja> hojas;
    ++hoja; // cada lista empieza en hoja nueva
    const int llenas = n / N;
    const int resto = n % N;
    QList<int> tamanos;
    for (int i = 0; i < llenas; ++i)
        tamanos << N;
    if (resto > 31)
        tamanos << 31 << resto - 31;
    else if (resto > 0)
        tamanos << resto;
    int orden = 1;
    for (int i = 0; i < tamanos.size(); ++i) {
        hojas << Hoja{hoja, orden, tamanos[i]};
        orden += tamanos[i];
        // Toda hoja cierra con salto de página y pasa de número, menos la
        // última cuando la lista no acaba en una hoja llena.
        if (i + 1 < tamanos.size() || resto == 0)
            ++hoja;
    }
    return hojas;
}

// Texto del código de una hoja de plazas, antes de normalizar (no hay nada
// que normalizar: solo cifras y blancos).
inline QString textoHoja(const QString& prefijo, const QString& tipo, const Hoja& h, int primerCodigo)
{
    QString t = prefijo + tipo + QStringLiteral("%1").arg(h.numero, 3, 10, QLatin1Char('0'));
    for (int orden = h.desde; orden < h.desde + h.cuantas; ++orden)
        t += QStringLiteral("%1").arg(orden, 4, 10, QLatin1Char('0'))
             + QStringLiteral("%1").arg(primerCodigo + orden, 5, 10, QLatin1Char(' '));
    return t + u'F';
}

} // namespace solicitud_prueba
