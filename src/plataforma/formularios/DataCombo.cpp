#include "DataCombo.h"
#include "BarraMenu.h"
#include "EntradaCaja.h"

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
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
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
        // Los anchos los reparte el combo al abrirla, hasta el último píxel.
        vista->horizontalHeader()->setStretchLastSection(false);
        vista->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        // Sin el mínimo de una vista con barras: una lista de una fila mide una fila.
        vista->setMinimumSize(1, 1);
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
    // Lo pegado con el teclado pasa por Tecla ya limpio; lo que no pasa por
    // Tecla (el botón central, un método de entrada) entra limpio igual.
    PreparaEntrada(*m_linea);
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
    // Lo que piden las columnas se vuelve a medir cuando cambian las filas; la
    // lista abierta (un filtro puesto mientras se teclea) se recoloca al momento.
    const auto porMedir = [this] {
        m_anchos.clear();
        if (ListaAbierta())
            colocaLista();
    };
    connect(m_modelo, &QAbstractItemModel::rowsInserted, this, porMedir);
    connect(m_modelo, &QAbstractItemModel::rowsRemoved, this, porMedir);
    connect(m_modelo, &QAbstractItemModel::dataChanged, this, porMedir);
    m_sigueElFoco = connect(qApp, &QApplication::focusChanged, this, &DataCombo::focoCambiado);
    // Si de la barra de menús el foco pasa a otro control, es salir entonces.
    m_salidaDelMenu = connect(&ViajeAlMenu::de(*m_linea), &ViajeAlMenu::salida, this, [this] {
        cierraSinEvento();
        lanza([this] { emit Salida(); });
    });
}

DataCombo::~DataCombo()
{
    // La conexión viviría hasta ~QObject, y la línea que se destruye después
    // cambia el foco: focoCambiado correría sobre un combo a medio destruir.
    disconnect(m_sigueElFoco);
    disconnect(m_salidaDelMenu);
    // La lista se oculta al destruirse: ya no hay combo al que avisar.
    m_lista->alOcultar = nullptr;
    m_lista->alTeclear = nullptr;
}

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
    m_anchos.clear();
    if (ListaAbierta())
        colocaLista();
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
    if (HayFilaElegida())
        return m_filaElegida.value(columnas[i].campo.toCaseFolded()).toString();
    // Un valor puesto por el programa cuando no estaba en la lista se lee de
    // su fila en cuanto la lista lo muestra.
    const int fila = filaDelValor();
    return fila < 0 ? QString() : textoEnFila(fila, m_modelo->campoDeColumna(i));
}

// --- valor y texto -------------------------------------------------------------------

void DataCombo::recuerdaFila(int fila)
{
    const RecordsetPtr& rs = m_modelo->recordset();
    m_filaElegida.clear();
    for (int c = 0; c < rs->NumCampos(); ++c)
        m_filaElegida.insert(rs->NombreCampo(c).toCaseFolded(), rs->ValorEnFila(fila, c));
}

QString DataCombo::textoEnFila(int fila, int campo) const
{
    // Un campo de valor o mostrado que el recordset no tiene se lee vacío.
    const RecordsetPtr& rs = m_modelo->recordset();
    if (campo < 0 || fila < 0 || fila >= m_modelo->rowCount())
        return QString();
    return rs->ValorEnFila(fila, campo).toString();
}

void DataCombo::elige(int fila)
{
    recuerdaFila(fila);
    m_soloTexto = false;
    m_valor = textoEnFila(fila, campoValor());
    m_linea->setText(textoEnFila(fila, campoMostrado()));
}

void DataCombo::olvidaFila()
{
    m_filaElegida.clear();
}

int DataCombo::filaDeTecleado(const QString& texto) const
{
    // Los blancos de los extremos no se ven: no hacen distinto lo tecleado.
    const QString buscado = texto.trimmed();
    const RecordsetPtr& rs = m_modelo->recordset();
    if (buscado.isEmpty() || !rs)
        return -1;
    int fila = rs->PrimeraFilaCon(campoMostrado(), buscado);
    if (fila < 0 && m_codigoTecleado)
        fila = rs->PrimeraFilaCon(campoValor(), buscado);
    return fila;
}

int DataCombo::filaDelValor() const
{
    const RecordsetPtr& rs = m_modelo->recordset();
    if (m_valor.isEmpty() || m_soloTexto || !rs)
        return -1;
    return rs->PrimeraFilaCon(campoValor(), m_valor);
}

void DataCombo::tomaTexto(const QString& texto)
{
    // Un texto sin fila es solo texto: su valor no es un elemento de la lista
    // aunque coincida con el código de alguna fila.
    olvidaFila();
    m_soloTexto = true;
    m_valor = texto;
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
    m_soloTexto = false;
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
    m_linea->setText(texto);
    tomaTexto(m_linea->text());
}

bool DataCombo::ValorEnLista() const
{
    return filaDelValor() >= 0;
}

bool DataCombo::IsItemInList() const
{
    const RecordsetPtr& rs = m_modelo->recordset();
    const QString texto = Text();
    return !texto.isEmpty() && rs && rs->PrimeraFilaCon(campoMostrado(), texto) >= 0;
}

int DataCombo::maxLength() const
{
    return LongitudMaxima(*m_linea);
}

void DataCombo::setMaxLength(int longitud)
{
    FijaLongitudMaxima(*m_linea, longitud);
}

void DataCombo::alTeclear()
{
    const QString texto = Text();
    const int fila = filaDeTecleado(texto);
    if (fila >= 0) {
        // La fila queda elegida como con la lista, sin tocar lo tecleado ni el cursor.
        recuerdaFila(fila);
        m_soloTexto = false;
        m_valor = textoEnFila(fila, campoValor());
    } else {
        tomaTexto(texto);
    }
    const QString buscado = texto.trimmed();
    if (ListaAbierta() && !buscado.isEmpty()) {
        // Con la lista abierta, se señala la primera fila que empieza por lo tecleado.
        const int mostrado = campoMostrado();
        const int valor = campoValor();
        for (int f = 0; f < m_modelo->rowCount(); ++f) {
            if (textoEnFila(f, mostrado).startsWith(buscado, Qt::CaseInsensitive)
                || (m_codigoTecleado && textoEnFila(f, valor).startsWith(buscado, Qt::CaseInsensitive))) {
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

const QVector<int>& DataCombo::anchosDeContenido()
{
    if (!m_anchos.isEmpty())
        return m_anchos;
    // Lo que pide cada columna visible: su título o su valor más ancho, con los
    // márgenes que la vista pone a cada celda. Los valores repetidos (una misma
    // institución o localidad en cientos de plazas) se miden una sola vez, y de
    // una lista de miles solo los más largos: el más ancho está entre ellos (las
    // cifras de los códigos miden todas lo mismo).
    constexpr int kMedidos = 400;
    QTableView* vista = m_lista->vista;
    const QFontMetrics metrica(vista->font());
    const int margen = 2 * (vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1)
        + (vista->showGrid() ? 1 : 0) + 2;
    const int filas = m_modelo->rowCount();
    m_anchos.fill(0, m_modelo->columnCount());
    for (int c = 0; c < m_anchos.size(); ++c) {
        if (vista->isColumnHidden(c))
            continue;
        QSet<QString> distintos;
        for (int f = 0; f < filas; ++f)
            distintos.insert(m_modelo->valor(f, c).toString());
        QList<QString> textos = distintos.values();
        if (textos.size() > kMedidos) {
            std::nth_element(textos.begin(), textos.begin() + kMedidos, textos.end(),
                             [](const QString& a, const QString& b) { return a.size() > b.size(); });
            textos.resize(kMedidos);
        }
        int ancho = vista->horizontalHeader()->sectionSizeHint(c);
        for (const QString& texto : textos)
            if (!texto.isEmpty())
                ancho = std::max(ancho, metrica.horizontalAdvance(texto) + margen);
        m_anchos[c] = ancho;
    }
    return m_anchos;
}

namespace {

// Reparte el ancho entre las columnas: cada una tiene lo que pide mientras
// quepan todas; si no, las más anchas se recortan a una misma medida, de modo
// que los códigos, estrechos, se ven siempre enteros.
QVector<int> reparteAncho(const QVector<int>& piden, int limite)
{
    QVector<int> anchos = piden;
    int total = 0;
    for (int a : piden)
        total += a;
    if (total <= limite)
        return anchos;
    QVector<int> orden = piden;
    std::sort(orden.begin(), orden.end());
    // La medida común: lo que queda, repartido entre las que no caben enteras.
    int resto = std::max(limite, 0);
    int tope = 0;
    for (int i = 0; i < orden.size(); ++i) {
        const int quedan = int(orden.size()) - i;
        if (orden[i] * quedan > resto) {
            tope = resto / quedan;
            break;
        }
        resto -= orden[i];
    }
    int sobra = std::max(limite, 0);
    for (int& a : anchos) {
        a = std::min(a, tope);
        sobra -= a;
    }
    // Los píxeles del redondeo, a las recortadas.
    for (int i = 0; i < anchos.size() && sobra > 0; ++i) {
        if (piden[i] > anchos[i]) {
            ++anchos[i];
            --sobra;
        }
    }
    return anchos;
}

} // namespace

void DataCombo::colocaLista()
{
    QTableView* vista = m_lista->vista;
    const QRect combo(mapToGlobal(QPoint(0, 0)), size());
    const QScreen* pantalla = QGuiApplication::screenAt(combo.center());
    if (!pantalla)
        pantalla = screen();
    const QRect disponible = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 1 << 20, 1 << 20);

    // Lo que ocupan el marco de la lista y el de la vista alrededor de las celdas.
    const QMargins capa = m_lista->layout()->contentsMargins();
    const int marcoAncho = 2 * (m_lista->frameWidth() + vista->frameWidth()) + capa.left() + capa.right();
    const int marcoAlto = 2 * (m_lista->frameWidth() + vista->frameWidth()) + capa.top() + capa.bottom();
    QHeaderView* cabecera = vista->horizontalHeader();
    const int altoCabecera = std::max(cabecera->minimumHeight(), cabecera->sizeHint().height());
    const int altoFila = vista->verticalHeader()->defaultSectionSize();
    // Las barras ocupan lo que piden (y su separación, en los estilos que las
    // dejan fuera del marco), como las coloca la vista.
    const int separacion = vista->style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, nullptr, vista)
        ? vista->style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, nullptr, vista)
        : 0;
    const int barra = vista->verticalScrollBar()->sizeHint().width() + separacion;
    const int barraAbajo = vista->horizontalScrollBar()->sizeHint().height() + separacion;
    const auto altoCon = [&](int n) { return marcoAlto + altoCabecera + n * altoFila; };

    // Hasta diez filas, todas si son menos; debajo del combo o, si no caben y
    // arriba hay más sitio, encima, con las que quepan.
    const int filas = m_modelo->rowCount();
    int aVer = std::clamp(filas, 1, 10);
    const int abajo = disponible.bottom() - combo.bottom();
    const int arriba = combo.top() - disponible.top();
    const bool haciaArriba = altoCon(aVer) > abajo && arriba > abajo;
    const int sitio = haciaArriba ? arriba : abajo;
    while (aVer > 1 && altoCon(aVer) > sitio)
        --aVer;
    const bool barraVertical = aVer < filas;

    // Las columnas a su medida, dentro del ancho de la pantalla; lo que falte
    // hasta el ancho del combo es para la columna que se muestra como texto.
    const QVector<int>& piden = anchosDeContenido();
    const int limite = disponible.width() - marcoAncho - (barraVertical ? barra : 0);
    QVector<int> anchos = reparteAncho(piden, limite);
    int total = 0;
    for (int a : anchos)
        total += a;
    const int minimo = std::min(width(), disponible.width()) - marcoAncho - (barraVertical ? barra : 0);
    if (total < minimo) {
        int ancha = -1;
        for (int c = 0; c < anchos.size(); ++c) {
            if (vista->isColumnHidden(c))
                continue;
            if (m_modelo->campoDeColumna(c) == campoMostrado() || ancha < 0)
                ancha = c;
            if (m_modelo->campoDeColumna(c) == campoMostrado())
                break;
        }
        if (ancha >= 0) {
            anchos[ancha] += minimo - total;
            total = minimo;
        }
    }
    const bool barraHorizontal = total > limite;
    for (int c = 0; c < anchos.size(); ++c)
        if (!vista->isColumnHidden(c))
            vista->setColumnWidth(c, anchos[c]);
    vista->setVerticalScrollBarPolicy(barraVertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    vista->setHorizontalScrollBarPolicy(barraHorizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);

    const QSize tamano(std::min(total, limite) + marcoAncho + (barraVertical ? barra : 0),
                       altoCon(aVer) + (barraHorizontal ? barraAbajo : 0));
    // Alineada a la izquierda del combo o, si se sale por la derecha, a su derecha.
    int x = combo.left();
    if (x + tamano.width() - 1 > disponible.right())
        x = combo.right() - tamano.width() + 1;
    x = std::clamp(x, disponible.left(), std::max(disponible.left(), disponible.right() - tamano.width() + 1));
    int y = haciaArriba ? combo.top() - tamano.height() : combo.bottom() + 1;
    y = std::clamp(y, disponible.top(), std::max(disponible.top(), disponible.bottom() - tamano.height() + 1));
    m_lista->setGeometry(QRect(QPoint(x, y), tamano));
}

void DataCombo::AbreLista()
{
    if (!isEnabled() || ListaAbierta())
        return;
    colocaLista();
    QTableView* vista = m_lista->vista;
    const int fila = filaDelValor();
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

void DataCombo::cierraSinEvento()
{
    // Cerrada por el programa al desactivar u ocultar el combo: el manejador
    // que lo hace no debe volver a entrar en los del combo.
    if (!ListaAbierta())
        return;
    m_cerrandoYo = true;
    m_lista->hide();
    m_cerrandoYo = false;
}

void DataCombo::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    if (evento->type() == QEvent::EnabledChange && !isEnabled())
        cierraSinEvento();
}

void DataCombo::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    cierraSinEvento();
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
    // Lo que escribe el usuario de una vez (una tecla, lo pegado) cabe en
    // lugar de lo seleccionado, sin pasar de la longitud máxima.
    int sitio = SitioParaEscribir(*m_linea);
    auto pasa = [&](int codigo) {
        // Un carácter por Tecla; false si el combo ya no existe.
        if (!lanza([&] { emit Tecla(codigo); }))
            return false;
        if (codigo == 0)
            return true;
        m_escribiendo = true;
        if (codigo == 8) {
            m_linea->backspace();
        } else if (codigo == 127) {
            m_linea->del();
        } else if (codigo != 13 && sitio > 0) {
            m_linea->insert(QString(QChar(codigo)));
            --sitio;
        }
        m_escribiendo = false;
        return true;
    };

    if (e->matches(QKeySequence::Paste)) {
        const QString pegado = TextoDeUnaLinea(QGuiApplication::clipboard()->text());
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
        if (sitio > 0)
            m_linea->insert(QString(QChar(codigo)));
        m_escribiendo = false;
        if (Text() != antes)
            alTeclear();
        return true;
    }

    if (codigo == 13) {
        // Intro que el manejador deja pasar sigue su camino (el botón por
        // defecto de un diálogo, por ejemplo); no escribe nada.
        if (!lanza([&] { emit Tecla(codigo); }))
            return true;
        return codigo == 0;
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
    if (esMio(antes) && qobject_cast<QMenuBar*>(ahora) && ahora->window() == window()) {
        // A la barra con el teclado: la salida se decide cuando la deja
        // (ViajeAlMenu).
        cierraSinEvento();
        return;
    }
    // Solo cuenta el paso a otro control de la misma ventana: abrir un
    // mensaje o cambiar de aplicación no es salir del combo.
    if (!esMio(antes) || !ahora || esMio(ahora) || ahora->window() != window())
        return;
    cierraSinEvento();
    lanza([this] { emit Salida(); });
}

} // namespace plataforma
