#include "Ventana.h"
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
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>

namespace plataforma {

namespace {

constexpr char kPreparado[] = "plataforma_preparado";

// Estilo de una barra de menús a la que se llega con el teclado: Alt sola
// la activa, las flechas recorren sus elementos e Intro elige uno.
class EstiloBarraMenu : public QProxyStyle {
public:
    EstiloBarraMenu()
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name()))
    {
    }
    int styleHint(StyleHint sugerencia, const QStyleOption* opcion, const QWidget* widget,
                  QStyleHintReturn* devuelto) const override
    {
        if (sugerencia == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(sugerencia, opcion, widget, devuelto);
    }
};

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

// La barra de menús solo entra por su cuenta en el modo teclado con Alt, y
// solo con la Alt que llega del sistema. Con F10 se hace lo mismo a mano: el
// foco a la barra, y al elegir un elemento o con Escape el foco vuelve a donde
// estaba, también tras una orden que saca un mensaje (la ventana vuelve a
// activarse después, y Qt entonces ya no lo devuelve). Por cualquiera de las
// dos teclas queda marcado el primer elemento que se puede elegir: Qt marca el
// primero aunque esté desactivado, y un elemento desactivado marcado no se ve.
class VueltaDelMenu : public QObject {
public:
    explicit VueltaDelMenu(QMenuBar& barra)
        : QObject(&barra)
        , m_barra(barra)
    {
        barra.installEventFilter(this);
        connect(&barra, &QMenuBar::triggered, this, [this] { vuelve(); });
        // Como QWidget: la barra que se destruye aún cambia el foco.
        QWidget* suya = &barra;
        connect(qApp, &QApplication::focusChanged, this, [this, suya](QWidget* antes, QWidget* ahora) {
            if (ahora == suya && antes && antes != suya && antes->window() == suya->window())
                m_antes = antes;
        });
    }

    bool entra()
    {
        QAction* primera = primeraElegible();
        if (!primera)
            return false;
        m_barra.setFocus(Qt::MenuBarFocusReason);
        m_barra.setActiveAction(primera);
        return true;
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::KeyPress: {
            const auto& tecla = *static_cast<QKeyEvent*>(evento);
            // Escape, o F10 otra vez: la barra desmarca su elemento y después
            // el foco vuelve (F10 no llega a la ventana, que la abriría).
            const bool f10 = tecla.key() == Qt::Key_F10
                             && (tecla.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
            if (f10 || (m_antes && tecla.key() == Qt::Key_Escape)) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QObject& barra = m_barra;
                barra.event(&escape);
                vuelve();
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            if (static_cast<QFocusEvent*>(evento)->reason() == Qt::MenuBarFocusReason) {
                const QAction* marcada = m_barra.activeAction();
                if (!marcada || !marcada->isEnabled()) {
                    if (QAction* primera = primeraElegible())
                        m_barra.setActiveAction(primera);
                }
            }
            break;
        case QEvent::FocusOut: {
            // Una caja de mensajes de la orden elegida no es dejar la barra:
            // al acabar la orden, el foco vuelve a donde estaba.
            const auto razon = static_cast<QFocusEvent*>(evento)->reason();
            if (razon != Qt::PopupFocusReason && razon != Qt::ActiveWindowFocusReason) {
                m_antes = nullptr;
                // Marcado a mano, la barra no lo desmarca al dejarla con Alt.
                if (m_barra.activeAction() && !m_barra.activeAction()->menu())
                    m_barra.setActiveAction(nullptr);
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    QAction* primeraElegible() const
    {
        for (QAction* accion : m_barra.actions()) {
            if (accion->isVisible() && accion->isEnabled() && !accion->isSeparator()
                && !m_barra.actionGeometry(accion).isEmpty())
                return accion;
        }
        return nullptr;
    }

    void vuelve()
    {
        // Con la ventana aún inactiva, el foco queda en la caja para cuando
        // vuelva a activarse.
        QPointer<QWidget> antes = m_antes;
        m_antes = nullptr;
        if (antes && m_barra.window()->focusWidget() == &m_barra)
            antes->setFocus(Qt::MenuBarFocusReason);
    }

    QMenuBar& m_barra;
    QPointer<QWidget> m_antes;
};

// Llegar a la barra de menús con el teclado no es salir de la caja (con el
// ratón, el foco ni se mueve): la caja que lo recupera al dejar la barra está
// como estaba, con su selección, que Qt quita al perder el foco.
class SeleccionDuranteElMenu : public QObject {
public:
    explicit SeleccionDuranteElMenu(QLineEdit& caja)
        : QObject(&caja)
        , m_caja(caja)
    {
        caja.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() != QEvent::FocusIn && evento->type() != QEvent::FocusOut)
            return false;
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        // De vuelta de la barra, o en la ventana que se activa de nuevo tras
        // el mensaje de una orden del menú.
        if (razon != Qt::MenuBarFocusReason && !(razon == Qt::ActiveWindowFocusReason && m_guardada)) {
            m_guardada = false;
            return false;
        }
        if (evento->type() == QEvent::FocusOut) {
            m_guardada = true;
            m_texto = m_caja.text();
            m_inicio = m_caja.selectionStart();
            m_largo = m_caja.selectionLength();
            m_cursor = m_caja.cursorPosition();
        } else if (m_guardada) {
            m_guardada = false;
            if (m_caja.text() != m_texto)
                return false;
            // El cursor queda en el extremo de la selección donde estaba.
            if (m_inicio >= 0 && m_largo > 0 && m_cursor == m_inicio)
                m_caja.setSelection(m_inicio + m_largo, -m_largo);
            else if (m_inicio >= 0 && m_largo > 0)
                m_caja.setSelection(m_inicio, m_largo);
            else
                m_caja.setCursorPosition(m_cursor);
        }
        return false;
    }

private:
    QLineEdit& m_caja;
    bool m_guardada = false;
    QString m_texto;
    int m_inicio = -1;
    int m_largo = 0;
    int m_cursor = 0;
};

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
                new SeleccionDuranteElMenu(*caja);
            }
            PreparaEntrada(*caja);
        }
        for (QMenuBar* barra : ventana.findChildren<QMenuBar*>()) {
            if (barra->property(kPreparado).isValid())
                continue;
            barra->setProperty(kPreparado, true);
            new VueltaDelMenu(*barra);
            if (!barra->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, barra)) {
                auto* estilo = new EstiloBarraMenu;
                estilo->setParent(barra);
                barra->setStyle(estilo);
            }
        }
    }

    // Las teclas que ningún control de la ventana ha querido (llegan a ella
    // subiendo desde el control que tiene el foco).
    static bool tecla(QWidget& ventana, const QKeyEvent& evento)
    {
        if (evento.key() == Qt::Key_F10 && (evento.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            return abreMenu(ventana);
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

    // F10 lleva a la barra de menús igual que Alt sola.
    static bool abreMenu(QWidget& ventana)
    {
        for (QMenuBar* barra : ventana.findChildren<QMenuBar*>()) {
            if (barra->window() != &ventana || !disponible(*barra))
                continue;
            for (QObject* hijo : barra->children()) {
                if (auto* vuelta = dynamic_cast<VueltaDelMenu*>(hijo))
                    return vuelta->entra();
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
