#include "Teclado.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace plataforma {

namespace {

// El control al que lleva la tecla TAB desde el que tiene el foco: el
// siguiente de su ventana, visible, activo y que admite el foco por tabulador.
QWidget* siguienteDe(QWidget* desde)
{
    QWidget* ventana = desde->window();
    QWidget* siguiente = desde->nextInFocusChain();
    while (siguiente && siguiente != desde) {
        if (siguiente->window() == ventana && siguiente->isVisible() && siguiente->isEnabled()
            && (siguiente->focusPolicy() & Qt::TabFocus) && !siguiente->focusProxy())
            return siguiente;
        siguiente = siguiente->nextInFocusChain();
    }
    return nullptr;
}

} // namespace

void PasaFocoAlSiguiente(QWidget& desde)
{
    if (QWidget* siguiente = siguienteDe(&desde))
        siguiente->setFocus(Qt::TabFocusReason);
}

void EnviaTabulador()
{
    QPointer<QWidget> origen = QApplication::focusWidget();
    QTimer::singleShot(0, qApp, [origen] {
        QWidget* conFoco = QApplication::focusWidget();
        QWidget* desde = conFoco;
        // Si el manejador que pulsó la tecla desactiva u oculta después el
        // control que tenía el foco, Qt pasa el foco al siguiente, que es
        // donde la tecla lo habría dejado (moverlo otra vez saltaría uno), o lo
        // quita sin más cuando el control es parte de otro, como la línea de
        // un combo de datos: entonces la tecla cuenta desde aquel control.
        if (origen && origen != conFoco && (!origen->isEnabled() || !origen->isVisible())) {
            if (conFoco && siguienteDe(origen) == conFoco)
                return;
            if (!conFoco)
                desde = origen;
        }
        if (!desde)
            return;
        // El mismo camino que la tecla: el widget que tiene el foco decide
        // (un cuadro combinado se lo pasa a su ventana, por ejemplo).
        PasaFocoAlSiguiente(*desde);
    });
}

} // namespace plataforma
