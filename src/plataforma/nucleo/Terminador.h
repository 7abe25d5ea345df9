#pragma once

#include <functional>

namespace plataforma {

// Señal con la que la terminación de las pruebas deshace la pila hasta el
// manejador de eventos, que la recoge sin más: el programa ya se dio por acabado.
struct ProgramaTerminado {
};

// Termina el programa en el acto, sin descargar ventanas ni pasar por el bucle
// de mensajes. En el programa sale del proceso; las pruebas instalan el suyo.
[[noreturn]] void TerminaPrograma();

// Instala otra forma de terminar (pruebas). Debe no volver: lanzar
// ProgramaTerminado o salir. Una función vacía repone la del programa.
void instalaTerminador(std::function<void()> terminador);

} // namespace plataforma
