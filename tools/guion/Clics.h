#pragma once

#include <QPoint>

class QTabWidget;
class QTableView;
class QWidget;

namespace plataforma {
class DataCombo;
}

// El ratón del usuario: cada clic es pulsar y soltar el botón izquierdo sobre
// el control, con el bucle atendiendo lo que quede en cola entre una cosa y
// otra (la pérdida de foco de una caja que se lleva el clic, por ejemplo).
namespace Clics {

// Clic en un punto del control (sin punto, en su centro).
void Clic(QWidget& control, QPoint punto = {});

// Clic en la fila (desde 0) de una tabla, en su primera columna a la vista.
void ClicEnFila(QTableView& tabla, int fila);

// Clic en el combo, que abre su lista, y clic en la fila. Devuelve false si
// el combo no llegó a recibir el foco (y la lista no se abrió).
bool EligeEnCombo(plataforma::DataCombo& combo, int fila);

// Clic en la pestaña de la barra de pestañas.
void ClicEnPestana(QTabWidget& pestanas, int indice);

} // namespace Clics
