#pragma once

namespace plataforma {

// Equivale a pulsar y soltar la tecla TAB: el foco pasa al siguiente control
// en el orden de tabulación de la ventana que lo tiene. Se hace en cola, una
// vez que el manejador en curso ha vuelto, como la pulsación que espera en la
// cola de mensajes.
void EnviaTabulador();

} // namespace plataforma
