#pragma once

#include <cstddef>
#include <functional>

namespace plataforma {

// Estado de salida del programa cuando acaba por un fallo (el informe de
// error, una carga que no llegó al final): distinto de 0, para que un guion
// que lo lance sepa que algo fue mal.
inline constexpr int kSalidaConError = 1;

// Señal con la que la terminación de las pruebas deshace la pila hasta el
// manejador de eventos, que la recoge sin más: el programa ya se dio por acabado.
struct ProgramaTerminado {
};

// Termina el programa en el acto, sin descargar ventanas ni pasar por el bucle
// de mensajes, con el estado de salida dado (0 si acaba porque así debe,
// kSalidaConError tras un fallo). En el programa sale del proceso; las pruebas
// instalan el suyo.
[[noreturn]] void TerminaPrograma(int estado = 0);

// Instala otra forma de terminar (pruebas). Debe no volver: lanzar
// ProgramaTerminado o salir. La que recibe el estado lo ve; la que no, no.
// Una función vacía repone la del programa.
void instalaTerminador(std::function<void(int estado)> terminador);
void instalaTerminador(std::function<void()> terminador);
void instalaTerminador(std::nullptr_t);

} // namespace plataforma
