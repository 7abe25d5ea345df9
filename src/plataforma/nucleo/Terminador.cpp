/*
 * Holds one installable terminator in a function-local static. TerminaPrograma calls it first. If
 * it returns, the run's temporary folder is removed, C streams are flushed and the process ends at
 * once.
 */
#include "Terminador.h"

#include "CarpetaTemporal.h"

#include <cstdio>
#include <cstdlib>

namespace plataforma {

namespace {
std::function<void(int)>& terminadorActual()
{
    static std::function<void(int)> terminador;
    return terminador;
}
} // namespace

void TerminaPrograma(int estado)
{
    if (auto& terminador = terminadorActual())
        terminador(estado);
    // _Exit no pasa por los destructores, que la borrarían al salir.
    CarpetaTemporal::borra();
    std::fflush(nullptr);
    std::_Exit(estado);
}

void instalaTerminador(std::function<void(int)> terminador)
{
    terminadorActual() = std::move(terminador);
}

void instalaTerminador(std::nullptr_t)
{
    terminadorActual() = {};
}

void instalaTerminador(std::function<void()> terminador)
{
    if (!terminador) {
        terminadorActual() = {};
        return;
    }
    // The form without a status is wrapped, so the stored function always receives the status and
    // simply ignores it.
    terminadorActual() = [terminador = std::move(terminador)](int) { terminador(); };
}

} // namespace plataforma
