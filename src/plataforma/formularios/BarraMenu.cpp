#include "BarraMenu.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>

namespace plataforma {

namespace {

constexpr char kPreparada[] = "plataforma_barraPreparada";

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

// La barra solo entra por su cuenta en el modo teclado con Alt, y solo con la
// Alt que llega del sistema. Con F10 se hace lo mismo a mano: el foco a la
// barra, y al elegir un elemento o con Escape el foco vuelve a donde estaba,
// también tras una orden que saca un mensaje (la ventana vuelve a activarse
// después, y Qt entonces ya no lo devuelve).
class BarraConTeclado : public QObject {
public:
    explicit BarraConTeclado(QMenuBar& barra)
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
            if (static_cast<QFocusEvent*>(evento)->reason() == Qt::MenuBarFocusReason)
                marca();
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

    // Con Alt, Qt marca el primer elemento aunque esté desactivado, y lo
    // marca sin que se vea: el estilo solo pinta la marca del elemento que la
    // barra tiene abierto, como al elegirlo con el ratón. Marcado a mano se
    // ve, y las flechas llevan la marca a la vista de un elemento a otro.
    void marca()
    {
        QAction* marcada = m_barra.activeAction();
        if (!marcada || !marcada->isEnabled())
            marcada = primeraElegible();
        if (marcada)
            m_barra.setActiveAction(marcada);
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

} // namespace

void PreparaBarraMenu(QMenuBar& barra)
{
    if (barra.property(kPreparada).isValid())
        return;
    barra.setProperty(kPreparada, true);
    new BarraConTeclado(barra);
    if (!barra.style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, &barra)) {
        auto* estilo = new EstiloBarraMenu;
        estilo->setParent(&barra);
        barra.setStyle(estilo);
    }
}

bool EntraEnLaBarraMenu(QWidget& ventana)
{
    for (QMenuBar* barra : ventana.findChildren<QMenuBar*>()) {
        if (barra->window() != &ventana || !barra->isVisible() || !barra->isEnabled())
            continue;
        for (QObject* hijo : barra->children()) {
            if (auto* teclado = dynamic_cast<BarraConTeclado*>(hijo))
                return teclado->entra();
        }
    }
    return false;
}

// --- el viaje de un control ------------------------------------------------------

ViajeAlMenu::ViajeAlMenu(QWidget& control)
    : QObject(&control)
    , m_control(control)
{
    control.installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &ViajeAlMenu::focoCambiado);
}

ViajeAlMenu& ViajeAlMenu::de(QWidget& control)
{
    if (auto* viaje = control.findChild<ViajeAlMenu*>(QString(), Qt::FindDirectChildrenOnly))
        return *viaje;
    return *new ViajeAlMenu(control);
}

bool ViajeAlMenu::esMio(const QWidget* w) const
{
    return w && (w == &m_control || m_control.isAncestorOf(w));
}

void ViajeAlMenu::focoCambiado(QWidget* antes, QWidget* ahora)
{
    if (!m_barra) {
        // A la barra solo se llega con el teclado: un clic en ella no mueve el foco.
        auto* barra = qobject_cast<QMenuBar*>(ahora);
        if (esMio(antes) && barra && barra->window() == m_control.window()) {
            m_barra = barra;
            barra->installEventFilter(this);
        }
        return;
    }
    // De vuelta de la barra, o en la ventana que se activa de nuevo tras el
    // mensaje de una orden. Va después del evento del foco, que aún ve el viaje.
    if (esMio(ahora))
        acaba();
}

void ViajeAlMenu::acaba()
{
    if (m_barra)
        m_barra->removeEventFilter(this);
    m_barra = nullptr;
}

bool ViajeAlMenu::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() != QEvent::FocusIn && evento->type() != QEvent::FocusOut)
        return false;
    const auto razon = static_cast<QFocusEvent*>(evento)->reason();
    if (objeto == m_barra) {
        // Mientras la barra sigue con el foco de su ventana (un mensaje de la
        // orden elegida, un desplegable) o vuelve al control, no se ha salido
        // de él; al pasar a otro control de la ventana, sí, antes de que el
        // otro reciba el foco.
        if (evento->type() != QEvent::FocusOut || razon == Qt::PopupFocusReason
            || razon == Qt::ActiveWindowFocusReason)
            return false;
        QWidget* ahora = QApplication::focusWidget();
        if (!ahora || esMio(ahora) || ahora->window() != m_control.window())
            return false;
        acaba();
        emit salida(razon);
        return false;
    }
    auto* caja = qobject_cast<QLineEdit*>(&m_control);
    if (objeto != caja)
        return false;
    if (razon != Qt::MenuBarFocusReason && !(razon == Qt::ActiveWindowFocusReason && m_guardada)) {
        m_guardada = false;
        return false;
    }
    if (evento->type() == QEvent::FocusOut)
        guardaSeleccion(*caja);
    else if (m_guardada)
        devuelveSeleccion(*caja);
    return false;
}

void ViajeAlMenu::guardaSeleccion(QLineEdit& caja)
{
    m_guardada = true;
    m_texto = caja.text();
    m_inicio = caja.selectionStart();
    m_largo = caja.selectionLength();
    m_cursor = caja.cursorPosition();
}

void ViajeAlMenu::devuelveSeleccion(QLineEdit& caja)
{
    m_guardada = false;
    if (caja.text() != m_texto)
        return;
    // El cursor queda en el extremo de la selección donde estaba.
    if (m_inicio >= 0 && m_largo > 0 && m_cursor == m_inicio)
        caja.setSelection(m_inicio + m_largo, -m_largo);
    else if (m_inicio >= 0 && m_largo > 0)
        caja.setSelection(m_inicio, m_largo);
    else
        caja.setCursorPosition(m_cursor);
}

} // namespace plataforma
