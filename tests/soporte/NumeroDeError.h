#pragma once

#include "plataforma/nucleo/ErrorPrograma.h"

#include <functional>

// Número del ErrorPrograma que lanza el paso, o 0 si no falla.
inline int NumeroDeError(const std::function<void()>& paso)
{
    try {
        paso();
    } catch (const plataforma::ErrorPrograma& error) {
        return error.numero();
    }
    return 0;
}
