/*
 * A Qt table model that shows the rows of a Recordset in a list or grid. Its columns come from the
 * form design or, when the design gives none, one per recordset field. m_campos maps each column
 * to a field number, or -1 when it is not bound. The recordset's before and after signals become
 * matching begin/end model notifications, so each before signal must be followed by its after
 * signal. m_cambiando counts the notifications still open. Cells are read-only and shown as text.
 */
#include "ModeloRecordset.h"

namespace plataforma {

ModeloRecordset::ModeloRecordset(QObject* parent)
    : QAbstractTableModel(parent)
{
}

// The whole swap happens inside one model reset, and every connection from the old recordset to
// this model is dropped first. A null recordset leaves the model with no rows.
void ModeloRecordset::SetRecordset(RecordsetPtr recordset)
{
    beginResetModel();
    if (m_recordset)
        disconnect(m_recordset.get(), nullptr, this, nullptr);
    m_recordset = std::move(recordset);
    if (Recordset* rs = m_recordset.get()) {
        connect(rs, &Recordset::antesDeCambiarFilas, this, [this] {
            ++m_cambiando;
            beginResetModel();
        });
        // Columns are resolved again after a full change, because the recordset's fields may now
        // be different.
        connect(rs, &Recordset::filasCambiadas, this, [this] {
            resuelveCampos();
            endResetModel();
            --m_cambiando;
        });
        connect(rs, &Recordset::antesDeAnadirFila, this, [this](int fila) {
            ++m_cambiando;
            beginInsertRows({}, fila, fila);
        });
        connect(rs, &Recordset::filaAnadida, this, [this] {
            endInsertRows();
            --m_cambiando;
        });
        connect(rs, &Recordset::antesDeQuitarFila, this, [this](int fila) {
            ++m_cambiando;
            beginRemoveRows({}, fila, fila);
        });
        connect(rs, &Recordset::filaQuitada, this, [this] {
            endRemoveRows();
            --m_cambiando;
        });
        // A field may appear in several columns, or in none, so each column bound to it is told
        // separately.
        connect(rs, &Recordset::valorCambiado, this, [this](int fila, int campo) {
            for (int c = 0; c < m_campos.size(); ++c)
                if (m_campos[c] == campo)
                    emit dataChanged(index(fila, c), index(fila, c));
        });
    }
    resuelveCampos();
    endResetModel();
}

void ModeloRecordset::SetColumnas(const QVector<ColumnaDatos>& columnas)
{
    beginResetModel();
    m_diseno = columnas;
    resuelveCampos();
    endResetModel();
}

QVector<ColumnaDatos> ModeloRecordset::columnas() const
{
    return m_efectivas;
}

void ModeloRecordset::resuelveCampos()
{
    // Without a design, each field gets a visible column whose title and field are both the
    // field's name, with width 0.
    m_efectivas = m_diseno;
    if (m_efectivas.isEmpty() && m_recordset) {
        for (int c = 0; c < m_recordset->NumCampos(); ++c)
            m_efectivas.append({m_recordset->NombreCampo(c), m_recordset->NombreCampo(c), false, 0});
    }
    m_campos.clear();
    // m_campos stays parallel to m_efectivas. A column with an empty field, or with no recordset,
    // maps to -1.
    for (const ColumnaDatos& col : m_efectivas)
        m_campos.append(m_recordset && !col.campo.isEmpty() ? m_recordset->IndiceCampo(col.campo) : -1);
}

bool ModeloRecordset::abierto() const
{
    return m_recordset && m_recordset->State() == EstadoRecordset::Abierto;
}

int ModeloRecordset::campoDeColumna(int columna) const
{
    return columna >= 0 && columna < m_campos.size() ? m_campos[columna] : -1;
}

QVariant ModeloRecordset::valor(int fila, int columna) const
{
    const int campo = campoDeColumna(columna);
    // Unbound columns, out-of-range rows and a closed recordset all give an empty value.
    if (!abierto() || campo < 0 || fila < 0 || fila >= rowCount())
        return {};
    return m_recordset->ValorEnFila(fila, campo);
}

int ModeloRecordset::rowCount(const QModelIndex& padre) const
{
    // The table is flat, so an index with a parent has no rows.
    if (padre.isValid() || !abierto())
        return 0;
    return m_recordset->RecordCount();
}

int ModeloRecordset::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(m_efectivas.size());
}

QVariant ModeloRecordset::data(const QModelIndex& indice, int rol) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (rol != Qt::DisplayRole && rol != Qt::EditRole)
        return {};
    const QVariant v = valor(indice.row(), indice.column());
    // Display and edit both get the value as text, and a Null stays an invalid QVariant, so the
    // cell shows empty.
    return v.isNull() ? QVariant() : QVariant(v.toString());
}

QVariant ModeloRecordset::headerData(int seccion, Qt::Orientation orientacion, int rol) const
{
    if (rol != Qt::DisplayRole)
        return {};
    // Las filas no llevan número: su cabecera solo sirve para seleccionarlas.
    if (orientacion == Qt::Horizontal && seccion >= 0 && seccion < m_efectivas.size())
        return m_efectivas[seccion].titulo;
    return {};
}

Qt::ItemFlags ModeloRecordset::flags(const QModelIndex& indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    // No ItemIsEditable, so views cannot edit cells through this model.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace plataforma
