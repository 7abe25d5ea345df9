#pragma once

#include <functional>
#include <memory>

namespace plataforma {

// Llama a trabajo una sola vez, la próxima vez que una ventana de primer
// nivel se vea en la pantalla: mapeada por el servidor gráfico y ya pintada.
// Corre en el bucle de mensajes, tras ese pintado, por orden de llegada.
// Como todo lo que corre en el bucle, trabajo no deja escapar errores: lo
// que puede fallar va en un TrabajoAlVerse.
void alVerseVentana(std::function<void()> trabajo);

// Trabajo que no hace falta para ver la próxima ventana: corre en cuanto se
// ve (alVerseVentana), con el usuario ya delante de ella, o antes, cuando
// alguien lo necesita hecho (Termina). Corre una sola vez; desde el bucle,
// por el manejador de eventos (un error acaba en el informe de error).
class TrabajoAlVerse {
public:
    explicit TrabajoAlVerse(std::function<void()> trabajo);

    // Lo hace ahora si aún no ha empezado. Sus errores llegan a quien llama.
    void Termina();

private:
    std::shared_ptr<std::function<void()>> m_pendiente;
};

// Gancho de las pruebas y las mediciones del arranque: con la variable
// ORMEDAL_PRUEBA_SALE_AL_VERSE en el entorno, al verse la primera ventana se
// escribe en la salida estándar la línea "vista N" (N: microsegundos de
// procesador gastados hasta entonces) y se terminan los bucles de mensajes,
// como si esa ventana se cerrara sin más; con el valor "sigue", solo se
// escribe la línea y el programa sigue con esa ventana abierta. Sin la
// variable no hace nada.
void preparaSalidaAlVerse();

} // namespace plataforma
