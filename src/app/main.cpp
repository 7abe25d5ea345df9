#include "plataforma/formularios/AlVerse.h"
#include "plataforma/formularios/CajaMensajesQt.h"
#include "plataforma/formularios/TextosQt.h"
#include "plataforma/formularios/Ventana.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/FinPorSenal.h"
#include "plataforma/nucleo/MsgBox.h"
#include "general/IconoPrograma.h"
#include "app/Main.h"
#include "catalogues/Programa.h"

#include <QApplication>
#include <QWidget>

#include <csignal>

// El estado de salida es 0 cuando el programa acaba como debe (se cierra la
// última ventana, o se sale desde la entrada) y kSalidaConError tras el
// informe de error, una carga de catálogos fallida o "error al cargar plazas".
int main(int argc, char* argv[])
{
    // Un límite de tamaño de fichero del proceso es como un disco lleno: la
    // escritura falla y se avisa, en vez de matar el programa.
    std::signal(SIGXFSZ, SIG_IGN);
    Programa::PreparaMemoria();

    QApplication aplicacion(argc, argv);
    // Al cerrar la sesión o apagar, el programa acaba como con "Salir".
    plataforma::instalaFinPorSenales();
    QApplication::setApplicationName(plataforma::TituloAplicacion);
    QApplication::setWindowIcon(ModGeneral::IconoPrograma());
    plataforma::instalaTextosQt();
    plataforma::instalaEstiloVentanas();
    plataforma::instalaCajasMensajesQt();
    plataforma::preparaSalidaAlVerse();

    // El programa sigue mientras quede alguna ventana abierta tras Main.
    plataforma::EjecutaEvento([] { Main(); });
    for (const QWidget* ventana : QApplication::topLevelWidgets()) {
        if (ventana->isVisible())
            return QApplication::exec();
    }
    return 0;
}
