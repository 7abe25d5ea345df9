#pragma once

#include <QString>

class QLineEdit;

// Utilidades de entrada comunes a las ventanas del programa.
namespace ModGeneral {

// Pulsa y suelta la tecla TAB: el foco pasa al siguiente control en cuanto
// vuelve el manejador en curso.
void EnviaTab();

// Filtro de teclas de las cajas numéricas. KeyAscii es el código del carácter
// tecleado; a la vuelta es el que se escribe (0: no se escribe nada).
void FiltraTecla(QLineEdit& caja, int& KeyAscii);

// Lo que deja el filtro de teclas de un texto tecleado carácter a carácter en
// una caja vacía: para el texto que entra sin teclearse (pegado).
QString FiltraTexto(const QString& texto);

// Regla del DNI sobre el texto de la caja: lo rellena con ceros por la
// izquierda, lo pasa a mayúsculas si vale y lo pinta en negro o en rojo.
// Avisa si no es válido.
bool ValidaDNI(QLineEdit& caja);

// Rellena el texto hasta la longitud con el carácter, por la izquierda o por
// la derecha; nunca lo recorta.
QString Rellena(const QString& texto, int longitud, bool izquierda, const QString& caracter);

} // namespace ModGeneral
