#include "Terminador.h"

#include <cstdio>
#include <cstdlib>

namespace plataforma {

namespace {
std::function<void()>& terminadorActual()
{
    static std::function<void()> terminador;
    return terminador;
}
} // namespace

void TerminaPrograma()
{
    if (auto& terminador = terminadorActual())
        terminador();
    std::fflush(nullptr);
    std::_Exit(0);
}

void instalaTerminador(std::function<void()> terminador)
{
    terminadorActual() = std::move(terminador);
}

} // namespace plataforma
