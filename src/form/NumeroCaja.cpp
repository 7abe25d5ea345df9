/*
 * Turns the text of the form's numeric boxes into numbers. Lee checks every character before
 * converting anything, RedondeaPar rounds half to even into a 64-bit integer, and Entero16 narrows
 * that result to 16 bits. Both rounding steps raise the overflow error instead of wrapping around.
 */
#include "NumeroCaja.h"

#include "plataforma/nucleo/ErrorPrograma.h"

#include <cmath>
#include <limits>

namespace NumeroCaja {

std::optional<double> Lee(const QString& texto)
{
    qsizetype i = 0;
    if (i < texto.size() && texto.at(i) == QLatin1Char('-'))
        ++i;
    int cifras = 0;
    int comas = 0;
    for (; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++cifras;
        else if (c == QLatin1Char(','))
            ++comas;
        else
            return std::nullopt;
    }
    if (cifras == 0 || comas > 1)
        return std::nullopt;
    bool ok = false;
    const double n = QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

qint64 RedondeaPar(double numero)
{
    const double abajo = std::floor(numero);
    const double resto = numero - abajo;
    double r = abajo + 1;
    // For example, 2.5 has floor 2, remainder 0.5 and an even floor, so it gives 2. For 3.5 the
    // floor is 3 and odd, so it gives 4. For -2.5 the floor is -3, fmod gives -1, so it gives -2.
    if (resto < 0.5 || (resto == 0.5 && std::fmod(abajo, 2.0) == 0.0))
        r = abajo;
    // The negated test also sends NaN and infinity to the error, because every comparison with NaN
    // is false.
    if (!(std::fabs(r) < 9.2e18))
        throw plataforma::ErrorPrograma(plataforma::NumError::Desbordamiento);
    return static_cast<qint64>(r);
}

qint16 Entero16(double numero)
{
    const qint64 n = RedondeaPar(numero);
    if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
        throw plataforma::ErrorPrograma(plataforma::NumError::Desbordamiento);
    return static_cast<qint16>(n);
}

} // namespace NumeroCaja
