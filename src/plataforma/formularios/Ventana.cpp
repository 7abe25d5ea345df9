#include "Ventana.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QPainter>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>

namespace plataforma {

namespace {

// Sigue a la ventana: cada vez que su contenido, su título o su letra
// cambian, vuelve a calcular su tamaño.
class AjusteVentana : public QObject {
public:
    AjusteVentana(QWidget& ventana, bool fijo)
        : QObject(&ventana)
        , m_fijo(fijo)
    {
        if (m_fijo) {
            ventana.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            // El tamaño lo pone este ajuste; el de la capa lo desharía.
            if (QLayout* capa = ventana.layout())
                capa->setSizeConstraint(QLayout::SetNoConstraint);
        }
        ventana.installEventFilter(this);
        ajusta(ventana);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::LayoutRequest:
        case QEvent::WindowTitleChange:
        case QEvent::FontChange:
        case QEvent::Polish:
            if (objeto->isWidgetType())
                ajusta(static_cast<QWidget&>(*objeto));
            break;
        default:
            break;
        }
        return false;
    }

private:
    void ajusta(QWidget& ventana) const
    {
        const int titulo = AnchoParaTitulo(ventana.windowTitle());
        QLayout* capa = ventana.layout();
        if (!m_fijo) {
            const int minimo = capa ? capa->totalMinimumSize().width() : ventana.minimumSizeHint().width();
            ventana.setMinimumWidth(std::max(minimo, titulo));
            return;
        }
        const QSize pide = capa ? capa->totalSizeHint() : ventana.sizeHint();
        const int ancho = std::max(pide.width(), titulo);
        const int alto = capa && capa->hasHeightForWidth() ? capa->totalHeightForWidth(ancho) : pide.height();
        if (ventana.minimumSize() != QSize(ancho, alto) || ventana.maximumSize() != QSize(ancho, alto))
            ventana.setFixedSize(ancho, alto);
    }

    bool m_fijo;
};

} // namespace

int AnchoParaTitulo(const QString& titulo)
{
    // La letra del gestor de ventanas no se conoce: se mide con la de la
    // aplicación en negrita, con holgura, y se deja sitio para el icono, los
    // botones de la barra y sus márgenes.
    QFont letra = QApplication::font();
    letra.setBold(true);
    const QFontMetrics medida(letra);
    return medida.horizontalAdvance(titulo) * 11 / 10 + 8 * medida.height();
}

void AjustaVentana(QWidget& ventana, bool tamanoFijo)
{
    new AjusteVentana(ventana, tamanoFijo);
}

EstiloVentanas::EstiloVentanas() = default;

void EstiloVentanas::drawControl(ControlElement elemento, const QStyleOption* opcion, QPainter* pintor,
                                 const QWidget* widget) const
{
    const auto* boton = qstyleoption_cast<const QStyleOptionButton*>(opcion);
    if (elemento != CE_PushButton || !boton) {
        QProxyStyle::drawControl(elemento, opcion, pintor, widget);
        return;
    }
    QStyleOptionButton copia(*boton);
    // Muchos estilos solo marcan el foco tras moverse con el teclado; aquí el
    // foco llega también por el programa (el paso automático desde el DNI, el
    // botón Continuar al acabar la carga) y el usuario tiene que verlo.
    if (copia.state & State_HasFocus)
        copia.state |= State_KeyboardFocusChange;
    QProxyStyle::drawControl(elemento, &copia, pintor, widget);
    if ((copia.features & QStyleOptionButton::DefaultButton) && (copia.state & State_Enabled)) {
        pintor->save();
        pintor->setRenderHint(QPainter::Antialiasing, false);
        pintor->setBrush(Qt::NoBrush);
        pintor->setPen(QPen(copia.palette.color(QPalette::WindowText), 1));
        pintor->drawRect(copia.rect.adjusted(0, 0, -1, -1));
        pintor->restore();
    }
}

void instalaEstiloVentanas()
{
    QApplication::setStyle(new EstiloVentanas);
}

} // namespace plataforma
