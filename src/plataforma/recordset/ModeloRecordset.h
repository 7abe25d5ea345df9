#pragma once

#include "plataforma/recordset/ColumnaDatos.h"
#include "plataforma/recordset/Recordset.h"

#include <QAbstractTableModel>
#include <QVector>

namespace plataforma {

// Modelo de tabla sobre las filas que ve un recordset (con su filtro y su
// orden), para las listas y rejillas ligadas. Sigue al recordset al momento:
// un filtro, un orden, una fila añadida, borrada o cambiada, también a través
// de un clon, llegan a las vistas con las señales de modelo que corresponden.
// Es de solo lectura y nunca mueve la fila actual del recordset.
class ModeloRecordset : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModeloRecordset(QObject* parent = nullptr);

    // nullptr deja el modelo vacío.
    void SetRecordset(RecordsetPtr recordset);
    const RecordsetPtr& recordset() const { return m_recordset; }

    // Columnas del diseño. Sin ninguna, una por campo, titulada con su nombre.
    void SetColumnas(const QVector<ColumnaDatos>& columnas);
    // Las columnas que se muestran (las del diseño o las de los campos).
    QVector<ColumnaDatos> columnas() const;
    // Campo del recordset de una columna, o -1 si no está ligada a ninguno.
    int campoDeColumna(int columna) const;
    // Valor de una celda (Null si la columna no está ligada o la fila no existe).
    QVariant valor(int fila, int columna) const;
    // Entre el aviso de antes y el de después de un cambio de filas. Lo que la
    // vista hace entonces por su cuenta (mover su fila actual al quitar la que
    // lo era) no es cosa del usuario y no debe llegar al recordset.
    bool cambiandoFilas() const { return m_cambiando > 0; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;

private:
    void resuelveCampos();
    bool abierto() const;

    RecordsetPtr m_recordset;
    QVector<ColumnaDatos> m_diseno;
    QVector<ColumnaDatos> m_efectivas;
    QVector<int> m_campos;
    int m_cambiando = 0;
};

} // namespace plataforma
