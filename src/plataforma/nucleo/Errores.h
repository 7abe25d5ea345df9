#pragma once

#include "ErrorPrograma.h"
#include "Terminador.h"

#include <functional>
#include <optional>
#include <utility>

namespace plataforma {

// Informe de error del programa: una caja con el número y la descripción del
// error y, a continuación, el fin del programa.
[[noreturn]] void InformeError(const ErrorPrograma& error);

// Quien da el informe en lugar de la caja: la herramienta que sigue guiones
// lo escribe en su salida. El programa termina después igualmente. Una
// función vacía repone la caja.
using ServicioInformeError = std::function<void(const ErrorPrograma&)>;
void instalaServicioInformeError(ServicioInformeError servicio);

// Traduce cualquier excepción en curso a un ErrorPrograma (dentro de un catch).
ErrorPrograma errorEnCurso();

// Ejecuta un paso y, si falla, devuelve su error en lugar de propagarlo: la
// regla de las rutinas que saltan el paso que falla y siguen.
template <class F>
std::optional<ErrorPrograma> Intenta(F&& paso)
{
    try {
        std::forward<F>(paso)();
        return std::nullopt;
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
        return errorEnCurso();
    }
}

// Punto de entrada de todo manejador de eventos: ningún error cruza el bucle
// de mensajes. Lo que el manejador no atrapó acaba en el informe de error.
template <class F>
void EjecutaEvento(F&& manejador) noexcept
{
    try {
        std::forward<F>(manejador)();
    } catch (const ProgramaTerminado&) {
        // El terminador de las pruebas ya lo ha registrado.
    } catch (...) {
        try {
            InformeError(errorEnCurso());
        } catch (const ProgramaTerminado&) {
        }
    }
}

} // namespace plataforma
