#pragma once

#include <QIcon>

class QWidget;

// Lo común a todas las ventanas del programa.
namespace ModGeneral {

// El icono del programa.
QIcon IconoPrograma();

// Da a la ventana el icono del programa y el ancho de su título; con
// tamanoFijo, además, el tamaño justo de su contenido, sin maximizar
// (plataforma::AjustaVentana).
void PreparaVentana(QWidget& ventana, bool tamanoFijo);

} // namespace ModGeneral
