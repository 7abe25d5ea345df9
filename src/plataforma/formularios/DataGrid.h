#pragma once

#include "plataforma/recordset/ColumnaDatos.h"
#include "plataforma/recordset/Recordset.h"

#include <QList>
#include <QVector>
#include <QWidget>

class QLabel;
class QTableView;

namespace plataforma {

class ModeloRecordset;

// Rejilla de datos de solo lectura sobre un recordset: muestra sus filas con
// su filtro y su orden, al momento, con columnas de título, campo y
// visibilidad del diseño. Su fila actual va a la par con la del recordset en
// los dos sentidos: mover el recordset mueve la rejilla, y la fila en la que el
// usuario pulsa (o a la que llega con las flechas) pasa a ser la actual del
// recordset, que es la que el programa lee o borra. La selección es aparte:
// el usuario selecciona una o varias filas (Ctrl, Mayús) y el programa
// pregunta cuántas hay; mover el recordset no la cambia.
class DataGrid : public QWidget {
    Q_OBJECT

public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // El recordset que muestra (nullptr: ninguno).
    void SetDataSource(RecordsetPtr recordset);
    RecordsetPtr DataSource() const;

    // Columnas del diseño, en orden; sin ninguna, una por campo.
    void SetColumnas(const QVector<ColumnaDatos>& columnas);
    QVector<ColumnaDatos> Columnas() const;
    void SetAnchoColumna(int columna, int twips);
    // Título sobre la rejilla; vacío, sin título.
    void SetCaption(const QString& titulo);
    QString Caption() const;

    // Filas seleccionadas, por su posición visible, de menor a mayor.
    QList<int> FilasSeleccionadas() const;
    int NumFilasSeleccionadas() const;
    void LimpiaSeleccion();
    // Posición visible de la fila actual, -1 si no hay.
    int FilaActual() const;
    // Texto de la columna i (las ocultas cuentan) de la fila actual; vacío
    // sin fila actual o con la columna sin campo. Fuera de rango: error 9.
    QString Columna(int i) const;
    // Texto de una celda de cualquier fila visible (la seleccionada, por
    // ejemplo); vacío fuera de las filas. Columna fuera de rango: error 9.
    QString Celda(int fila, int columna) const;
    // Vuelve a leer todas las filas (la rejilla ya sigue los cambios sola).
    void Refresca();

    QTableView* Tabla() const { return m_tabla; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void aplicaColumnas();
    void llenaAncho();
    int ultimaColumna() const;
    void sigueAlRecordset();
    void sigueAlUsuario(int fila);

    QLabel* m_titulo;
    QTableView* m_tabla;
    ModeloRecordset* m_modelo;
    bool m_siguiendo = false;
    // Ancho propio de la última columna a la vista, antes de estirarla.
    int m_anchoUltima = -1;
    bool m_llenando = false;
};

} // namespace plataforma
