#pragma once

class QWidget;

namespace plataforma {

// Equivale a pulsar y soltar la tecla TAB: el foco pasa al siguiente control
// en el orden de tabulación de la ventana que lo tiene. Se hace en cola, una
// vez que el manejador en curso ha vuelto, como la pulsación que espera en la
// cola de mensajes.
void EnviaTabulador();

// Lo que hace la tecla TAB, en el acto: el foco pasa del control al
// siguiente de su ventana en el orden de tabulación (visible, activo y que
// admite el foco por tabulador). No hace nada si no hay ninguno.
void PasaFocoAlSiguiente(QWidget& desde);

} // namespace plataforma
