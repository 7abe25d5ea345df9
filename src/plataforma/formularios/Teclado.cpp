#include "Teclado.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace plataforma {

void EnviaTabulador()
{
    QPointer<QWidget> origen = QApplication::focusWidget();
    QTimer::singleShot(0, qApp, [origen] {
        QWidget* conFoco = QApplication::focusWidget();
        // Si el manejador que pulsó la tecla desactiva u oculta el control que
        // tenía el foco, Qt ya ha pasado el foco al siguiente: la tecla cuenta
        // desde aquel control, no desde este, o el foco saltaría uno de más.
        QWidget* desde = conFoco;
        if (origen && origen != conFoco && (!origen->isEnabled() || !origen->isVisible())
            && (!conFoco || conFoco->window() == origen->window()))
            desde = origen;
        if (!desde)
            return;
        // El mismo camino que la tecla: el widget que tiene el foco decide
        // (un cuadro combinado se lo pasa a su ventana, por ejemplo).
        QWidget* ventana = desde->window();
        QWidget* siguiente = desde->nextInFocusChain();
        while (siguiente && siguiente != desde) {
            if (siguiente->window() == ventana && siguiente->isVisible() && siguiente->isEnabled()
                && (siguiente->focusPolicy() & Qt::TabFocus) && !siguiente->focusProxy())
                break;
            siguiente = siguiente->nextInFocusChain();
        }
        if (siguiente && siguiente != desde && siguiente != conFoco)
            siguiente->setFocus(Qt::TabFocusReason);
    });
}

} // namespace plataforma
