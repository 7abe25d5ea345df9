#include "AlVerse.h"

#include "plataforma/nucleo/Errores.h"

#include <utility>

namespace plataforma {

TrabajoAlVerse::TrabajoAlVerse(std::function<void()> trabajo)
    : m_pendiente(std::make_shared<std::function<void()>>(std::move(trabajo)))
{
    alVerseVentana([pendiente = m_pendiente] {
        if (auto trabajo = std::exchange(*pendiente, {}))
            EjecutaEvento(trabajo);
    });
}

void TrabajoAlVerse::Termina()
{
    // Se quita antes de correr: si el trabajo abre una ventana modal, el
    // bucle de esa ventana no lo vuelve a empezar al verse.
    if (auto trabajo = std::exchange(*m_pendiente, {}))
        trabajo();
}

} // namespace plataforma
