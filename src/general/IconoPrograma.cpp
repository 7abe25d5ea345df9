#include "IconoPrograma.h"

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
    static const bool registrados = (registraIconos(), true);
    Q_UNUSED(registrados);
    QIcon icono;
    for (int lado : {16, 32, 48, 64, 128})
        icono.addFile(QStringLiteral(":/general/iconos/ormedal-%1.png").arg(lado), QSize(lado, lado));
    return icono;
}

void PreparaVentana(QWidget& ventana, bool tamanoFijo)
{
    ventana.setWindowIcon(IconoPrograma());
    plataforma::AjustaVentana(ventana, tamanoFijo);
}

} // namespace ModGeneral
