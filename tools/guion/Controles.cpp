/*
 * Resolves the names a script uses to widgets in the visible windows, and reads those widgets the
 * way a user would see them. NombreObjeto turns a script name into an object name. Busca and Exige
 * look for that object in each window that Ventanas returns, in order, and return the first match.
 * Exige and FallaClase stop the script through the current Interprete when nothing, or the wrong
 * class, matches. AlAlcance decides whether the mouse could reach a control, and Texto and Valor
 * read it according to its class.
 */
#include "Controles.h"

#include "Interprete.h"

#include "plataforma/formularios/DataCombo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>

namespace Controles {

namespace {

// A null pointer counts as not in view, so Ventanas can pass in activeModalWidget even when no
// modal window is open.
bool esVentanaALaVista(const QWidget* ventana)
{
    if (!ventana || !ventana->isVisible())
        return false;
    const Qt::WindowType tipo = ventana->windowType();
    return tipo != Qt::Popup && tipo != Qt::ToolTip && tipo != Qt::Desktop;
}

// Una página de una pestaña: Qt la oculta mientras se muestra otra.
bool esPaginaDePestana(const QWidget& widget)
{
    // A tab page's parent is the QTabWidget's internal QStackedWidget, so the check goes up two
    // levels.
    const auto* pila = qobject_cast<const QStackedWidget*>(widget.parentWidget());
    return pila && qobject_cast<const QTabWidget*>(pila->parentWidget());
}

} // namespace

QString NombreObjeto(const QString& nombre)
{
    // Accepts an identifier, optionally followed by a decimal index in parentheses. Anything else
    // gives an empty name, for example a name with spaces or "lblGrid(-1)". "lblGrid(2)" captures
    // "lblGrid" and "2" and gives "lblGrid_2"; "txtDNI" gives "txtDNI".
    static const QRegularExpression forma(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)(?:\\((\\d+)\\))?$"));
    const auto partes = forma.match(nombre);
    if (!partes.hasMatch())
        return {};
    // Group 2 has length 0 when the optional index is absent.
    if (partes.capturedLength(2) == 0)
        return partes.captured(1);
    return partes.captured(1) + QLatin1Char('_') + partes.captured(2);
}

QList<QWidget*> Ventanas()
{
    QList<QWidget*> ventanas;
    // The modal and main windows also appear among topLevelWidgets, so the check skips duplicates
    // and keeps their earlier position.
    auto anade = [&](QWidget* ventana) {
        if (esVentanaALaVista(ventana) && !ventanas.contains(ventana))
            ventanas.append(ventana);
    };
    anade(QApplication::activeModalWidget());
    anade(Interprete::actual().ventanaPrincipal());
    for (QWidget* ventana : QApplication::topLevelWidgets())
        anade(ventana);
    return ventanas;
}

QWidget* Busca(const QString& nombre)
{
    const QString objeto = NombreObjeto(nombre);
    if (objeto.isEmpty())
        return nullptr;
    // findChild searches recursively, so when a name exists in several windows, the first window
    // in Ventanas order wins.
    for (QWidget* ventana : Ventanas()) {
        if (QWidget* control = ventana->findChild<QWidget*>(objeto))
            return control;
    }
    return nullptr;
}

QWidget* Exige(const QString& nombre)
{
    QWidget* control = Busca(nombre);
    // falla does not return, so a null pointer is never handed back.
    if (!control)
        Interprete::actual().falla(QStringLiteral("no hay ningún control %1 en las ventanas abiertas").arg(nombre));
    return control;
}

void FallaClase(const QString& nombre, const QString& clase)
{
    Interprete::actual().falla(QStringLiteral("%1 no es %2").arg(nombre, clase));
}

bool AlAlcance(const QWidget& control)
{
    if (!control.isEnabled() || !esVentanaALaVista(control.window()))
        return false;
    // Con una ventana modal abierta, las demás no atienden al ratón.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && control.window() != modal)
        return false;
    // Only explicit hides count, walking up to the window. Pages that QTabWidget hides are
    // skipped, so a control on a tab that isn't shown still counts as reachable.
    for (const QWidget* w = &control; w && !w->isWindow(); w = w->parentWidget()) {
        if (w->isHidden() && !esPaginaDePestana(*w))
            return false;
    }
    return true;
}

QString Texto(const QWidget& control)
{
    // The order of the casts decides which reading is used for a widget that matches more than one
    // class.
    if (const auto* combo = qobject_cast<const plataforma::DataCombo*>(&control))
        return combo->Text();
    if (const auto* caja = qobject_cast<const QLineEdit*>(&control))
        return caja->text();
    if (const auto* boton = qobject_cast<const QAbstractButton*>(&control))
        return boton->text();
    if (const auto* etiqueta = qobject_cast<const QLabel*>(&control))
        return etiqueta->text();
    return {};
}

std::optional<QString> Valor(const QWidget& control)
{
    if (const auto* combo = qobject_cast<const plataforma::DataCombo*>(&control))
        return combo->Value();
    // Other buttons, such as push buttons, have no value.
    if (qobject_cast<const QRadioButton*>(&control) || qobject_cast<const QCheckBox*>(&control))
        return static_cast<const QAbstractButton&>(control).isChecked() ? QStringLiteral("1")
                                                                          : QStringLiteral("0");
    return std::nullopt;
}

} // namespace Controles
