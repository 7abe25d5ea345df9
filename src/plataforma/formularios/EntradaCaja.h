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
// siempre. Las cajas de contraseña no se limpian: su texto no se guarda ni se
// imprime, y una contraseña que ya se pegó así ha de seguir valiendo.
//
// La longitud máxima de la caja (la de su diseño, o la que se fija con
// FijaLongitudMaxima) pasa a esta preparación: vale solo para lo que entra
// por el usuario (tecleado, pegado, soltado, de un método de entrada), que
// nunca deja la caja más larga que ella, ni más larga de lo que ya era; lo
// pegado se corta en el sitio que queda. Lo que pone el programa (setText,
// insert) no se corta nunca: una caja cargada con un texto guardado más largo
// lo tiene entero, y el usuario aún puede borrar o sustituir parte de él.
//
// Preparar otra vez una caja no hace nada; quien mire las pulsaciones de la
// caja y deba ver la de pegar antes que ella ha de prepararla antes de mirarlas.
void PreparaEntrada(QLineEdit& caja);

// La longitud máxima de lo que escribe el usuario en la caja (y la prepara).
// Sin ella, la de Qt cortaría también lo que pone el programa: una caja ya
// preparada no debe recibir setMaxLength.
void FijaLongitudMaxima(QLineEdit& caja, int longitud);
int LongitudMaxima(const QLineEdit& caja);

// Cuántos caracteres puede escribir aún el usuario en la caja, en lugar de lo
// que tenga seleccionado.
int SitioParaEscribir(const QLineEdit& caja);

} // namespace plataforma
