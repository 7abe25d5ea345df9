#pragma once

class Interprete;

// Las órdenes del guion propias del formulario de la solicitud: ABRIR,
// PESTAÑA, MENU, TEMPORIZADOR, CIERRA y VUELCA. Hace además lo que hace el
// arranque del programa antes de la ventana de entrada (cargar los Cuerpos) y
// deja el formulario abierto como ventana principal del intérprete.
namespace OrdenesFormulario {

void Registra(Interprete& interprete);

} // namespace OrdenesFormulario
