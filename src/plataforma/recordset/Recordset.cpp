/*
 * Implements a recordset as a view (Vista) over row data (Datos) that Clone lets several
 * recordsets share. Each view keeps its own filter, sort, visible row list and position, while
 * Delete only marks stored rows as deleted. A change made through one recordset patches its own
 * view at once and reaches the other views through otroAnadio, otroCambio and otroBorro. Those
 * either patch their visible rows or mark them stale, and recalcula then rebuilds a stale list on
 * the next read through aseguraAlDia. Changes to the row set are wrapped in before and after
 * signals so that bound models can follow them, and errors are thrown as ErrorPrograma.
 */
#include "Recordset.h"

#include "Criterio.h"
#include "DatosRecordset.h"
#include "OrdenTexto.h"
#include "plataforma/nucleo/ErrorPrograma.h"

#include <QMetaMethod>
#include <QPointer>
#include <QVarLengthArray>

#include <algorithm>
#include <numeric>

namespace plataforma {

using detalle::Columna;
using detalle::Datos;
using detalle::Nodo;

struct Recordset::Vista {
    EstadoRecordset estado = EstadoRecordset::Cerrado;

    QString textoFiltro;
    std::unique_ptr<Nodo> filtro;
    QString textoOrden;
    std::vector<std::pair<int, bool>> orden; // campo, descendente

    // Filas guardadas que se ven, en su orden. Sin orden, de menor a mayor.
    std::vector<int> filas;
    // Filas añadidas a través de este recordset desde que se puso su filtro u
    // orden: siguen viéndose aunque no lo cumplan.
    std::vector<int> propias;
    // Hay que recalcular las filas a la próxima lectura: otro recordset las ha
    // cambiado, o se acaba de poner un filtro o un orden (quitar un filtro y
    // poner otro enseguida cuesta así un solo cálculo).
    bool obsoleta = false;
    // Tras recalcular, la fila actual es la primera (filtro u orden nuevos).
    bool alPrincipio = false;

    // Posición: -1 BOF, filas.size() EOF. Tras Delete, sobreBorrada: la fila
    // actual ya no existe y pos señala la que la seguía.
    int pos = -1;
    bool sobreBorrada = false;

    // Posición de cada fila guardada (-1 si no se ve); solo con orden.
    std::vector<int> posicionDe;
    // posicionDe is rebuilt lazily only while this is false. filasMovidas clears it after any
    // change to filas, so every insertion or erasure must call it.
    bool posicionesAlDia = false;

    int tamano() const { return static_cast<int>(filas.size()); }
    // BOF (-1), EOF (size) and the slot left behind by a Delete all have no current row.
    bool hayFilaActual() const { return !sobreBorrada && pos >= 0 && pos < tamano(); }
    bool porOrdenDeGuardado() const { return orden.empty(); }
    void filasMovidas() { posicionesAlDia = false; }

    // A comparison leaf checks its own field; any other node is true when any of its children uses
    // the field.
    bool usaCampo(const Nodo& n, int campo) const
    {
        if (n.tipo == Nodo::Tipo::Comparacion)
            return n.campo == campo;
        return std::any_of(n.hijos.begin(), n.hijos.end(),
                           [&](const auto& h) { return usaCampo(*h, campo); });
    }
    // Tells otroCambio whether a change to this field can hide, show or reorder rows, in which
    // case patching one cell is not enough.
    bool dependeDe(int campo) const
    {
        if (filtro && usaCampo(*filtro, campo))
            return true;
        return std::any_of(orden.begin(), orden.end(), [&](const auto& o) { return o.first == campo; });
    }

    // Posición visible de una fila guardada, o -1.
    int posicion(const Datos& d, int filaGuardada)
    {
        // Without a sort, filas is ascending, so a binary search finds the row. For example, with
        // filas {2, 5, 9}, row 5 gives 1 and row 6 gives -1.
        if (porOrdenDeGuardado()) {
            const auto it = std::lower_bound(filas.begin(), filas.end(), filaGuardada);
            return it != filas.end() && *it == filaGuardada ? static_cast<int>(it - filas.begin()) : -1;
        }
        // With a sort, an inverse map over every stored row is built once, in linear time, and
        // reused until filasMovidas.
        if (!posicionesAlDia) {
            posicionDe.assign(d.numFilas(), -1);
            for (int p = 0; p < tamano(); ++p)
                posicionDe[filas[p]] = p;
            posicionesAlDia = true;
        }
        // The bounds check covers stored rows added after the map was sized.
        return filaGuardada < static_cast<int>(posicionDe.size()) ? posicionDe[filaGuardada] : -1;
    }
};

namespace {

// Builds an integer rank per row for each sort key and then stable-sorts indices key by key. Null
// text gets -1, below the text ranks that start at 0, and a null integer gets the minimum qint64,
// so nulls come first ascending and last descending. Ties keep the input order. For example, names
// "Soria", Null, "Ávila" sorted ascending give ranks 1, -1, 0, and the order Null, Ávila, Soria.
std::vector<int> ordena(const Datos& d, std::vector<int> filas,
                        const std::vector<std::pair<int, bool>>& orden)
{
    // Un rango entero por clave y fila: Null el menor, luego el valor.
    std::vector<std::vector<qint64>> rangos;
    for (const auto& [campo, descendente] : orden) {
        const Columna& c = d.campos[campo];
        std::vector<qint64> r(filas.size());
        if (c.tipo == TipoCampo::Texto) {
            std::vector<QString> textos;
            std::vector<size_t> donde;
            for (size_t i = 0; i < filas.size(); ++i) {
                if (c.esNulo(filas[i])) {
                    r[i] = -1;
                } else {
                    textos.push_back(c.texto(filas[i]));
                    donde.push_back(i);
                }
            }
            const std::vector<int> rt = detalle::rangosTexto(textos);
            for (size_t k = 0; k < donde.size(); ++k)
                r[donde[k]] = rt[k];
        } else {
            for (size_t i = 0; i < filas.size(); ++i)
                r[i] = c.nulos[filas[i]] ? std::numeric_limits<qint64>::min() : c.enteros[filas[i]];
        }
        rangos.push_back(std::move(r));
    }
    std::vector<size_t> idx(filas.size());
    std::iota(idx.begin(), idx.end(), 0);
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
        for (size_t k = 0; k < orden.size(); ++k) {
            const qint64 ra = rangos[k][a];
            const qint64 rb = rangos[k][b];
            if (ra != rb)
                return orden[k].second ? ra > rb : ra < rb;
        }
        return false;
    });
    std::vector<int> resultado(filas.size());
    for (size_t i = 0; i < idx.size(); ++i)
        resultado[i] = filas[idx[i]];
    return resultado;
}

// Accepts a comma-separated list of "field [ASC|DESC]". Empty or all-blank text means no sort. An
// empty item, as in "a,,b", three words, an unknown field or a direction other than ASC or DESC
// throws. For example, "Provincia, Nombre desc" gives [(Provincia, false), (Nombre, true)].
std::vector<std::pair<int, bool>> analizaOrden(const QString& texto, const Datos& d)
{
    std::vector<std::pair<int, bool>> orden;
    if (texto.trimmed().isEmpty())
        return orden;
    for (const QString& parte : texto.split(QLatin1Char(','))) {
        const QStringList palabras = parte.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (palabras.isEmpty() || palabras.size() > 2)
            throw ErrorPrograma(NumError::ArgumentosIncorrectos);
        const int campo = d.indiceCampo(palabras[0]);
        if (campo < 0)
            throw ErrorPrograma(NumError::ElementoNoEncontrado,
                                descripcionError(NumError::ElementoNoEncontrado)
                                    + QStringLiteral(" (campo «%1»)").arg(palabras[0]));
        bool descendente = false;
        if (palabras.size() == 2) {
            if (palabras[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
                descendente = true;
            else if (palabras[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0)
                throw ErrorPrograma(NumError::ArgumentosIncorrectos);
        }
        orden.emplace_back(campo, descendente);
    }
    return orden;
}

// Only builds the error; each caller throws it.
ErrorPrograma textoLargo(const Columna& col)
{
    return ErrorPrograma(NumError::ErroresVariosPasos,
                         descripcionError(NumError::ErroresVariosPasos)
                             + QStringLiteral(" (el texto no cabe en el campo «%1», de %2 caracteres)")
                                   .arg(col.nombre)
                                   .arg(col.tamano));
}

// Avisa a los demás recordsets que comparten las filas. Se guardan con
// QPointer porque un aviso puede acabar cerrando o destruyendo alguno.
template <class F>
void avisaOtras(const Datos& d, const Recordset* yo, F aviso)
{
    // A lone view has no one to notify. The snapshot keeps the loop off d.vistas, which a notified
    // recordset may change by closing or being destroyed.
    if (d.vistas.size() < 2)
        return;
    QVarLengthArray<QPointer<Recordset>, 8> otras;
    for (Recordset* v : d.vistas)
        if (v != yo)
            otras.append(v);
    for (const auto& otra : otras)
        if (otra)
            aviso(*otra);
}

} // namespace

// --- creación ---------------------------------------------------------------

Recordset::Recordset()
    : m_datos(std::make_shared<Datos>())
    , m_vista(std::make_unique<Vista>())
{
    // Each recordset stays registered in the vistas of the Datos it points to. The destructor,
    // separaDeLosDatos and Clone keep that link in step.
    m_datos->vistas.push_back(this);
}

RecordsetPtr Recordset::Nuevo()
{
    return RecordsetPtr(new Recordset());
}

Recordset::~Recordset()
{
    auto& vistas = m_datos->vistas;
    vistas.erase(std::remove(vistas.begin(), vistas.end(), this), vistas.end());
}

void Recordset::exigeAbierto() const
{
    if (m_vista->estado != EstadoRecordset::Abierto)
        throw ErrorPrograma(NumError::ObjetoCerrado);
}

// Every read path calls this first, so a filter or sort set several times costs a single rebuild.
void Recordset::aseguraAlDia() const
{
    if (m_vista->obsoleta)
        recalcula();
}

void Recordset::exigeFilaActual() const
{
    if (!m_vista->hayFilaActual())
        throw ErrorPrograma(NumError::SinRegistroActual);
}

// Name lookup goes through Datos; an unknown name throws with the name added to the message.
int Recordset::campoDe(const QString& nombre) const
{
    const int i = m_datos->indiceCampo(nombre);
    if (i < 0)
        throw ErrorPrograma(NumError::ElementoNoEncontrado,
                            descripcionError(NumError::ElementoNoEncontrado)
                                + QStringLiteral(" (campo «%1»)").arg(nombre));
    return i;
}

int Recordset::campoDe(int indice) const
{
    if (indice < 0 || indice >= NumCampos())
        throw ErrorPrograma(NumError::ElementoNoEncontrado,
                            descripcionError(NumError::ElementoNoEncontrado)
                                + QStringLiteral(" (campo %1)").arg(indice));
    return indice;
}

// Turns the visible position into the stored row index after any pending rebuild. It throws at
// BOF, at EOF and on a deleted row, so callers also use it as a check that a current row exists.
int Recordset::filaGuardadaActual() const
{
    aseguraAlDia();
    exigeFilaActual();
    return m_vista->filas[m_vista->pos];
}

// Bound models get antesDeCambiarFilas before the change and filasCambiadas after it, so they can
// reset around it.
void Recordset::cambiaFilas(const std::function<void()>& cambio)
{
    emit antesDeCambiarFilas();
    cambio();
    emit filasCambiadas();
}

void Recordset::connectNotify(const QMetaMethod& senal)
{
    // Once set, AddNew, SetValor, SetTexto and CopiaValor send their per-row signals, and
    // AnadeFilasDeTextos stops using its direct path.
    m_conectado = true;
    QObject::connectNotify(senal);
}

void Recordset::avisaFilaActual()
{
    // Sin nadie escuchando no se calcula la fila actual, que podría obligar a
    // recalcular un filtro recién puesto.
    static const QMetaMethod senal = QMetaMethod::fromSignal(&Recordset::filaActualCambiada);
    if (escuchada(senal))
        emit filaActualCambiada(FilaActual());
}

// Rebuilds the visible list. It first collects the non-deleted rows that pass the filter, using
// the filter's index candidates when there are any. It then adds this view's own added rows,
// merging them in storage order without a sort or appending them after the sorted rows with one.
// Last, it moves the position to follow the stored row that was current. The method is const, but
// it changes the Vista through its pointer.
void Recordset::recalcula() const
{
    Vista& v = *m_vista;
    Datos& d = *m_datos;
    // The current row is taken as a stored index before filas is replaced, so it can be found
    // again after the rebuild.
    const int actual = v.hayFilaActual() ? v.filas[v.pos] : -1;
    // EOF counts only when the view had rows. An empty view falls to the BOF branch below.
    const bool enEof = !v.sobreBorrada && v.pos >= v.tamano() && v.tamano() > 0;

    std::vector<int> base;
    if (v.filtro) {
        // When exactas is set, the candidates already satisfy the filter and cumple is skipped.
        // Deleted rows are still checked.
        bool exactas = false;
        auto candidatas = detalle::candidatas(*v.filtro, d, exactas);
        if (candidatas) {
            base.reserve(candidatas->size());
            for (int f : *candidatas)
                if (!d.borradas[f] && (exactas || detalle::cumple(*v.filtro, d, f)))
                    base.push_back(f);
        } else {
            for (int f = 0; f < d.numFilas(); ++f)
                if (!d.borradas[f] && detalle::cumple(*v.filtro, d, f))
                    base.push_back(f);
        }
    } else {
        base.reserve(d.numFilas());
        for (int f = 0; f < d.numFilas(); ++f)
            if (!d.borradas[f])
                base.push_back(f);
    }

    // base is ascending, so binary_search works. Own rows that already pass are dropped here to
    // avoid duplicates, and deleted ones go.
    std::vector<int> propias;
    for (int f : v.propias)
        if (!d.borradas[f] && !std::binary_search(base.begin(), base.end(), f))
            propias.push_back(f);
    if (v.porOrdenDeGuardado()) {
        std::sort(propias.begin(), propias.end());
        std::vector<int> todas;
        todas.reserve(base.size() + propias.size());
        std::merge(base.begin(), base.end(), propias.begin(), propias.end(), std::back_inserter(todas));
        v.filas = std::move(todas);
    } else {
        v.filas = ordena(d, std::move(base), v.orden);
        // With a sort, own added rows stay at the end in the order they were added, not in sort
        // order.
        v.filas.insert(v.filas.end(), propias.begin(), propias.end());
    }
    v.obsoleta = false;
    v.filasMovidas();

    // A new filter, sort, Open or Clone puts the position on the first row, or on BOF when no row
    // is visible.
    if (v.alPrincipio) {
        v.alPrincipio = false;
        v.pos = v.tamano() > 0 ? 0 : -1;
        v.sobreBorrada = false;
        return;
    }
    // La posición sigue a su fila; si ya no se ve, no hay fila actual hasta
    // el siguiente movimiento, como tras un Delete.
    if (actual >= 0) {
        const int p = v.posicion(d, actual);
        if (p >= 0) {
            v.pos = p;
            v.sobreBorrada = false;
        } else {
            v.pos = std::min(v.pos, v.tamano());
            v.sobreBorrada = true;
        }
    } else if (enEof) {
        v.pos = v.tamano();
    } else if (!v.sobreBorrada) {
        // From BOF, or from a view that was empty, the position stays at BOF.
        v.pos = -1;
    } else {
        // The row left behind by a Delete still has no current row; only the follower's slot is
        // clamped to the new size.
        v.pos = std::min(v.pos, v.tamano());
    }
}

// Gives this recordset a fresh Datos with the same fields and name maps but no rows, and leaves
// the old one to the other views. It unregisters from the old Datos before replacing the pointer,
// because that Datos may be freed when its last owner lets go.
void Recordset::separaDeLosDatos()
{
    auto nuevos = std::make_shared<Datos>();
    for (const Columna& c : m_datos->campos) {
        Columna copia;
        copia.nombre = c.nombre;
        copia.tipo = c.tipo;
        copia.tamano = c.tamano;
        nuevos->campos.push_back(std::move(copia));
    }
    nuevos->porNombre = m_datos->porNombre;
    nuevos->porNombrePlegado = m_datos->porNombrePlegado;
    auto& vistas = m_datos->vistas;
    vistas.erase(std::remove(vistas.begin(), vistas.end(), this), vistas.end());
    m_datos = std::move(nuevos);
    m_datos->vistas.push_back(this);
}

// --- estructura --------------------------------------------------------------

void Recordset::AppendCampo(const QString& nombre, TipoCampo tipo, int tamanoDefinido)
{
    // The structure can change only while the recordset is closed.
    if (m_vista->estado == EstadoRecordset::Abierto)
        throw ErrorPrograma(NumError::OperacionNoPermitida);
    if (nombre.trimmed().isEmpty() || (tipo == TipoCampo::Texto && tamanoDefinido <= 0))
        throw ErrorPrograma(NumError::ArgumentoNoValido);
    // Duplicates are found case-folded, so "Código" and "CÓDIGO" clash.
    if (m_datos->porNombrePlegado.contains(nombre.toCaseFolded()))
        throw ErrorPrograma(3367, QStringLiteral("El objeto ya está en la colección. No se puede "
                                                 "agregar (campo «%1»).").arg(nombre));
    // When the data is shared or already has rows, the recordset first detaches. So adding a field
    // leaves this recordset with no rows, and any clones keep the old structure.
    if (m_datos->vistas.size() > 1 || m_datos->numFilas() > 0)
        separaDeLosDatos();
    cambiaFilas([&] {
        Columna c;
        c.nombre = nombre;
        c.tipo = tipo;
        // Integer fields report a size of 8.
        c.tamano = tipo == TipoCampo::Texto ? tamanoDefinido : 8;
        const int indice = static_cast<int>(m_datos->campos.size());
        m_datos->campos.push_back(std::move(c));
        m_datos->porNombre.insert(nombre, indice);
        m_datos->porNombrePlegado.insert(nombre.toCaseFolded(), indice);
    });
}

int Recordset::NumCampos() const
{
    return static_cast<int>(m_datos->campos.size());
}

QString Recordset::NombreCampo(int indice) const
{
    return m_datos->campos[campoDe(indice)].nombre;
}

TipoCampo Recordset::TipoDeCampo(int indice) const
{
    return m_datos->campos[campoDe(indice)].tipo;
}

int Recordset::TamanoCampo(int indice) const
{
    return m_datos->campos[campoDe(indice)].tamano;
}

int Recordset::IndiceCampo(const QString& nombre) const
{
    return m_datos->indiceCampo(nombre);
}

// --- ciclo de vida ---------------------------------------------------------

void Recordset::Open()
{
    if (m_vista->estado == EstadoRecordset::Abierto)
        throw ErrorPrograma(3705, QStringLiteral("No se permite realizar esta operación si el "
                                                 "objeto está abierto."));
    // The rows are not computed here; the first read builds them and sets the first row as
    // current.
    cambiaFilas([&] {
        Vista& v = *m_vista;
        v.estado = EstadoRecordset::Abierto;
        v.obsoleta = true;
        v.alPrincipio = true;
    });
    avisaFilaActual();
}

void Recordset::Close()
{
    exigeAbierto();
    // Only this recordset loses the rows; clones keep theirs. Resetting the Vista clears the
    // filter, sort and position and sets the state to closed, while the fields stay for a later
    // Open.
    cambiaFilas([&] {
        separaDeLosDatos();
        *m_vista = Vista{};
    });
    avisaFilaActual();
}

EstadoRecordset Recordset::State() const
{
    return m_vista->estado;
}

// --- filas -------------------------------------------------------------------

void Recordset::AddNew()
{
    exigeAbierto();
    // The pending rebuild must run first. Otherwise it would run after the append, and the new row
    // and the position would be recomputed from the filter or sort.
    aseguraAlDia();
    Vista& v = *m_vista;
    // The new stored index is the row count before adding.
    const int nueva = m_datos->numFilas();
    if (m_conectado)
        emit antesDeAnadirFila(v.tamano());
    m_datos->anadeFila();
    v.filas.push_back(nueva);
    // The row is kept in propias so that a later rebuild still shows it, even though a new row
    // with all Null values may not pass the filter.
    if (v.filtro || !v.orden.empty())
        v.propias.push_back(nueva);
    // The new row becomes current at the end of the view, even when a sort would place it
    // elsewhere.
    v.pos = v.tamano() - 1;
    v.sobreBorrada = false;
    v.filasMovidas();
    if (m_conectado)
        emit filaAnadida(v.pos);
    avisaOtras(*m_datos, this, [&](Recordset& otra) { otra.otroAnadio(nueva); });
    avisaFilaActual();
}

void Recordset::Update()
{
    exigeAbierto();
    // Values are stored as soon as they are set, so Update only checks that the recordset is open
    // and that there is a current row.
    filaGuardadaActual();
}

// The stored row is only marked as deleted, and its slot is erased from filas. pos then points at
// the following row with no current row. For example, with filas {2, 5, 9} and pos 1, deleting 5
// leaves {2, 9} with pos 1. MoveNext then makes 9 current, and MovePrevious makes 2 current.
void Recordset::Delete()
{
    exigeAbierto();
    const int fila = filaGuardadaActual();
    Vista& v = *m_vista;
    const int p = v.pos;
    emit antesDeQuitarFila(p);
    m_datos->borradas[fila] = 1;
    v.filas.erase(v.filas.begin() + p);
    v.sobreBorrada = true;
    v.filasMovidas();
    emit filaQuitada(p);
    avisaOtras(*m_datos, this, [&](Recordset& otra) { otra.otroBorro(fila); });
    avisaFilaActual();
}

void Recordset::MoveFirst()
{
    exigeAbierto();
    aseguraAlDia();
    // An empty view has no first or last row to move to, so these moves throw.
    if (m_vista->tamano() == 0)
        throw ErrorPrograma(NumError::SinRegistroActual);
    m_vista->pos = 0;
    m_vista->sobreBorrada = false;
    avisaFilaActual();
}

void Recordset::MoveLast()
{
    exigeAbierto();
    aseguraAlDia();
    if (m_vista->tamano() == 0)
        throw ErrorPrograma(NumError::SinRegistroActual);
    m_vista->pos = m_vista->tamano() - 1;
    m_vista->sobreBorrada = false;
    avisaFilaActual();
}

void Recordset::MoveNext()
{
    exigeAbierto();
    aseguraAlDia();
    Vista& v = *m_vista;
    // From BOF, pos goes to 0; from the last row, it goes to EOF, and one more call throws.
    if (v.sobreBorrada) {
        // La que seguía a la borrada ya ocupa su posición.
        v.sobreBorrada = false;
    } else {
        if (Eof())
            throw ErrorPrograma(NumError::SinRegistroActual);
        ++v.pos;
    }
    avisaFilaActual();
}

void Recordset::MovePrevious()
{
    exigeAbierto();
    aseguraAlDia();
    Vista& v = *m_vista;
    if (v.sobreBorrada) {
        v.sobreBorrada = false;
    } else if (Bof()) {
        throw ErrorPrograma(NumError::SinRegistroActual);
    }
    // From position 0 this reaches BOF (-1). After deleting the first row, MovePrevious also ends
    // at BOF.
    v.pos = std::max(-1, v.pos - 1);
    avisaFilaActual();
}

bool Recordset::Eof() const
{
    exigeAbierto();
    aseguraAlDia();
    const Vista& v = *m_vista;
    // On an empty view, Eof and Bof are both true. On the slot of a deleted row, both are false.
    return !v.sobreBorrada && (v.tamano() == 0 || v.pos >= v.tamano());
}

bool Recordset::Bof() const
{
    exigeAbierto();
    aseguraAlDia();
    const Vista& v = *m_vista;
    return !v.sobreBorrada && (v.tamano() == 0 || v.pos < 0);
}

int Recordset::RecordCount() const
{
    exigeAbierto();
    aseguraAlDia();
    return m_vista->tamano();
}

QVariant Recordset::Valor(const QString& campo) const
{
    exigeAbierto();
    const int c = campoDe(campo);
    return m_datos->campos[c].valor(filaGuardadaActual());
}

QVariant Recordset::Valor(int indice) const
{
    exigeAbierto();
    const int c = campoDe(indice);
    return m_datos->campos[c].valor(filaGuardadaActual());
}

void Recordset::SetValor(const QString& campo, const QVariant& valor)
{
    exigeAbierto();
    SetValor(campoDe(campo), valor);
}

// An integer field stores Null as nullopt and converts any other value with aEntero. A text field
// stores Null as the table's Nulo and checks any other text against the field size before storing
// it as an id in the global table. The other views then hear of the change through otroCambio,
// which may rebuild them.
void Recordset::SetValor(int indice, const QVariant& valor)
{
    exigeAbierto();
    const int c = campoDe(indice);
    const int fila = filaGuardadaActual();
    const Columna& col = m_datos->campos[c];

    if (col.tipo == TipoCampo::Entero) {
        m_datos->guardaEntero(c, fila, valor.isNull() ? std::nullopt
                                                      : std::optional(detalle::aEntero(valor)));
    } else if (valor.isNull()) {
        m_datos->guardaTexto(c, fila, detalle::TablaTextos::Nulo);
    } else {
        // Un QString se lee sin copiarlo: es el camino de las copias de fila a fila.
        const QString convertido =
            valor.typeId() == QMetaType::QString ? QString() : valor.toString();
        // The reference points into the variant's own QString, or else at the local conversion;
        // both outlive the statement that uses it.
        const QString& texto = valor.typeId() == QMetaType::QString
            ? *static_cast<const QString*>(valor.constData())
            : convertido;
        if (texto.size() > col.tamano)
            throw textoLargo(col);
        // Un texto nulo que llega como valor es "", no Null.
        m_datos->guardaTexto(c, fila, texto.isNull() ? detalle::TablaTextos::Vacio
                                                     : detalle::TablaTextos::global().id(texto));
    }
    if (m_conectado)
        emit valorCambiado(m_vista->pos, c);
    avisaOtras(*m_datos, this, [&](Recordset& otra) { otra.otroCambio(fila, c); });
}

void Recordset::SetTexto(int indice, QStringView texto)
{
    exigeAbierto();
    const int c = campoDe(indice);
    const Columna& col = m_datos->campos[c];
    // Fields that are not text go through SetValor, which converts the text.
    if (col.tipo != TipoCampo::Texto) {
        SetValor(c, texto.toString());
        return;
    }
    const int fila = filaGuardadaActual();
    if (texto.size() > col.tamano)
        throw textoLargo(col);
    m_datos->guardaTexto(c, fila, detalle::TablaTextos::global().id(texto));
    if (m_conectado)
        emit valorCambiado(m_vista->pos, c);
    avisaOtras(*m_datos, this, [&](Recordset& otra) { otra.otroCambio(fila, c); });
}

// fila is a visible position in origen. Text-to-text copies pass the table id without building a
// QString. Any other pair of types goes through SetValor.
void Recordset::CopiaValor(int campo, const Recordset& origen, int fila, int campoOrigen)
{
    exigeAbierto();
    origen.exigeAbierto();
    const int c = campoDe(campo);
    const int co = origen.campoDe(campoOrigen);
    origen.aseguraAlDia();
    if (fila < 0 || fila >= origen.m_vista->tamano())
        throw ErrorPrograma(NumError::SubindiceFueraDeIntervalo);
    const Columna& de = origen.m_datos->campos[co];
    const Columna& a = m_datos->campos[c];
    if (de.tipo != TipoCampo::Texto || a.tipo != TipoCampo::Texto) {
        SetValor(c, de.valor(origen.m_vista->filas[fila]));
        return;
    }
    const quint32 texto = de.textos[origen.m_vista->filas[fila]];
    // A text that is too long goes through SetValor so that the error is the same as for a direct
    // assignment.
    if (detalle::TablaTextos::global().longitud(texto) > a.tamano) {
        SetValor(c, de.valor(origen.m_vista->filas[fila])); // da el error del texto largo
        return;
    }
    const int destino = filaGuardadaActual();
    m_datos->guardaTexto(c, destino, texto);
    if (m_conectado)
        emit valorCambiado(m_vista->pos, c);
    avisaOtras(*m_datos, this, [&](Recordset& otra) { otra.otroCambio(destino, c); });
}

// --- filtro, orden, búsqueda, clon ---------------------------------------------

void Recordset::SetFilter(const QString& criterio)
{
    exigeAbierto();
    const QString limpio = criterio.trimmed();
    std::unique_ptr<Nodo> nuevo;
    // Blank text and "0" clear the filter. The criterion is parsed before anything changes, so a
    // criterion that fails to parse leaves the old filter in place. The original, untrimmed text
    // is what Filter returns.
    if (!limpio.isEmpty() && limpio != QLatin1String("0"))
        nuevo = detalle::analizaCriterio(criterio, *m_datos);
    cambiaFilas([&] {
        Vista& v = *m_vista;
        v.filtro = std::move(nuevo);
        v.textoFiltro = v.filtro ? criterio : QString();
        // Rows added under the old filter or sort stay visible only if they pass the new one.
        v.propias.clear();
        v.obsoleta = true;
        v.alPrincipio = true;
    });
    avisaFilaActual();
}

QString Recordset::Filter() const
{
    return m_vista->filtro ? m_vista->textoFiltro : QStringLiteral("0");
}

bool Recordset::TieneFiltro() const
{
    return m_vista->filtro != nullptr;
}

void Recordset::SetSort(const QString& orden)
{
    exigeAbierto();
    // As with SetFilter, parsing happens first, so a bad sort throws and leaves the old one.
    auto nuevo = analizaOrden(orden, *m_datos);
    cambiaFilas([&] {
        Vista& v = *m_vista;
        v.orden = std::move(nuevo);
        v.textoOrden = v.orden.empty() ? QString() : orden;
        v.propias.clear();
        v.obsoleta = true;
        v.alPrincipio = true;
    });
    avisaFilaActual();
}

QString Recordset::Sort() const
{
    return m_vista->textoOrden;
}

// Only a single comparison is accepted. The search includes the current row; after a Delete it
// starts at the following row, and from BOF at 0. When nothing matches, the position goes to EOF,
// and when it already is at EOF no search is made.
void Recordset::Find(const QString& criterio)
{
    exigeAbierto();
    aseguraAlDia();
    const auto nodo = detalle::analizaCriterio(criterio, *m_datos);
    if (nodo->tipo != Nodo::Tipo::Comparacion)
        throw ErrorPrograma(NumError::ArgumentosIncorrectos);

    Vista& v = *m_vista;
    Datos& d = *m_datos;
    const int desde = v.sobreBorrada ? v.pos : std::max(0, v.pos);
    int hallada = -1;
    if (desde < v.tamano()) {
        if (detalle::esIgualdadIndexable(*nodo)) {
            bool exactas = false;
            const auto candidatas = detalle::candidatas(*nodo, d, exactas);
            // Deleted rows are missing from filas, so they cannot match here.
            if (v.porOrdenDeGuardado()) {
                // Las dos listas van de menor a mayor: se recorren a la vez.
                auto visible = v.filas.begin() + desde;
                for (auto it = std::lower_bound(candidatas->begin(), candidatas->end(), *visible);
                     it != candidatas->end() && hallada < 0; ++it) {
                    visible = std::lower_bound(visible, v.filas.end(), *it);
                    if (visible == v.filas.end())
                        break;
                    if (*visible == *it)
                        hallada = static_cast<int>(visible - v.filas.begin());
                }
            } else {
                // With a sort, candidates are in no visible order, so the lowest position at or
                // after desde wins. Rows not shown give -1 and are skipped.
                for (int f : *candidatas) {
                    const int p = v.posicion(d, f);
                    if (p >= desde && (hallada < 0 || p < hallada))
                        hallada = p;
                }
            }
        } else {
            for (int p = desde; p < v.tamano() && hallada < 0; ++p)
                if (detalle::cumple(*nodo, d, v.filas[p]))
                    hallada = p;
        }
    }
    v.pos = hallada >= 0 ? hallada : v.tamano();
    v.sobreBorrada = false;
    avisaFilaActual();
}

RecordsetPtr Recordset::Clone()
{
    exigeAbierto();
    // The new recordset registers with its own fresh Datos. It is moved to this one's Datos so
    // that both see and change the same rows.
    RecordsetPtr clon(new Recordset());
    auto& suyas = clon->m_datos->vistas;
    suyas.erase(std::remove(suyas.begin(), suyas.end(), clon.get()), suyas.end());
    clon->m_datos = m_datos;
    m_datos->vistas.push_back(clon.get());
    Vista& v = *clon->m_vista;
    v.estado = EstadoRecordset::Abierto;
    // Una copia de los municipios ordenados por nombre los lista igual.
    v.textoOrden = m_vista->textoOrden;
    // The sort is copied but the filter is not, so the clone shows every non-deleted row, starting
    // at the first.
    v.orden = m_vista->orden;
    v.obsoleta = true;
    v.alPrincipio = true;
    return clon;
}

// --- acceso por fila visible ---------------------------------------------------

QVariant Recordset::ValorEnFila(int fila, int campo) const
{
    exigeAbierto();
    const int c = campoDe(campo);
    aseguraAlDia();
    if (fila < 0 || fila >= m_vista->tamano())
        throw ErrorPrograma(NumError::SubindiceFueraDeIntervalo);
    return m_datos->campos[c].valor(m_vista->filas[fila]);
}

QVariantList Recordset::ValoresDeFila(int fila) const
{
    QVariantList valores;
    for (int c = 0; c < NumCampos(); ++c)
        valores.append(ValorEnFila(fila, c));
    return valores;
}

// Returns the text ids of the field for the visible rows from desde to the end; desde equal to the
// row count gives an empty list. Integers are converted to text and added to the global table, and
// Null gives Nulo.
std::vector<quint32> Recordset::NumerosDeTexto(int campo, int desde) const
{
    exigeAbierto();
    const Columna& c = m_datos->campos[campoDe(campo)];
    aseguraAlDia();
    const Vista& v = *m_vista;
    if (desde < 0 || desde > v.tamano())
        throw ErrorPrograma(NumError::SubindiceFueraDeIntervalo);
    std::vector<quint32> numeros;
    numeros.reserve(static_cast<size_t>(v.tamano() - desde));
    if (c.tipo == TipoCampo::Texto) {
        for (auto it = v.filas.begin() + desde; it != v.filas.end(); ++it)
            numeros.push_back(c.textos[*it]);
    } else {
        auto& tabla = detalle::TablaTextos::global();
        for (auto it = v.filas.begin() + desde; it != v.filas.end(); ++it)
            numeros.push_back(c.nulos[*it] ? detalle::TablaTextos::Nulo
                                           : tabla.id(QString::number(c.enteros[*it])));
    }
    return numeros;
}

const QString& Recordset::TextoDelNumero(quint32 numero)
{
    const auto& tabla = detalle::TablaTextos::global();
    if (!tabla.existe(numero))
        throw ErrorPrograma(NumError::ArgumentoNoValido);
    return tabla.texto(numero);
}

// The field indices and text ids are all checked before AddNew, so a bad argument adds no row. A
// text that is too long is found only while filling, after the row is already added with the cells
// before it.
void Recordset::AnadeFilaDeTextos(std::span<const int> campos, std::span<const quint32> numeros)
{
    exigeAbierto();
    const auto& tabla = detalle::TablaTextos::global();
    if (campos.size() != numeros.size())
        throw ErrorPrograma(NumError::ArgumentoNoValido);
    const int numCampos = NumCampos();
    for (size_t i = 0; i < campos.size(); ++i) {
        if (campos[i] < 0 || campos[i] >= numCampos)
            campoDe(campos[i]); // da el error
        if (!tabla.existe(numeros[i]))
            throw ErrorPrograma(NumError::ArgumentoNoValido);
    }
    AddNew();
    // The signals sent by AddNew reach listeners that may close the recordset, so the check is
    // repeated.
    exigeAbierto();
    const int fila = filaGuardadaActual();
    // Quien escucha los cambios de valor, o comparte las filas, puede hacer
    // cualquier cosa entre una celda y la siguiente: entonces, celda a celda
    // con SetValor. Si no, nada cambia la fila actual hasta acabar.
    static const QMetaMethod senal = QMetaMethod::fromSignal(&Recordset::valorCambiado);
    const bool celdaACelda = escuchada(senal) || m_datos->vistas.size() > 1;
    for (size_t i = 0; i < campos.size(); ++i) {
        const int c = campos[i];
        const quint32 numero = numeros[i];
        const Columna& col = m_datos->campos[c];
        // Fields that are not text go through SetValor, which converts the text to an integer.
        if (celdaACelda || col.tipo != TipoCampo::Texto) {
            SetValor(c, numero == detalle::TablaTextos::Nulo ? QVariant() : QVariant(tabla.texto(numero)));
            continue;
        }
        if (tabla.longitud(numero) > col.tamano)
            throw textoLargo(col);
        // La fila es nueva y sin índice no hay nada más que mantener.
        if (col.indice)
            m_datos->guardaTexto(c, fila, numero);
        else
            m_datos->campos[c].textos[fila] = numero;
    }
}

// numeros is row-major, n ids per row. For example, campos {0, 2} with 6 ids gives 3 rows, and row
// 1 takes ids 2 and 3. The direct path appends rows without signals and requires no listener, a
// single view and only text fields without an index.
void Recordset::AnadeFilasDeTextos(std::span<const int> campos, std::span<const quint32> numeros)
{
    exigeAbierto();
    const size_t n = campos.size();
    if (n == 0 || numeros.size() % n != 0)
        throw ErrorPrograma(NumError::ArgumentoNoValido);
    const size_t filas = numeros.size() / n;

    // Fila a fila, si alguien ve cada paso o si algún campo no es un texto
    // sin índice (el índice o la conversión piden el camino de SetValor).
    const int numCampos = NumCampos();
    bool directo = !m_conectado && m_datos->vistas.size() == 1;
    for (size_t i = 0; i < n && directo; ++i) {
        directo = campos[i] >= 0 && campos[i] < numCampos && m_datos->campos[campos[i]].tipo == TipoCampo::Texto
                  && !m_datos->campos[campos[i]].indice;
    }
    aseguraAlDia();
    const auto& tabla = detalle::TablaTextos::global();
    Vista& v = *m_vista;
    size_t f = 0;
    if (directo) {
        Reserva(static_cast<int>(filas));
        for (; f < filas; ++f) {
            const quint32* fila = numeros.data() + f * n;
            // La que daría un error se añade por el camino de siempre.
            bool valida = true;
            for (size_t i = 0; i < n && valida; ++i)
                valida = tabla.existe(fila[i]) && tabla.longitud(fila[i]) <= m_datos->campos[campos[i]].tamano;
            // The first row that would fail, and every row after it, goes through
            // AnadeFilaDeTextos, which throws the proper error.
            if (!valida)
                break;
            const int nueva = m_datos->numFilas();
            m_datos->anadeFila();
            for (size_t i = 0; i < n; ++i)
                m_datos->campos[campos[i]].textos[nueva] = fila[i];
            v.filas.push_back(nueva);
            if (v.filtro || !v.orden.empty())
                v.propias.push_back(nueva);
        }
        // As after AddNew, the last row added becomes current.
        if (f > 0) {
            v.pos = v.tamano() - 1;
            v.sobreBorrada = false;
            v.filasMovidas();
        }
    }
    for (; f < filas; ++f)
        AnadeFilaDeTextos(campos, numeros.subspan(f * n, n));
}

void Recordset::Reserva(int filas)
{
    // A count of zero or less does nothing.
    if (filas <= 0)
        return;
    m_datos->reserva(filas);
    m_vista->filas.reserve(m_vista->filas.size() + static_cast<size_t>(filas));
}

int Recordset::FilaActual() const
{
    // Unlike the other readers, it returns -1 instead of throwing: when closed, at BOF or EOF, and
    // on a deleted row.
    if (m_vista->estado != EstadoRecordset::Abierto)
        return -1;
    aseguraAlDia();
    return m_vista->hayFilaActual() ? m_vista->pos : -1;
}

void Recordset::IrAFila(int fila)
{
    exigeAbierto();
    aseguraAlDia();
    if (fila < 0 || fila >= m_vista->tamano())
        throw ErrorPrograma(NumError::SinRegistroActual);
    // Going to the row that is already current sends no signal.
    if (m_vista->hayFilaActual() && m_vista->pos == fila)
        return;
    m_vista->pos = fila;
    m_vista->sobreBorrada = false;
    avisaFilaActual();
}

int Recordset::PrimeraFilaCon(int campo, const QVariant& valor) const
{
    // Returns -1 instead of throwing when closed, for a bad field or when no visible row has the
    // value. Otherwise it returns the lowest visible position among the stored rows that
    // filasIguales gives.
    if (m_vista->estado != EstadoRecordset::Abierto || campo < 0 || campo >= NumCampos())
        return -1;
    aseguraAlDia();
    Vista& v = *m_vista;
    const std::vector<int>* iguales = m_datos->filasIguales(campo, valor);
    if (!iguales)
        return -1;
    int mejor = -1;
    for (int f : *iguales) {
        if (m_datos->borradas[f])
            continue;
        const int p = v.posicion(*m_datos, f);
        if (p >= 0 && (mejor < 0 || p < mejor)) {
            mejor = p;
            if (v.porOrdenDeGuardado())
                break; // las siguientes quedan más abajo
        }
    }
    return mejor;
}

// --- avisos de otros recordsets con las mismas filas -----------------------------

void Recordset::otroAnadio(int filaGuardada)
{
    Vista& v = *m_vista;
    // A stale view will pick the row up when it is rebuilt.
    if (v.estado != EstadoRecordset::Abierto || v.obsoleta || v.filtro)
        return; // una fila toda Null no pasa ningún filtro
    // With a sort, the new row's place is unknown, so the whole view is marked stale between the
    // before and after signals.
    if (!v.orden.empty()) {
        cambiaFilas([&] { v.obsoleta = true; });
        return;
    }
    const int p = v.tamano();
    emit antesDeAnadirFila(p);
    // A view at EOF must stay past the end. For example, with 3 rows and pos 3, the push makes 4
    // rows, so pos becomes 4.
    if (!v.sobreBorrada && v.pos >= p && p > 0)
        v.pos = p + 1; // sigue en EOF
    v.filas.push_back(filaGuardada);
    v.filasMovidas();
    emit filaAnadida(p);
}

void Recordset::otroCambio(int filaGuardada, int campo)
{
    Vista& v = *m_vista;
    if (v.estado != EstadoRecordset::Abierto || v.obsoleta)
        return;
    // If the filter or sort uses the field, the row may move or vanish, so the view is rebuilt.
    // Otherwise only that visible cell is reported.
    if (v.dependeDe(campo)) {
        cambiaFilas([&] { v.obsoleta = true; });
        return;
    }
    const int p = v.posicion(*m_datos, filaGuardada);
    if (p >= 0)
        emit valorCambiado(p, campo);
}

void Recordset::otroBorro(int filaGuardada)
{
    Vista& v = *m_vista;
    if (v.estado != EstadoRecordset::Abierto || v.obsoleta)
        return;
    // A row that this view does not show changes nothing.
    const int p = v.posicion(*m_datos, filaGuardada);
    if (p < 0)
        return;
    const int antes = FilaActual();
    emit antesDeQuitarFila(p);
    v.filas.erase(v.filas.begin() + p);
    v.filasMovidas();
    // A row above the current one shifts the position up by one. Deleting the current row itself
    // leaves the same state as a local Delete. For example, pos 4 with row 1 deleted gives pos 3,
    // and since FilaActual changes from 4 to 3, the change is signalled.
    if (p < v.pos)
        --v.pos;
    else if (p == v.pos && !v.sobreBorrada)
        v.sobreBorrada = true;
    emit filaQuitada(p);
    if (FilaActual() != antes)
        avisaFilaActual();
}

} // namespace plataforma
