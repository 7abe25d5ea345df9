#pragma once

#include <QDialog>

class QProgressBar;

namespace plataforma {

// Ventana de progreso de un trabajo que corre sin volver al bucle de mensajes
// (guardar, imprimir, cargar). Al mostrarse espera a que el gestor de
// ventanas la ponga en pantalla y se pinta entera antes de que empiece el
// trabajo; después se vuelve a pintar en cada paso visible de sus barras. En
// esas esperas solo se atienden los avisos de pintado del sistema: ni el
// teclado, ni el ratón, ni los temporizadores, ni el cierre de una ventana
// llegan al programa hasta que el trabajo acaba.
class VentanaProgreso : public QDialog {
    Q_OBJECT

public:
    explicit VentanaProgreso(QWidget* padre = nullptr);

    void setVisible(bool visible) override;

    // Pinta la ventana y sus controles en el acto, tras atender lo que el
    // sistema tenga pendiente de pintar. Nada si la ventana no está a la vista.
    void Pinta();

protected:
    // Se llama cada vez que la ventana queda en pantalla y pintada, ya fuera
    // de la espera; es el sitio para poner en cola el trabajo que muestra.
    virtual void alQuedarALaVista() {}

private:
    void esperaALaVista();
    void sigueBarras();
    void pasoDeBarra(QProgressBar& barra);
};

} // namespace plataforma
