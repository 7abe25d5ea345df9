#include "plataforma/formularios/CajaMensajesQt.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"
#include "app/Main.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication aplicacion(argc, argv);
    QApplication::setApplicationName(plataforma::TituloAplicacion);
    plataforma::instalaCajasMensajesQt();

    // El programa sigue mientras quede alguna ventana abierta tras Main.
    plataforma::EjecutaEvento([] { Main(); });
    for (const QWidget* ventana : QApplication::topLevelWidgets()) {
        if (ventana->isVisible())
            return QApplication::exec();
    }
    return 0;
}
