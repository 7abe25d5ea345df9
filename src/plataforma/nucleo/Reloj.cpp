/*
 * Keeps one replaceable clock in a function-local static. Ahora calls it when it is set and
 * otherwise reads the system time, and Hoy takes the date of whichever result Ahora returns.
 */
#include "Reloj.h"

namespace plataforma {

namespace {
std::function<QDateTime()>& relojActual()
{
    static std::function<QDateTime()> reloj;
    return reloj;
}
} // namespace

QDateTime Ahora()
{
    if (const auto& reloj = relojActual())
        return reloj();
    return QDateTime::currentDateTime();
}

QDate Hoy()
{
    return Ahora().date();
}

void instalaReloj(std::function<QDateTime()> reloj)
{
    relojActual() = std::move(reloj);
}

} // namespace plataforma
