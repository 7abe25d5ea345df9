#pragma once

#include <QProxyStyle>
#include <QString>

class QWidget;

namespace plataforma {

// Ancho que necesita una ventana para que el gestor de ventanas muestre su
// título entero, con el icono y los botones de la barra de título.
int AnchoParaTitulo(const QString& titulo);

// Deja la ventana con el ancho de su título (y lo sigue si el título cambia).
// Con tamanoFijo, además, la ventana tiene el tamaño justo de su contenido
// (que sigue cuando algo aparece o desaparece), no se puede agrandar ni
// maximizar y su barra de título solo lleva el botón de cerrar.
//
// En cualquier ventana así preparada, además: Intro pulsa el botón que tiene
// el foco y, fuera de un botón, el botón por defecto; Alt sola lleva a la
// barra de menús; una caja cuyo texto pone el programa enseña su
// principio; y lo que se pega en una caja entra en ella como si se tecleara,
// y su longitud máxima vale solo para lo que escribe el usuario
// (PreparaEntrada).
void AjustaVentana(QWidget& ventana, bool tamanoFijo);

// Estilo de las ventanas del programa sobre el del escritorio: el botón que
// tiene el foco lo muestra siempre, haya llegado el foco por teclado, por
// ratón o por el programa, y el botón por defecto (el que pulsa Intro) lleva
// un marco más oscuro.
class EstiloVentanas : public QProxyStyle {
public:
    EstiloVentanas();
    void drawControl(ControlElement elemento, const QStyleOption* opcion, QPainter* pintor,
                     const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint sugerencia, const QStyleOption* opcion = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* devuelto = nullptr) const override;
};

// Pone EstiloVentanas como estilo de la aplicación.
void instalaEstiloVentanas();

} // namespace plataforma
