#pragma once

#include "Guion.h"

#include "plataforma/nucleo/MsgBox.h"

// Lo que el programa pide a la plataforma y la herramienta de guiones
// atiende por su cuenta, escribiéndolo en la salida:
// - cada caja de mensajes, como "MENSAJE título|texto|botones|icono"; la de
//   solo Aceptar se acepta y una pregunta toma la siguiente respuesta en cola
//   (sin ninguna, el guion para con estado 3);
// - el informe de error, como "ERROR número descripción", y estado 1;
// - el fin del programa, como "FIN", y estado 0.
namespace ServiciosGuion {

void Instala();

// Pone en cola la respuesta para la próxima pregunta; la línea es la que la
// dio, por si la pregunta no tiene ese botón.
void EncolaRespuesta(plataforma::Respuesta respuesta, const LineaGuion& linea);

// La línea de MENSAJE de una caja.
QString LineaMensaje(const plataforma::Mensaje& mensaje);

} // namespace ServiciosGuion
