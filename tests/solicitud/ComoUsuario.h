#pragma once

#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/DataGrid.h"
#include "plataforma/recordset/ModeloRecordset.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

// Lo que hace un usuario con los controles del formulario, a través de los
// mismos eventos que él: foco, teclas y clics.
namespace ComoUsuario {

inline void foco(QWidget& control)
{
    control.window()->activateWindow();
    control.setFocus(Qt::MouseFocusReason);
    QTest::qWait(0);
}

// Teclea el texto en lo que tenga el foco, tecla a tecla (las mayúsculas
// con Mayús), dejando correr lo que quede en cola entre una y otra.
inline void teclea(const QString& texto)
{
    for (const QChar c : texto) {
        QWidget* destino = QApplication::focusWidget();
        if (!destino)
            return;
        const Qt::KeyboardModifiers mod = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        const int tecla = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                          : c.isDigit() ? Qt::Key_0 + (c.unicode() - '0')
                                        : 0;
        if (tecla && c.unicode() < 128)
            QTest::sendKeyEvent(QTest::Click, destino, Qt::Key(tecla), QString(c), mod);
        else
            QTest::keyClicks(destino, QString(c));
        QTest::qWait(0);
    }
}

inline void escribe(QWidget& control, const QString& texto)
{
    foco(control);
    teclea(texto);
}

inline void tab()
{
    if (QWidget* w = QApplication::focusWidget())
        QTest::keyClick(w, Qt::Key_Tab);
    QTest::qWait(0);
}

// Elige de la lista del combo la fila cuyo valor es el dado, con un clic.
inline bool elige(plataforma::DataCombo& combo, const QString& valor)
{
    foco(combo);
    combo.AbreLista();
    QTableView* lista = combo.Lista();
    auto* modelo = qobject_cast<plataforma::ModeloRecordset*>(lista->model());
    if (!modelo || !modelo->recordset())
        return false;
    const QString campo = combo.CampoValor().isEmpty() ? modelo->recordset()->NombreCampo(0) : combo.CampoValor();
    const int campoValor = modelo->recordset()->IndiceCampo(campo);
    int columna = 0;
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (modelo->campoDeColumna(c) == campoValor)
            columna = c;
    int visible = 0;
    while (visible < modelo->columnCount() - 1 && lista->isColumnHidden(visible))
        ++visible;
    for (int fila = 0; fila < modelo->rowCount(); ++fila) {
        if (modelo->valor(fila, columna).toString() == valor) {
            const QModelIndex celda = modelo->index(fila, visible);
            lista->scrollTo(celda);
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(celda).center());
            QTest::qWait(0);
            return true;
        }
    }
    combo.CierraLista();
    return false;
}

} // namespace ComoUsuario
