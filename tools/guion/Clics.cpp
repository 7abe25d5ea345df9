#include "Clics.h"

#include "plataforma/formularios/DataCombo.h"

#include <QCheckBox>
#include <QApplication>
#include <QHeaderView>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace Clics {

namespace {

// Un botón de opción o una casilla solo se pulsa en su marca o en su texto,
// no en todo el ancho que le da la ventana.
QPoint puntoDePulsacion(const QWidget& control)
{
    const auto* opcion = qobject_cast<const QRadioButton*>(&control);
    const auto* casilla = qobject_cast<const QCheckBox*>(&control);
    if (!opcion && !casilla)
        return control.rect().center();
    const auto& boton = static_cast<const QAbstractButton&>(control);
    QStyleOptionButton estilo;
    estilo.initFrom(&boton);
    estilo.text = boton.text();
    estilo.icon = boton.icon();
    estilo.iconSize = boton.iconSize();
    const auto zona = opcion ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect;
    return boton.style()->subElementRect(zona, &estilo, &boton).center();
}

} // namespace

void Clic(QWidget& control, QPoint punto)
{
    if (punto.isNull())
        punto = puntoDePulsacion(control);
    QPointer<QWidget> destino(&control);
    QTest::mousePress(destino, Qt::LeftButton, Qt::NoModifier, punto);
    QCoreApplication::processEvents();
    if (destino)
        QTest::mouseRelease(destino, Qt::LeftButton, Qt::NoModifier, punto);
    QCoreApplication::processEvents();
}

void ClicEnFila(QTableView& tabla, int fila)
{
    int columna = 0;
    while (columna < tabla.model()->columnCount() && tabla.isColumnHidden(columna))
        ++columna;
    const QModelIndex celda = tabla.model()->index(fila, columna);
    tabla.scrollTo(celda);
    Clic(*tabla.viewport(), tabla.visualRect(celda).center());
}

bool EligeEnCombo(plataforma::DataCombo& combo, int fila)
{
    // El clic en el combo le da el foco; si la caja que lo tenía se lo
    // queda (su comprobación falló), el clic no llega y la lista no se abre.
    combo.setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    const QWidget* foco = QApplication::focusWidget();
    if (foco != &combo && !combo.isAncestorOf(foco))
        return false;
    combo.AbreLista();
    QCoreApplication::processEvents();
    if (!combo.ListaAbierta())
        return false;
    ClicEnFila(*combo.Lista(), fila);
    return true;
}

void ClicEnPestana(QTabWidget& pestanas, int indice)
{
    QTabBar* barra = pestanas.tabBar();
    Clic(*barra, barra->tabRect(indice).center());
}

} // namespace Clics
