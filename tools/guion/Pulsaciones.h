#pragma once

#include <QString>
#include <Qt>

// El teclado del usuario: cada tecla va a quien la recibiría en ese momento
// (el control con el foco, o la lista desplegable abierta), y entre una
// pulsación y otra el bucle atiende lo que quedó en cola, de modo que un
// manejador que mueve el foco a media palabra se lleva el resto a otro control.
namespace Pulsaciones {

// Teclea el texto tecla a tecla; las mayúsculas, con la tecla Mayús pulsada.
void Teclea(const QString& texto);

// Pulsa y suelta una tecla con el texto que lleva ("\t" el tabulador).
void Pulsa(Qt::Key tecla, const QString& texto);

// Pulsa y suelta una tecla que no escribe nada con Mayús pulsada (Mayús+Insert).
void PulsaConMayusculas(Qt::Key tecla);

} // namespace Pulsaciones
