#include "DataCombo.h"

#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/recordset/ModeloRecordset.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace plataforma {

// La ventana emergente de la lista. El foco se queda en la línea del combo:
// las teclas que llegan aquí se reparten entre la lista y la línea.
class ListaDesplegable : public QFrame {
public:
    explicit ListaDesplegable(QWidget* dueno)
        : QFrame(dueno, Qt::Popup)
        , vista(new QTableView(this))
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        auto* capa = new QVBoxLayout(this);
        capa->setContentsMargins(1, 1, 1, 1);
        capa->addWidget(vista);
        vista->setFocusPolicy(Qt::NoFocus);
        vista->setSelectionBehavior(QAbstractItemView::SelectRows);
        vista->setSelectionMode(QAbstractItemView::SingleSelection);
        vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
        vista->setAlternatingRowColors(true);
        vista->setWordWrap(false);
        vista->verticalHeader()->hide();
        vista->horizontalHeader()->setHighlightSections(false);
        vista->horizontalHeader()->setStretchLastSection(true);
    }

    QTableView* vista;
    std::function<void()> alOcultar;
    std::function<bool(QKeyEvent*)> alTeclear;

protected:
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (!alTeclear || !alTeclear(evento))
            QFrame::keyPressEvent(evento);
    }
    void hideEvent(QHideEvent* evento) override
    {
        QFrame::hideEvent(evento);
        if (alOcultar)
            alOcultar();
    }
};

template <class F>
bool DataCombo::lanza(F emision)
{
    QPointer<DataCombo> yo(this);
    EjecutaEvento(emision);
    return !yo.isNull();
}

DataCombo::DataCombo(QWidget* parent)
    : QWidget(parent)
    , m_linea(new QLineEdit(this))
    , m_boton(new QToolButton(this))
    , m_lista(new ListaDesplegable(this))
    , m_modelo(new ModeloRecordset(this))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(m_linea);
    capa->addWidget(m_boton);
    m_boton->setArrowType(Qt::DownArrow);
    m_boton->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_linea);
    setAttribute(Qt::WA_InputMethodEnabled);

    // Todo lo que entra en la línea pasa por Tecla: sin menú ni arrastre que lo salten.
    m_linea->setContextMenuPolicy(Qt::NoContextMenu);
    m_linea->setAcceptDrops(false);
    m_linea->installEventFilter(this);
    connect(m_linea, &QLineEdit::textEdited, this, [this] {
        if (!m_escribiendo)
            alTeclear();
    });

    m_lista->vista->setModel(m_modelo);
    m_lista->alOcultar = [this] {
        // Cerrada por Qt (clic fuera): el evento va después, fuera del cierre.
        if (!m_cerrandoYo)
            QMetaObject::invokeMethod(this, [this] { lanza([this] { emit Cierre(); }); },
                                      Qt::QueuedConnection);
    };
    m_lista->alTeclear = [this](QKeyEvent* e) {
        if (!teclaEnLista(e))
            QApplication::sendEvent(m_linea, e);
        return true;
    };
    connect(m_lista->vista, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& indice) { eligeDeLista(indice.row()); });
    connect(m_boton, &QToolButton::clicked, this, [this] {
        if (ListaAbierta())
            CierraLista();
        else
            AbreLista();
    });
    // Las columnas generadas cambian con los campos del recordset.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, &DataCombo::aplicaColumnas);
    connect(qApp, &QApplication::focusChanged, this, &DataCombo::focoCambiado);
}

DataCombo::~DataCombo() = default;

// --- ligadura ------------------------------------------------------------------

void DataCombo::SetDataSourceList(RecordsetPtr recordset)
{
    m_modelo->SetRecordset(std::move(recordset));
}

RecordsetPtr DataCombo::DataSourceList() const
{
    return m_modelo->recordset();
}

void DataCombo::SetCampoValor(const QString& campo)
{
    m_campoValor = campo;
}

QString DataCombo::CampoValor() const
{
    return m_campoValor;
}

void DataCombo::SetCampoMostrado(const QString& campo)
{
    m_campoMostrado = campo;
}

QString DataCombo::CampoMostrado() const
{
    return m_campoMostrado;
}

void DataCombo::SetListaAlDia(bool alDia)
{
    m_listaAlDia = alDia;
    if (alDia)
        m_modelo->SetRecordset(m_modelo->recordset());
}

bool DataCombo::ListaAlDia() const
{
    return m_listaAlDia;
}

void DataCombo::SetPropiedad(int dispid, const QVariant& valor)
{
    switch (dispid) {
    case DispidCampoValor: SetCampoValor(valor.toString()); return;
    case DispidCampoMostrado: SetCampoMostrado(valor.toString()); return;
    case DispidListaAlDia: SetListaAlDia(valor.toBool()); return;
    default:
        throw ErrorPrograma(438, QStringLiteral("El objeto no admite esta propiedad o método"));
    }
}

QVariant DataCombo::Propiedad(int dispid) const
{
    switch (dispid) {
    case DispidCampoValor: return CampoValor();
    case DispidCampoMostrado: return CampoMostrado();
    case DispidListaAlDia: return ListaAlDia();
    default:
        throw ErrorPrograma(438, QStringLiteral("El objeto no admite esta propiedad o método"));
    }
}

int DataCombo::campoValor() const
{
    const RecordsetPtr& rs = m_modelo->recordset();
    if (!rs || rs->NumCampos() == 0)
        return -1;
    return m_campoValor.isEmpty() ? 0 : rs->IndiceCampo(m_campoValor);
}

int DataCombo::campoMostrado() const
{
    const RecordsetPtr& rs = m_modelo->recordset();
    if (!rs || rs->NumCampos() == 0)
        return -1;
    if (!m_campoMostrado.isEmpty())
        return rs->IndiceCampo(m_campoMostrado);
    return rs->NumCampos() > 1 ? 1 : 0;
}

// --- columnas --------------------------------------------------------------------

void DataCombo::SetColumnas(const QVector<ColumnaDatos>& columnas)
{
    m_modelo->SetColumnas(columnas);
}

void DataCombo::aplicaColumnas()
{
    const QVector<ColumnaDatos> efectivas = m_modelo->columnas();
    QTableView* vista = m_lista->vista;
    for (int i = 0; i < efectivas.size(); ++i) {
        vista->setColumnHidden(i, efectivas[i].oculta);
        if (efectivas[i].ancho > 0)
            vista->setColumnWidth(i, efectivas[i].ancho / ColumnaDatos::TwipsPorPixel);
    }
}

QVector<ColumnaDatos> DataCombo::Columnas() const
{
    return m_modelo->columnas();
}

void DataCombo::SetAnchoColumna(int columna, int twips)
{
    QVector<ColumnaDatos> columnas = Columnas();
    if (columna < 0 || columna >= columnas.size())
        throw ErrorPrograma(NumError::SubindiceFueraDeIntervalo);
    columnas[columna].ancho = twips;
    SetColumnas(columnas);
}

int DataCombo::NumColumnas() const
{
    return m_modelo->columnCount();
}

QString DataCombo::Columna(int i) const
{
    const QVector<ColumnaDatos> columnas = Columnas();
    if (i < 0 || i >= columnas.size())
        throw ErrorPrograma(NumError::SubindiceFueraDeIntervalo);
    return m_filaElegida.value(columnas[i].campo.toCaseFolded()).toString();
}

// --- valor y texto -------------------------------------------------------------------

void DataCombo::elige(int fila)
{
    const RecordsetPtr& rs = m_modelo->recordset();
    m_filaElegida.clear();
    for (int c = 0; c < rs->NumCampos(); ++c)
        m_filaElegida.insert(rs->NombreCampo(c).toCaseFolded(), rs->ValorEnFila(fila, c));
    m_valor = rs->ValorEnFila(fila, campoValor()).toString();
    m_linea->setText(rs->ValorEnFila(fila, campoMostrado()).toString());
}

void DataCombo::olvidaFila()
{
    m_filaElegida.clear();
}

void DataCombo::SetValue(const QString& valor)
{
    const RecordsetPtr& rs = m_modelo->recordset();
    const int fila = valor.isEmpty() || !rs ? -1 : rs->PrimeraFilaCon(campoValor(), valor);
    if (fila >= 0) {
        elige(fila);
        return;
    }
    olvidaFila();
    m_valor = valor;
    m_linea->setText(valor);
}

QString DataCombo::Text() const
{
    return m_linea->text();
}

void DataCombo::SetText(const QString& texto)
{
    const RecordsetPtr& rs = m_modelo->recordset();
    const int fila = texto.isEmpty() || !rs ? -1 : rs->PrimeraFilaCon(campoMostrado(), texto);
    if (fila >= 0) {
        elige(fila);
        return;
    }
    olvidaFila();
    m_valor = texto;
    m_linea->setText(texto);
}

bool DataCombo::ValorEnLista() const
{
    const RecordsetPtr& rs = m_modelo->recordset();
    return !m_valor.isEmpty() && rs && rs->PrimeraFilaCon(campoValor(), m_valor) >= 0;
}

bool DataCombo::IsItemInList() const
{
    const RecordsetPtr& rs = m_modelo->recordset();
    const QString texto = Text();
    return !texto.isEmpty() && rs && rs->PrimeraFilaCon(campoMostrado(), texto) >= 0;
}

void DataCombo::alTeclear()
{
    const RecordsetPtr& rs = m_modelo->recordset();
    const QString texto = Text();
    const int fila = texto.isEmpty() || !rs ? -1 : rs->PrimeraFilaCon(campoMostrado(), texto);
    if (fila >= 0) {
        // Se toma el valor de la fila sin tocar lo tecleado ni el cursor.
        const int campo = campoValor();
        m_filaElegida.clear();
        for (int c = 0; c < rs->NumCampos(); ++c)
            m_filaElegida.insert(rs->NombreCampo(c).toCaseFolded(), rs->ValorEnFila(fila, c));
        m_valor = rs->ValorEnFila(fila, campo).toString();
    } else {
        olvidaFila();
        m_valor = texto;
    }
    if (ListaAbierta() && !texto.isEmpty()) {
        // Con la lista abierta, se señala la primera fila que empieza por lo tecleado.
        const int mostrado = campoMostrado();
        for (int f = 0; f < m_modelo->rowCount(); ++f) {
            if (rs->ValorEnFila(f, mostrado).toString().startsWith(texto, Qt::CaseInsensitive)) {
                m_lista->vista->setCurrentIndex(m_modelo->index(f, 0));
                m_lista->vista->scrollTo(m_modelo->index(f, 0));
                break;
            }
        }
    }
    lanza([this] { emit Cambio(); });
}

// --- lista desplegable ------------------------------------------------------------------

QTableView* DataCombo::Lista() const
{
    return m_lista->vista;
}

bool DataCombo::ListaAbierta() const
{
    return m_lista->isVisible();
}

void DataCombo::colocaLista()
{
    QTableView* vista = m_lista->vista;
    int ancho = 0;
    for (int i = 0; i < m_modelo->columnCount(); ++i)
        if (!vista->isColumnHidden(i))
            ancho += vista->columnWidth(i);
    ancho += vista->verticalScrollBar()->sizeHint().width() + 4;
    const int filas = std::clamp(m_modelo->rowCount(), 1, 10);
    const int alto = vista->horizontalHeader()->sizeHint().height()
        + filas * vista->verticalHeader()->defaultSectionSize() + 4;
    QRect zona(mapToGlobal(QPoint(0, height())), QSize(std::max(ancho, width()), alto));
    if (const QScreen* pantalla = screen()) {
        const QRect disponible = pantalla->availableGeometry();
        if (zona.bottom() > disponible.bottom())
            zona.moveBottom(mapToGlobal(QPoint(0, 0)).y());
    }
    m_lista->setGeometry(zona);
}

void DataCombo::AbreLista()
{
    if (!isEnabled() || ListaAbierta())
        return;
    colocaLista();
    QTableView* vista = m_lista->vista;
    const RecordsetPtr& rs = m_modelo->recordset();
    int fila = -1;
    if (rs && !m_valor.isEmpty() && HayFilaElegida())
        fila = rs->PrimeraFilaCon(campoValor(), m_valor);
    vista->clearSelection();
    if (fila >= 0) {
        vista->setCurrentIndex(m_modelo->index(fila, 0));
        vista->scrollTo(m_modelo->index(fila, 0), QAbstractItemView::PositionAtCenter);
    } else {
        vista->setCurrentIndex(QModelIndex());
        vista->scrollToTop();
    }
    m_lista->show();
}

void DataCombo::CierraLista()
{
    if (!ListaAbierta())
        return;
    m_cerrandoYo = true;
    m_lista->hide();
    m_cerrandoYo = false;
    lanza([this] { emit Cierre(); });
}

void DataCombo::eligeDeLista(int fila)
{
    if (fila < 0 || fila >= m_modelo->rowCount())
        return;
    const QString antes = Text();
    elige(fila);
    m_cerrandoYo = true;
    m_lista->hide();
    m_cerrandoYo = false;
    if (Text() != antes && !lanza([this] { emit Cambio(); }))
        return;
    if (!lanza([this] { emit Cierre(); }))
        return;
    lanza([this] { emit Seleccion(); });
}

void DataCombo::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::EnabledChange && !isEnabled() && ListaAbierta()) {
        // Cerrada por el programa, sin evento: el manejador que desactiva el
        // combo no debe volver a entrar en los suyos.
        m_cerrandoYo = true;
        m_lista->hide();
        m_cerrandoYo = false;
    }
}

// --- teclado y foco ---------------------------------------------------------------------

bool DataCombo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_linea && evento->type() == QEvent::KeyPress)
        return teclaEnLinea(static_cast<QKeyEvent*>(evento));
    return QWidget::eventFilter(objeto, evento);
}

bool DataCombo::teclaEnLinea(QKeyEvent* e)
{
    const int tecla = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers();
    if (ListaAbierta()) {
        // Con la lista abierta, sus teclas son suyas aunque lleguen a la línea.
        switch (tecla) {
        case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape: case Qt::Key_F4:
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
        case Qt::Key_Tab: case Qt::Key_Backtab:
            return teclaEnLista(e);
        default:
            break;
        }
    }
    if (tecla == Qt::Key_F4
        || ((mods & Qt::AltModifier) && (tecla == Qt::Key_Down || tecla == Qt::Key_Up))) {
        if (ListaAbierta())
            CierraLista();
        else
            AbreLista();
        return true;
    }
    if (!ListaAbierta() && tecla == Qt::Key_Down && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        AbreLista();
        return true;
    }

    const QString antes = Text();
    auto pasa = [&](int codigo) {
        // Un carácter por Tecla; false si el combo ya no existe.
        if (!lanza([&] { emit Tecla(codigo); }))
            return false;
        if (codigo == 0)
            return true;
        m_escribiendo = true;
        if (codigo == 8)
            m_linea->backspace();
        else if (codigo == 127)
            m_linea->del();
        else if (codigo != 13)
            m_linea->insert(QString(QChar(codigo)));
        m_escribiendo = false;
        return true;
    };

    if (e->matches(QKeySequence::Paste)) {
        const QString pegado = QGuiApplication::clipboard()->text();
        for (const QChar c : pegado)
            if (!pasa(c.unicode()))
                return true;
        if (Text() != antes)
            alTeclear();
        return true;
    }

    int codigo = 0;
    if (e->matches(QKeySequence::Cut) || tecla == Qt::Key_Delete)
        codigo = 127;
    else if (tecla == Qt::Key_Backspace)
        codigo = 8;
    else if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
        codigo = 13;
    else if (!e->text().isEmpty() && e->text().at(0).isPrint() && !(mods & Qt::ControlModifier))
        codigo = e->text().at(0).unicode();
    else
        return false; // movimientos del cursor y demás: los hace la línea

    if (codigo == 127 && e->matches(QKeySequence::Cut)) {
        // Cortar es borrar lo seleccionado, dejándolo en el portapapeles.
        const int original = codigo;
        if (!lanza([&] { emit Tecla(codigo); }) || codigo == 0)
            return true;
        if (codigo == original) {
            m_escribiendo = true;
            m_linea->cut();
            m_escribiendo = false;
            if (Text() != antes)
                alTeclear();
            return true;
        }
        m_escribiendo = true;
        m_linea->insert(QString(QChar(codigo)));
        m_escribiendo = false;
        if (Text() != antes)
            alTeclear();
        return true;
    }

    if (!pasa(codigo))
        return true;
    if (Text() != antes)
        alTeclear();
    return true;
}

bool DataCombo::teclaEnLista(QKeyEvent* e)
{
    QTableView* vista = m_lista->vista;
    const int tecla = e->key();
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (vista->currentIndex().isValid())
            eligeDeLista(vista->currentIndex().row());
        else
            CierraLista();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_F4:
        CierraLista();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (e->modifiers() & Qt::AltModifier) {
            CierraLista();
            return true;
        }
        Q_FALLTHROUGH();
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!vista->currentIndex().isValid() && m_modelo->rowCount() > 0) {
            vista->setCurrentIndex(m_modelo->index(0, 0));
            return true;
        }
        QApplication::sendEvent(vista, e);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        CierraLista();
        return false; // la línea pasa el foco al siguiente control
    default:
        QApplication::sendEvent(m_linea, e);
        return true;
    }
}

bool DataCombo::esMio(const QWidget* w) const
{
    return w && (w == this || isAncestorOf(w) || w == m_lista || m_lista->isAncestorOf(w));
}

void DataCombo::focoCambiado(QWidget* antes, QWidget* ahora)
{
    // Solo cuenta el paso a otro control de la misma ventana: abrir un
    // mensaje o cambiar de aplicación no es salir del combo.
    if (!esMio(antes) || !ahora || esMio(ahora) || ahora->window() != window())
        return;
    if (ListaAbierta()) {
        m_cerrandoYo = true;
        m_lista->hide();
        m_cerrandoYo = false;
    }
    lanza([this] { emit Salida(); });
}

} // namespace plataforma
