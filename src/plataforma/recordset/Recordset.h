#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace plataforma {

namespace detalle {
struct Datos;
}

class Recordset;
// Un recordset se comparte por referencia: varias variables del programa (y
// varios controles) pueden señalar el mismo.
using RecordsetPtr = std::shared_ptr<Recordset>;

enum class TipoCampo {
    Texto,  // texto de anchura declarada
    Entero, // entero de 64 bits
};

enum class EstadoRecordset { Cerrado = 0, Abierto = 1 };

// Tabla en memoria, sin base de datos detrás.
//
// Los campos se añaden por nombre antes de abrir y se nombran después sin
// distinguir mayúsculas, o por posición desde 0. Un valor nulo (QVariant()) es
// Null. El texto asignado a un campo entero se convierte; uno que no es número
// es el error 13. Un texto más largo que su campo es un error.
//
// Filtro: criterios "Campo op valor" (op: = <> < > <= >= LIKE), valores entre
// comillas simples (una comilla doblada dentro) o números, unidos con AND/OR en
// cualquier caja y con paréntesis. Sin filtro, Filter() devuelve "0". El texto
// se compara sin distinguir mayúsculas ni blancos finales; Null no cumple nada.
//
// Un clon comparte las filas (lo que uno añade, cambia o borra lo ven todos) y
// tiene su propia posición, filtro y orden.
//
// Los errores son ErrorPrograma con el número de la plataforma: 3021 sin
// registro actual, 3265 campo desconocido, 3001 criterio que no se entiende,
// 13 tipo no válido, 6 desbordamiento, 3704 recordset cerrado, 3705 ya abierto,
// 3219 operación no permitida (añadir campos a un recordset abierto) y
// -2147217887 texto más largo que su campo.
//
// Las reglas de comparación de Filter y Find están en Criterio.h; el orden de
// los textos de Sort, en OrdenTexto.h.
//
// Qué filas ve un recordset: las que pasan su filtro, en su orden, calculadas
// al poner el filtro o el orden. Lo que se cambia a través del propio recordset
// no las mueve ni las esconde hasta que se vuelve a poner el filtro o el orden
// (una fila cuyo Orden se cambia dentro de un recorrido filtrado sigue en su
// sitio, y AddNew deja la fila nueva al final aunque no pase el filtro). Lo que
// cambia otro recordset que comparte las filas (un clon) se vuelve a filtrar y
// ordenar a la primera lectura.
//
// Filter y Find con "Campo = valor" usan un índice del campo que se construye
// la primera vez y se mantiene con cada cambio: no recorren la tabla.
//
// Los textos de todos los recordsets se guardan una sola vez en una tabla
// común (TablaTextos.h), así que todos se usan desde un mismo hilo, el de la
// interfaz; usarlos desde otro termina el programa.
class Recordset : public QObject {
    Q_OBJECT

public:
    static RecordsetPtr Nuevo();
    ~Recordset() override;

    // --- estructura -----------------------------------------------------
    void AppendCampo(const QString& nombre, TipoCampo tipo, int tamanoDefinido = 0);
    int NumCampos() const;
    QString NombreCampo(int indice) const;
    TipoCampo TipoDeCampo(int indice) const;
    int TamanoCampo(int indice) const;
    // Posición del campo o -1.
    int IndiceCampo(const QString& nombre) const;

    // --- ciclo de vida --------------------------------------------------
    // Abre vacío (o con las filas que tenga), en BOF y EOF a la vez.
    void Open();
    // Cierra y vacía este recordset, que conserva sus campos; sus clones
    // siguen abiertos con las filas.
    void Close();
    EstadoRecordset State() const;

    // --- filas ----------------------------------------------------------
    // AddNew añade una fila vacía (todos sus valores Null) y la hace actual;
    // queda en el recordset aunque no se llame a Update.
    void AddNew();
    // Los valores se guardan al asignarlos; Update solo exige fila actual.
    void Update();
    // Borra la fila actual; la posición queda sobre ella hasta el siguiente movimiento.
    void Delete();

    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    bool Eof() const;
    bool Bof() const;
    // Filas visibles con el filtro actual.
    int RecordCount() const;

    // Valor del campo en la fila actual.
    QVariant Valor(const QString& campo) const;
    QVariant Valor(int indice) const;
    void SetValor(const QString& campo, const QVariant& valor);
    void SetValor(int indice, const QVariant& valor);
    // SetValor(campo, origen.ValorEnFila(fila, campoOrigen)) sin pasar por
    // QVariant: copiar filas de un catálogo a una lista cuesta así unas pocas
    // instrucciones por celda en lugar de tocar cada texto. Mismas reglas y
    // errores que SetValor.
    void CopiaValor(int campo, const Recordset& origen, int fila, int campoOrigen);
    // SetValor(indice, texto) con un texto que nunca es Null (vacío es ""),
    // sin construir QString ni QVariant cuando el texto ya está guardado: así
    // se leen las celdas de los catálogos. Mismas reglas y errores que SetValor.
    void SetTexto(int indice, QStringView texto);

    // --- filtro, orden, búsqueda, clon ------------------------------------
    // Vacío (o solo blancos) o "0" quita el filtro. Tras filtrar, la fila
    // actual es la primera. Un criterio que no se entiende deja el filtro anterior.
    void SetFilter(const QString& criterio);
    QString Filter() const;
    bool TieneFiltro() const;

    // "Campo [ASC|DESC], ..."; vacío quita el orden. Es estable: a igual
    // clave, las filas siguen en el orden en que se guardaron; Null va primero.
    // Tras ordenar, la fila actual es la primera.
    void SetSort(const QString& orden);
    QString Sort() const;

    // Una sola comparación; busca desde la fila actual (incluida) hacia delante
    // en el orden y con el filtro actuales; en BOF, desde la primera. Si no la
    // encuentra, queda en EOF. Con "Campo = valor" cuesta microsegundos.
    void Find(const QString& criterio);

    // Otro recordset sobre las mismas filas, sin filtro, con el orden que
    // tiene el original (desde ahí, el suyo propio) y en la primera fila.
    // Cerrar el clon no cierra el original, ni al revés.
    RecordsetPtr Clone();

    // --- acceso por fila visible (para los modelos de vista) ---------------
    // Filas visibles en el orden actual, desde 0; la actual, -1 en BOF/EOF.
    QVariant ValorEnFila(int fila, int campo) const;
    int FilaActual() const;
    // Hace actual la fila visible indicada (3021 fuera de 0..RecordCount-1).
    void IrAFila(int fila);
    // Primera fila visible cuyo campo es igual al valor, con la regla de
    // igualdad de Filter; -1 si no hay. No mueve la fila actual y usa el índice.
    int PrimeraFilaCon(int campo, const QVariant& valor) const;
    // Valores de todos los campos de una fila visible, en el orden de los campos.
    QVariantList ValoresDeFila(int fila) const;

    // --- textos por su número ---------------------------------------------
    // Cada texto se guarda una sola vez para todos los recordsets y una celda
    // lleva su número (0 es Null). Pasar números de un recordset a otro copia
    // celdas sin construir ni comparar textos: así se llenan listas grandes
    // desde los catálogos.
    //
    // Números de las celdas del campo en las filas visibles desde la indicada
    // hasta la última, en el orden actual (9 si desde no está en
    // 0..RecordCount). Una celda entera da el número de su valor escrito en decimal.
    std::vector<quint32> NumerosDeTexto(int campo, int desde = 0) const;
    // El texto de un número (QString nulo para 0); 5 si no es de ningún texto.
    static const QString& TextoDelNumero(quint32 numero);
    // AddNew y SetValor de cada campo con el texto de su número, con las
    // mismas reglas, avisos y errores y en el orden de los campos. Un campo o
    // un número que no existe es un error antes de añadir la fila.
    void AnadeFilaDeTextos(std::span<const int> campos, std::span<const quint32> numeros);
    // AnadeFilaDeTextos de varias filas seguidas: numeros lleva campos.size()
    // números por fila. Lo mismo que llamarla fila a fila, también si una
    // falla (las anteriores quedan añadidas), pero sin los pasos de cada
    // AddNew cuando nadie escucha ni comparte las filas.
    void AnadeFilasDeTextos(std::span<const int> campos, std::span<const quint32> numeros);
    // Prepara sitio para tantas filas más, que así se añaden sin volver a
    // pedir memoria. No cambia nada de lo que se ve.
    void Reserva(int filas);

signals:
    // Cambios de las filas visibles, con aviso antes y después para los
    // modelos de vista. Un recordset cerrado no tiene filas.
    //
    // Cambio general (filtro, orden, apertura, cierre, campos, o cambios de un
    // clon que obligan a volver a filtrar): hay que volver a leer todo.
    void antesDeCambiarFilas();
    void filasCambiadas();
    // Una fila nueva en la posición visible indicada.
    void antesDeAnadirFila(int fila);
    void filaAnadida(int fila);
    // Deja de verse la fila de la posición indicada (borrada).
    void antesDeQuitarFila(int fila);
    void filaQuitada(int fila);
    // Un valor de una fila visible ha cambiado sin alterar qué filas se ven.
    void valorCambiado(int fila, int campo);
    // Ha cambiado la fila actual.
    void filaActualCambiada(int fila);

protected:
    void connectNotify(const QMetaMethod& senal) override;

private:
    Recordset();
    struct Vista;

    // Si alguien escucha la señal; sin conexiones no se mira (mirarlo cuesta
    // más que copiar una celda).
    bool escuchada(const QMetaMethod& senal) const { return m_conectado && isSignalConnected(senal); }

    void exigeAbierto() const;
    void exigeFilaActual() const;
    int campoDe(const QString& nombre) const;
    int campoDe(int indice) const;
    int filaGuardadaActual() const;
    void cambiaFilas(const std::function<void()>& cambio);
    void avisaFilaActual();
    void recalcula() const;
    void aseguraAlDia() const;
    void separaDeLosDatos();

    // Avisos de otro recordset que comparte las filas.
    void otroAnadio(int filaGuardada);
    void otroCambio(int filaGuardada, int campo);
    void otroBorro(int filaGuardada);

    std::shared_ptr<detalle::Datos> m_datos;
    std::unique_ptr<Vista> m_vista;
    bool m_conectado = false; // alguna vez se ha conectado alguna señal
};

} // namespace plataforma
