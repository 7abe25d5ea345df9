#pragma once

#include <QString>

class QLineEdit;

namespace plataforma {

// Lo que entra de una vez en una caja de una línea, como si se tecleara: sin
// los caracteres de control, que el teclado no escribe, y con un blanco por
// cada tabulador (que al teclearlo pasa al control siguiente), tabulador
// vertical y salto de línea o de página (CR LF es uno solo). Tampoco entran
// U+FFFE, U+FFFF ni la mitad suelta de un par sustituto, que no se pueden
// guardar ni imprimir. Un texto sin nada de eso vuelve tal cual.
QString TextoDeUnaLinea(const QString& texto);

// Lo que se pega en la caja (Ctrl+V, Mayús+Insert, su menú, el botón central
// del ratón), se suelta en ella al arrastrar o llega de un método de entrada
// pasa antes por TextoDeUnaLinea; lo que no trae nada que cambiar entra como
// siempre. Lo que pone el programa con setText no se toca. Las cajas de
// contraseña se quedan como están: su texto no se guarda ni se imprime, y
// una contraseña que ya se pegó así ha de seguir valiendo. Preparar otra vez
// una caja no hace nada; quien mire las pulsaciones de la caja y deba ver la
// de pegar antes que ella ha de prepararla antes de mirarlas.
void LimpiaEntrada(QLineEdit& caja);

} // namespace plataforma
