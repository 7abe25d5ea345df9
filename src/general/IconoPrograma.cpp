#include "IconoPrograma.h"

#include "plataforma/formularios/IconoPng.h"
#include "plataforma/formularios/Ventana.h"

#include <QWidget>

static void registraIconos()
{
    // La biblioteca es estática: sin esto el enlazador descartaría el recurso.
    Q_INIT_RESOURCE(general);
}

namespace ModGeneral {

QIcon IconoPrograma()
{
    // Se lee una vez: lo llevan la aplicación y cada ventana. No se destruye
    // al salir, que sería después de la aplicación: sus imágenes no pueden
    // sobrevivirla.
    static const QIcon* const icono = [] {
        registraIconos();
        const auto imagen = [](int lado) { return QStringLiteral(":/general/iconos/ormedal-%1.png").arg(lado); };
        return new QIcon(plataforma::IconoPng({imagen(16), imagen(32), imagen(48), imagen(64), imagen(128)}));
    }();
    return *icono;
}

void PreparaVentana(QWidget& ventana, bool tamanoFijo)
{
    ventana.setWindowIcon(IconoPrograma());
    plataforma::AjustaVentana(ventana, tamanoFijo);
}

} // namespace ModGeneral
