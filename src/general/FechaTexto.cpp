/*
 * Parses day, month and year joined by one repeated separator (slash, dot or dash) into a QDate,
 * which is invalid for impossible dates.
 */
#include "FechaTexto.h"

#include <QRegularExpression>

QDate FechaTexto(const QString& texto)
{
    static const QRegularExpression patron(
        QStringLiteral("^\\s*(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{2}|\\d{4})\\s*$"));
    const auto m = patron.match(texto);
    if (!m.hasMatch())
        return {};
    int anio = m.captured(4).toInt();
    // Two-digit years pivot at 30: "29" gives 2029, "30" gives 1930.
    if (m.captured(4).size() == 2)
        anio += anio < 30 ? 2000 : 1900;
    return QDate(anio, m.captured(3).toInt(), m.captured(1).toInt());
}
