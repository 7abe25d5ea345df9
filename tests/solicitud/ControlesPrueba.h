#pragma once

#include "ComoUsuario.h"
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

// Lo que hace el usuario con los controles del formulario (ComoUsuario), con
// las comprobaciones de cada paso y lo que aquí hace falta además: salir de
// un control, pulsar un botón, pulsar una fila de una rejilla. Cada acción
// deja correr la cola de eventos (el TAB en cola, por ejemplo), como cuando el
// usuario espera a ver el resultado.
namespace Usuario {

inline void Espera()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Lo que recibe las teclas: la línea de un combo, o la propia caja.
inline QWidget& Destino(QWidget& control)
{
    auto* combo = qobject_cast<plataforma::DataCombo*>(&control);
    return combo ? *static_cast<QWidget*>(combo->Linea()) : control;
}

// Elige con el ratón la fila de la lista del combo cuyo valor es el dado.
inline void Elige(plataforma::DataCombo& combo, const QString& valor)
{
    QVERIFY2(combo.isVisible() && combo.isEnabled(), qPrintable(combo.objectName()));
    QVERIFY2(ComoUsuario::elige(combo, valor),
             qPrintable(QStringLiteral("%1 no lista %2").arg(combo.objectName(), valor)));
    Espera();
    // La plataforma sin pantalla deja activa la lista ya cerrada: la
    // activación vuelve al formulario, como en el escritorio.
    if (QApplication::activeWindow() != combo.window()) {
        QApplication::setActiveWindow(combo.window());
        QVERIFY(QTest::qWaitForWindowActive(combo.window()));
        Espera();
    }
}

// Teclea en un combo o en una caja, con el foco en ella. Cada carácter llega
// tal cual, mayúsculas y acentos incluidos.
inline void Teclea(QWidget& control, const QString& texto)
{
    QWidget& destino = Destino(control);
    ComoUsuario::foco(destino);
    QTest::keyClicks(&destino, texto);
    Espera();
}

// Sale del control con el tabulador.
inline void Sal(QWidget& control)
{
    QWidget& destino = Destino(control);
    if (!destino.hasFocus())
        ComoUsuario::foco(destino);
    ComoUsuario::tab();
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
