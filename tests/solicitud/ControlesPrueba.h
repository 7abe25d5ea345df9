#pragma once

#include "ProgramaPrueba.h"

#include "catalogues/ModCargaFicheros.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/DataGrid.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <functional>

// Lo que hace el usuario con los controles del formulario: elegir en la lista
// de un combo, salir de un control, pulsar un botón, pulsar una fila de una
// rejilla. Cada acción deja correr la cola de eventos (el TAB en cola, por
// ejemplo), como cuando el usuario espera a ver el resultado.
namespace Usuario {

inline void Espera()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Elige con el ratón la fila de la lista del combo cuyo valor es el dado.
inline void Elige(plataforma::DataCombo& combo, const QString& valor)
{
    QVERIFY2(combo.isVisible() && combo.isEnabled(), qPrintable(combo.objectName()));
    combo.setFocus();
    combo.AbreLista();
    QTableView* lista = combo.Lista();
    int columna = 0;
    const auto columnas = combo.Columnas();
    for (int c = 0; c < columnas.size(); ++c)
        if (columnas[c].campo.compare(combo.CampoValor(), Qt::CaseInsensitive) == 0)
            columna = c;
    int fila = -1;
    for (int r = 0; r < lista->model()->rowCount() && fila < 0; ++r)
        if (lista->model()->index(r, columna).data().toString() == valor)
            fila = r;
    QVERIFY2(fila >= 0, qPrintable(QStringLiteral("%1 no lista %2").arg(combo.objectName(), valor)));
    int visible = 0;
    while (visible < columnas.size() - 1 && lista->isColumnHidden(visible))
        ++visible;
    const QModelIndex indice = lista->model()->index(fila, visible);
    lista->scrollTo(indice);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(indice).center());
    Espera();
    // La plataforma sin pantalla deja activa la lista ya cerrada: la
    // activación vuelve al formulario, como en el escritorio.
    if (QApplication::activeWindow() != combo.window()) {
        QApplication::setActiveWindow(combo.window());
        QVERIFY(QTest::qWaitForWindowActive(combo.window()));
        Espera();
    }
}

// Teclea en un combo o en una caja, con el foco en ella.
inline void Teclea(QWidget& control, const QString& texto)
{
    auto* combo = qobject_cast<plataforma::DataCombo*>(&control);
    QWidget* destino = combo ? static_cast<QWidget*>(combo->Linea()) : &control;
    destino->setFocus();
    QTest::keyClicks(destino, texto);
    Espera();
}

// Sale del control con el tabulador.
inline void Sal(QWidget& control)
{
    auto* combo = qobject_cast<plataforma::DataCombo*>(&control);
    QWidget* destino = combo ? static_cast<QWidget*>(combo->Linea()) : &control;
    if (!destino->hasFocus())
        destino->setFocus();
    QTest::keyClick(destino, Qt::Key_Tab);
    Espera();
}

inline void Pulsa(QAbstractButton& boton)
{
    QVERIFY2(boton.isVisible() && boton.isEnabled(), qPrintable(boton.objectName()));
    QTest::mouseClick(&boton, Qt::LeftButton);
    Espera();
}

// Pulsa la fila de la rejilla (con Ctrl, la añade a la selección).
inline void Fila(plataforma::DataGrid& rejilla, int fila, Qt::KeyboardModifiers teclas = {})
{
    QTableView* t = rejilla.Tabla();
    const QModelIndex indice = t->model()->index(fila, 1);
    t->scrollTo(indice);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, teclas, t->visualRect(indice).center());
    Espera();
}

} // namespace Usuario

namespace Prueba {

// Formulario abierto y activo, con el foco de teclado en él. Como en el
// programa, no hay aún lista de plazas de ningún Cuerpo.
inline frmSolicitudes* Abre(ProgramaPrueba& programa)
{
    ModCargaFicheros::rsVacantesCuerpo.reset();
    ModCargaFicheros::rsResultasCuerpo.reset();
    frmSolicitudes* f = programa.abre();
    if (!f)
        return nullptr;
    QApplication::setActiveWindow(f);
    if (!QTest::qWaitForWindowActive(f))
        return nullptr;
    return f;
}

// Formulario abierto con un Cuerpo elegido de la lista (su Grupo lo pone él).
inline frmSolicitudes* ConCuerpo(ProgramaPrueba& programa, const QString& cuerpo)
{
    frmSolicitudes* f = Abre(programa);
    if (f)
        Usuario::Elige(*f->datos.cboCuerpo, cuerpo);
    return f;
}

// Filas de un recordset (sin su filtro) que cumplen una condición.
inline int Cuenta(const plataforma::RecordsetPtr& rs, const std::function<bool(const plataforma::Recordset&)>& cumple)
{
    const plataforma::RecordsetPtr copia = rs->Clone();
    int n = 0;
    for (int i = 0; i < copia->RecordCount(); ++i) {
        copia->IrAFila(i);
        if (cumple(*copia))
            ++n;
    }
    return n;
}

// Valores de un campo de las filas que se ven, en su orden.
inline QStringList Columna(const plataforma::RecordsetPtr& rs, const QString& campo)
{
    QStringList valores;
    const int c = rs->IndiceCampo(campo);
    for (int i = 0; i < rs->RecordCount(); ++i)
        valores << rs->ValorEnFila(i, c).toString();
    return valores;
}

} // namespace Prueba
