#pragma once

class QLineEdit;

namespace ModGeneral {

// Paso automático desde una caja de DNI (txtDNI de la ventana de entrada y
// del formulario de la solicitud): su manejador KeyUp la llama con la tecla
// soltada (código de tecla de Qt), y cuando la caja queda con 9 caracteres
// el foco pasa al control siguiente en el orden de tabulación, como si se
// hubiera pulsado TAB.
//
// A diferencia de la regla "al soltar cualquier tecla", una caja llena da un
// único paso: el de la primera tecla que se suelta después de llenarla, sea
// cual sea el orden en que se sueltan las teclas (Mayúsculas antes o después
// de la letra), con repetición de teclas o con un lector que teclee deprisa.
// Con la regla de antes, la letra y Mayúsculas pedían un paso cada una antes
// de que corriera el primero, y el foco saltaba dos controles (de la caja a
// "Salir", y el Intro que seguía cerraba el programa). Vuelve a haber paso
// cuando el usuario cambia el texto de la caja y la deja otra vez con 9
// caracteres.
//
// Las teclas que no escriben (Mayúsculas, Control, Alt, AltGr, flechas,
// Inicio, Fin, Tabulador, Intro, teclas de función...) no dan el paso, de
// modo que volver a una caja llena con Mayúsculas+Tabulador o con una flecha
// deja corregirla. Retroceso y Supr sí cuentan: cambian el texto.
//
// El paso se hace en cola, cuando vuelve el manejador en curso, y solo si la
// caja sigue teniendo el foco y 9 caracteres.
void PasaDNICompleto(QLineEdit& caja, int teclaQt);

} // namespace ModGeneral
