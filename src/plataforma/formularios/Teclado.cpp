#include "Teclado.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace plataforma {

void EnviaTabulador()
{
    QTimer::singleShot(0, qApp, [] {
        QWidget* conFoco = QApplication::focusWidget();
        if (!conFoco)
            return;
        // El mismo camino que la tecla: el widget que tiene el foco decide
        // (un cuadro combinado se lo pasa a su ventana, por ejemplo).
        QWidget* ventana = conFoco->window();
        QWidget* siguiente = conFoco->nextInFocusChain();
        while (siguiente && siguiente != conFoco) {
            if (siguiente->window() == ventana && siguiente->isVisible() && siguiente->isEnabled()
                && (siguiente->focusPolicy() & Qt::TabFocus) && !siguiente->focusProxy())
                break;
            siguiente = siguiente->nextInFocusChain();
        }
        if (siguiente && siguiente != conFoco)
            siguiente->setFocus(Qt::TabFocusReason);
    });
}

} // namespace plataforma
