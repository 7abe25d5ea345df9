/*
 * Shows a recordset in a read-only QTableView through a ModeloRecordset, with an optional title
 * label above it. The recordset's current row and the view's current index follow each other in
 * both directions, and the m_siguiendo flag stops each side from echoing the other. The last
 * visible column is stretched to reach the viewport's right edge. m_llenando marks the grid's own
 * resizes so they are not taken as the user's, and m_anchoUltima keeps the width the user chose.
 * After each model reset, hidden flags and widths are reapplied and only then is the current row
 * synced.
 */
#include "DataGrid.h"

#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/recordset/ModeloRecordset.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace plataforma {

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent)
    , m_titulo(new QLabel(this))
    , m_tabla(new QTableView(this))
    , m_modelo(new ModeloRecordset(this))
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(m_titulo);
    capa->addWidget(m_tabla);
    m_titulo->setAlignment(Qt::AlignCenter);
    m_titulo->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_titulo->hide();
    setFocusProxy(m_tabla);

    m_tabla->setModel(m_modelo);
    m_tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabla->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->setAlternatingRowColors(true);
    m_tabla->setWordWrap(false);
    // Row height is the font height plus 6 pixels of padding.
    m_tabla->verticalHeader()->setDefaultSectionSize(m_tabla->fontMetrics().height() + 6);
    m_tabla->horizontalHeader()->setHighlightSections(false);
    // Viewport resizes arrive through eventFilter, so the last column is re-stretched whenever the
    // visible area changes.
    m_tabla->viewport()->installEventFilter(this);
    connect(m_tabla->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int columna, int, int ancho) {
        // El usuario cambia el ancho de una columna: si es la última, ese es
        // ya su ancho propio; si es otra, la última se estira o encoge.
        if (m_llenando)
            return;
        // Dragging the last column sets its own width; dragging any other column only changes how
        // much room the last one must fill.
        if (columna == ultimaColumna())
            m_anchoUltima = ancho;
        llenaAncho();
    });

    // Después de que la vista haya procesado el cambio del modelo.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] {
        // Column settings go first so that the scrollTo in sigueAlRecordset lands on an already
        // visible column.
        aplicaColumnas();
        sigueAlRecordset();
    });
    connect(m_modelo, &QAbstractItemModel::rowsInserted, this, &DataGrid::sigueAlRecordset);
    connect(m_modelo, &QAbstractItemModel::rowsRemoved, this, &DataGrid::sigueAlRecordset);
    connect(m_tabla->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) {
                if (actual.isValid())
                    sigueAlUsuario(actual.row());
            });
}

DataGrid::~DataGrid() = default;

void DataGrid::SetDataSource(RecordsetPtr recordset)
{
    // Drops the old recordset's connections so that its row changes no longer move this grid.
    if (RecordsetPtr antes = m_modelo->recordset())
        disconnect(antes.get(), nullptr, this, nullptr);
    if (recordset)
        connect(recordset.get(), &Recordset::filaActualCambiada, this, &DataGrid::sigueAlRecordset);
    m_modelo->SetRecordset(std::move(recordset));
}

RecordsetPtr DataGrid::DataSource() const
{
    return m_modelo->recordset();
}

void DataGrid::SetColumnas(const QVector<ColumnaDatos>& columnas)
{
    m_modelo->SetColumnas(columnas);
}

QVector<ColumnaDatos> DataGrid::Columnas() const
{
    return m_modelo->columnas();
}

void DataGrid::SetAnchoColumna(int columna, int twips)
{
    QVector<ColumnaDatos> columnas = Columnas();
    if (columna < 0 || columna >= columnas.size())
        throw ErrorPrograma(NumError::SubindiceFueraDeIntervalo);
    columnas[columna].ancho = twips;
    SetColumnas(columnas);
}

void DataGrid::aplicaColumnas()
{
    const QVector<ColumnaDatos> columnas = m_modelo->columnas();
    m_llenando = true;
    for (int i = 0; i < columnas.size(); ++i) {
        m_tabla->setColumnHidden(i, columnas[i].oculta);
        if (columnas[i].ancho > 0)
            m_tabla->setColumnWidth(i, columnas[i].ancho / ColumnaDatos::TwipsPorPixel);
    }
    m_llenando = false;
    // Forgets the remembered width so the next llenaAncho takes the width just applied as the
    // column's own.
    m_anchoUltima = -1;
    llenaAncho();
}

bool DataGrid::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_tabla->viewport() && evento->type() == QEvent::Resize)
        llenaAncho();
    return QWidget::eventFilter(objeto, evento);
}

int DataGrid::ultimaColumna() const
{
    const QHeaderView* cabecera = m_tabla->horizontalHeader();
    // Walks visual positions from the right and skips hidden sections; returns a logical index, or
    // -1 when there is no visible column.
    for (int visual = cabecera->count() - 1; visual >= 0; --visual) {
        if (!cabecera->isSectionHidden(cabecera->logicalIndex(visual)))
            return cabecera->logicalIndex(visual);
    }
    return -1;
}

void DataGrid::llenaAncho()
{
    // Las columnas llegan hasta el borde derecho de la rejilla: la última se
    // estira si sobra sitio, nunca se estrecha por debajo de su ancho.
    QHeaderView* cabecera = m_tabla->horizontalHeader();
    const int ultima = ultimaColumna();
    if (ultima < 0)
        return;
    if (m_anchoUltima < 0)
        m_anchoUltima = cabecera->sectionSize(ultima);
    const int otras = cabecera->length() - cabecera->sectionSize(ultima);
    // For example, a 500-pixel viewport, a 450-pixel header and a last column of 100 give otras =
    // 350 and ancho = max(100, 150) = 150; with a 300-pixel viewport it stays at 100.
    const int ancho = std::max(m_anchoUltima, m_tabla->viewport()->width() - otras);
    if (ancho != cabecera->sectionSize(ultima)) {
        // Marks this resize as the grid's own so the sectionResized handler does not overwrite
        // m_anchoUltima.
        m_llenando = true;
        cabecera->resizeSection(ultima, ancho);
        m_llenando = false;
    }
}

void DataGrid::SetCaption(const QString& titulo)
{
    m_titulo->setText(titulo);
    m_titulo->setVisible(!titulo.isEmpty());
}

QString DataGrid::Caption() const
{
    return m_titulo->text();
}

QList<int> DataGrid::FilasSeleccionadas() const
{
    QList<int> filas;
    for (const QModelIndex& i : m_tabla->selectionModel()->selectedRows())
        filas.append(i.row());
    // Sorted so callers get ascending rows whatever order selectedRows returns.
    std::sort(filas.begin(), filas.end());
    return filas;
}

int DataGrid::NumFilasSeleccionadas() const
{
    return static_cast<int>(m_tabla->selectionModel()->selectedRows().size());
}

void DataGrid::LimpiaSeleccion()
{
    m_tabla->selectionModel()->clearSelection();
}

int DataGrid::FilaActual() const
{
    const RecordsetPtr& rs = m_modelo->recordset();
    return rs ? rs->FilaActual() : -1;
}

QString DataGrid::Columna(int i) const
{
    return Celda(FilaActual(), i);
}

QString DataGrid::Celda(int fila, int columna) const
{
    if (columna < 0 || columna >= m_modelo->columnCount())
        throw ErrorPrograma(NumError::SubindiceFueraDeIntervalo);
    return m_modelo->valor(fila, columna).toString();
}

void DataGrid::Refresca()
{
    m_modelo->SetRecordset(m_modelo->recordset());
}

void DataGrid::sigueAlRecordset()
{
    if (m_siguiendo)
        return;
    // setCurrentIndex below emits currentRowChanged, and this flag makes sigueAlUsuario ignore
    // that echo.
    m_siguiendo = true;
    const int fila = FilaActual();
    QItemSelectionModel* seleccion = m_tabla->selectionModel();
    if (fila < 0) {
        // NoUpdate moves only the current index and leaves the user's selection as it was.
        seleccion->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else if (seleccion->currentIndex().row() != fila) {
        int columna = 0;
        // Uses the first non-hidden column but stops at the last column, so the index always stays
        // inside the model.
        while (columna < m_modelo->columnCount() - 1 && m_tabla->isColumnHidden(columna))
            ++columna;
        const QModelIndex indice = m_modelo->index(fila, columna);
        seleccion->setCurrentIndex(indice, QItemSelectionModel::NoUpdate);
        m_tabla->scrollTo(indice);
    }
    m_siguiendo = false;
}

void DataGrid::sigueAlUsuario(int fila)
{
    const RecordsetPtr& rs = m_modelo->recordset();
    // Ignores row changes that the grid itself made, those caused while the model is changing
    // rows, and rows already current.
    if (m_siguiendo || m_modelo->cambiandoFilas() || !rs || rs->FilaActual() == fila)
        return;
    // Set before IrAFila so the filaActualCambiada it emits does not re-enter sigueAlRecordset.
    m_siguiendo = true;
    // La rejilla nunca lanza a través del bucle de eventos.
    Intenta([&] { rs->IrAFila(fila); });
    m_siguiendo = false;
}

} // namespace plataforma
