#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

namespace plataforma {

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
// 13 tipo no válido, 3704 recordset cerrado.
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
    void Open();
    void Close();
    EstadoRecordset State() const;

    // --- filas ----------------------------------------------------------
    // AddNew añade una fila vacía (todos sus valores Null) y la hace actual;
    // queda en el recordset aunque no se llame a Update.
    void AddNew();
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

    // --- filtro, orden, búsqueda, clon ------------------------------------
    // Vacío o "0" quita el filtro. Tras filtrar, la fila actual es la primera.
    void SetFilter(const QString& criterio);
    QString Filter() const;
    bool TieneFiltro() const;

    // "Campo [ASC|DESC], ..."; vacío quita el orden.
    void SetSort(const QString& orden);
    QString Sort() const;

    // Un criterio; busca desde la fila actual hacia delante. Si no lo
    // encuentra, queda en EOF.
    void Find(const QString& criterio);

    RecordsetPtr Clone();

    // --- acceso por fila visible (para los modelos de vista) ---------------
    // Filas visibles en el orden actual, desde 0; la actual, -1 en BOF/EOF.
    QVariant ValorEnFila(int fila, int campo) const;
    int FilaActual() const;
    // Hace actual la fila visible indicada.
    void IrAFila(int fila);

signals:
    // Han cambiado las filas visibles de este recordset (filtro, orden, filas
    // añadidas, borradas o cambiadas, también desde un clon): hay que volver a leer.
    void filasCambiadas();
    // Un valor de una fila visible ha cambiado sin alterar qué filas se ven.
    void valorCambiado(int fila, int campo);
    // Ha cambiado la fila actual.
    void filaActualCambiada(int fila);

private:
    Recordset();
    struct Datos;
    struct Vista;
    std::shared_ptr<Datos> m_datos;
    std::unique_ptr<Vista> m_vista;
};

} // namespace plataforma
