#include "Ventana.h"
#include "BarraMenu.h"
#include "EntradaCaja.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>

namespace plataforma {

namespace {

constexpr char kPreparado[] = "plataforma_preparado";

// Una caja cuyo texto pone el programa enseña su principio, no su final (Qt
// deja el cursor al final de lo que se pone, y la caja se desplaza hasta
// él). Es solo cómo se ve sin el foco: al recibirlo, el cursor vuelve al
// final, donde lo habría dejado el programa; lo que teclea el usuario se
// queda como él lo deja.
class PrincipioVisible : public QObject {
public:
    explicit PrincipioVisible(QLineEdit& caja)
        : QObject(&caja)
        , m_caja(caja)
    {
        caja.installEventFilter(this);
        connect(&caja, &QLineEdit::cursorPositionChanged, this, [this](int, int ahora) {
            // Sin el foco, el cursor solo lo mueve el programa al poner el
            // texto (setText deja la caja sin modificar).
            if (ahora != 0 && !m_caja.hasFocus() && !m_caja.isModified()) {
                m_movido = true;
                m_caja.setCursorPosition(0);
            }
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::FocusIn && m_movido) {
            m_movido = false;
            if (!m_caja.isModified() && m_caja.cursorPosition() == 0 && !m_caja.hasSelectedText())
                m_caja.setCursorPosition(int(m_caja.text().size()));
        }
        return false;
    }

private:
    QLineEdit& m_caja;
    bool m_movido = false;
};

bool esIntro(const QKeyEvent& tecla)
{
    return (tecla.key() == Qt::Key_Return || tecla.key() == Qt::Key_Enter)
        && (tecla.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool disponible(const QWidget& w)
{
    return w.isVisible() && w.isEnabled();
}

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
        preparaControles(ventana);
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
        case QEvent::Show:
            // Los controles que se crean después de preparar la ventana.
            if (objeto->isWidgetType())
                preparaControles(static_cast<QWidget&>(*objeto));
            break;
        case QEvent::KeyPress:
            if (objeto->isWidgetType())
                return tecla(static_cast<QWidget&>(*objeto), static_cast<QKeyEvent&>(*evento));
            break;
        default:
            break;
        }
        return false;
    }

private:
    static void preparaControles(QWidget& ventana)
    {
        for (QLineEdit* caja : ventana.findChildren<QLineEdit*>()) {
            if (!caja->property(kPreparado).isValid()) {
                caja->setProperty(kPreparado, true);
                new PrincipioVisible(*caja);
                ViajeAlMenu::de(*caja);
            }
            PreparaEntrada(*caja);
        }
        for (QMenuBar* barra : ventana.findChildren<QMenuBar*>())
            PreparaBarraMenu(*barra);
    }

    // Las teclas que ningún control de la ventana ha querido (llegan a ella
    // subiendo desde el control que tiene el foco).
    static bool tecla(QWidget& ventana, const QKeyEvent& evento)
    {
        if (evento.key() == Qt::Key_F10 && (evento.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            return EntraEnLaBarraMenu(ventana);
        if (!esIntro(evento))
            return false;
        // Intro en un botón lo pulsa, como la barra espaciadora.
        auto* boton = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (boton && boton->window() == &ventana && disponible(*boton)) {
            boton->click();
            return true;
        }
        // Fuera de un botón, el botón por defecto; los diálogos ya lo hacen.
        if (qobject_cast<QDialog*>(&ventana))
            return false;
        for (QPushButton* b : ventana.findChildren<QPushButton*>()) {
            if (b->isDefault() && b->window() == &ventana && disponible(*b)) {
                b->click();
                return true;
            }
        }
        return false;
    }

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

int EstiloVentanas::styleHint(StyleHint sugerencia, const QStyleOption* opcion, const QWidget* widget,
                              QStyleHintReturn* devuelto) const
{
    // Alt sola lleva a la barra de menús, como en el escritorio de siempre.
    if (sugerencia == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(sugerencia, opcion, widget, devuelto);
}

void instalaEstiloVentanas()
{
    QApplication::setStyle(new EstiloVentanas);
}

} // namespace plataforma
