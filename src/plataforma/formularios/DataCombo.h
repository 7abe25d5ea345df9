#pragma once

#include "plataforma/recordset/ColumnaDatos.h"
#include "plataforma/recordset/Recordset.h"

#include <QHash>
#include <QVariant>
#include <QVector>
#include <QWidget>

class QLineEdit;
class QTableView;
class QToolButton;

namespace plataforma {

class ListaDesplegable;
class ModeloRecordset;

// Combo de datos: una línea editable y una lista desplegable con varias
// columnas (algunas ocultas) de las filas que ve el recordset ligado con su
// filtro y su orden actuales. El recordset se comparte, no se copia: un
// filtro puesto sobre él estrecha al momento todos los combos que lo listan; el
// filtro de un clon, solo los suyos. El combo nunca mueve la fila actual del
// recordset.
//
// Valor y texto (las reglas que usa todo el formulario):
// - Elegir una fila de la lista: el valor es su campo de valor y el texto, su
//   campo mostrado; esa fila queda elegida y sus columnas se leen con Columna(i).
// - SetText, y lo que teclea el usuario, eligen la primera fila listada cuyo
//   campo mostrado es igual al texto (sin distinguir mayúsculas ni blancos
//   finales) y toman su valor, como si se eligiera de la lista. Lo tecleado se
//   compara sin los blancos de los extremos y, en un combo con CodigoTecleado,
//   también contra el campo de valor. Si no hay ninguna fila, no queda fila
//   elegida y el valor es el propio texto, que no es un elemento de la lista.
// - SetValue elige la primera fila listada con ese valor y muestra su texto; si
//   no hay ninguna, el valor y el texto son los dados. SetValue("") vacía los dos.
// - ValorEnLista(): el valor es un elemento de la lista junto con su fila: es
//   igual al campo de valor de alguna fila que la lista muestra con su filtro
//   actual, y viene de una fila (elegida, o la que busca SetValue), nunca de un
//   texto suelto. Un valor vacío no lo es nunca. Cuando es verdad, Columna(i)
//   lee esa fila. IsItemInList(): el texto contra el campo mostrado.
// Un valor puesto por el programa ya no cambia cuando la lista se estrecha:
// deja de ser un elemento de la lista, que es lo que comprueban las búsquedas.
//
// Eventos, como señales, solo por acciones del usuario (lo que hace el
// programa con SetValue o SetText no los provoca). Se emiten a través de
// EjecutaEvento, de modo que ningún error de un manejador cruza el bucle de
// mensajes:
// - Seleccion: el usuario elige una fila de la lista (clic, o Intro en la lista).
// - Cambio: el texto cambia por lo que teclea el usuario o por una elección.
// - Cierre: se cierra la lista desplegable, se haya elegido o no (si la cierra
//   un clic fuera, en cuanto vuelve el bucle de eventos). Desactivar u ocultar
//   el combo la cierra sin evento.
// - Salida: el foco pasa del combo a otro control de la misma ventana. Ir a
//   la barra de menús con el teclado (F10, Alt) no es salir, como no lo es un
//   clic en ella; si de la barra el foco pasa a otro control, es salir entonces.
// - Tecla(codigo): cada carácter tecleado, antes de entrar; también Retroceso
//   (8), Intro (13), Supr y cortar (127), y cada carácter de lo que se pega.
//   Poner codigo a 0 lo descarta; cambiarlo, pone otro carácter en su lugar.
//   Un Intro no descartado sigue su camino (el botón por defecto de un diálogo).
// Al elegir una fila el orden es Cambio (si el texto cambió), Cierre, Seleccion.
//
// La lista se abre con el botón, F4, Alt+Abajo o Abajo; se recorre con las
// flechas, Intro elige y Escape la cierra sin elegir. Se abre a la medida de sus
// filas (hasta diez) y de sus valores, dentro de la zona útil de la pantalla:
// debajo del combo o, si no cabe, encima; alineada a su izquierda o, si no
// cabe, a su derecha.
class DataCombo : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)

public:
    // Identificadores de despacho de los ajustes que usa la rutina que liga
    // un recordset a un combo.
    static constexpr int DispidCampoValor = 11;
    static constexpr int DispidListaAlDia = 34;
    static constexpr int DispidCampoMostrado = 303;

    explicit DataCombo(QWidget* parent = nullptr);
    ~DataCombo() override;

    // --- ligadura ------------------------------------------------------------
    // El recordset cuyas filas lista (nullptr: lista vacía). Cambiarlo no
    // cambia el valor ni el texto.
    void SetDataSourceList(RecordsetPtr recordset);
    RecordsetPtr DataSourceList() const;
    // Campo de valor y campo mostrado, por nombre. Vacíos: el primer campo del
    // recordset y el segundo (o el primero si no hay segundo).
    void SetCampoValor(const QString& campo);
    QString CampoValor() const;
    void SetCampoMostrado(const QString& campo);
    QString CampoMostrado() const;
    // La lista está al día con su recordset. Este combo sigue siempre los
    // cambios del recordset al momento; ponerlo a True además vuelve a leer la
    // lista en el acto, que es lo que pide quien acaba de estrechar un
    // recordset ligado. False se guarda y se devuelve, sin más efecto.
    void SetListaAlDia(bool alDia);
    bool ListaAlDia() const;
    // Lo que teclea el usuario elige también la fila cuyo campo de valor (el
    // código) es igual a ello. Por omisión solo cuenta el campo mostrado.
    void SetCodigoTecleado(bool admitir) { m_codigoTecleado = admitir; }
    bool CodigoTecleado() const { return m_codigoTecleado; }
    // Los tres ajustes anteriores por su identificador de despacho (11, 303,
    // 34). Otro identificador es el error 438.
    void SetPropiedad(int dispid, const QVariant& valor);
    QVariant Propiedad(int dispid) const;

    // --- columnas ------------------------------------------------------------
    // Columnas del diseño, en orden; sin ninguna, una por campo.
    void SetColumnas(const QVector<ColumnaDatos>& columnas);
    QVector<ColumnaDatos> Columnas() const;
    void SetAnchoColumna(int columna, int twips);
    int NumColumnas() const;
    // Texto de la columna i (las ocultas cuentan) de la fila elegida, o de la
    // fila del valor puesto por el programa si la lista la muestra; vacío si no
    // hay fila o la columna no está ligada. Fuera de rango: error 9.
    QString Columna(int i) const;
    bool HayFilaElegida() const { return !m_filaElegida.isEmpty(); }

    // --- valor y texto -----------------------------------------------------------
    QString Value() const { return m_valor; }
    void SetValue(const QString& valor);
    QString Text() const;
    void SetText(const QString& texto);
    bool ValorEnLista() const;
    bool IsItemInList() const;
    // Lo más largo que admite la línea de lo que teclea o pega el usuario,
    // como la longitud máxima de una caja de texto: lo que pone el programa
    // (SetText, SetValue, una fila elegida) entra entero.
    int maxLength() const;
    void setMaxLength(int longitud);

    // --- lista desplegable -------------------------------------------------------
    void AbreLista();
    void CierraLista();
    bool ListaAbierta() const;
    // Para las pruebas y el aspecto: la línea y la vista de la lista.
    QLineEdit* Linea() const { return m_linea; }
    QTableView* Lista() const;

signals:
    void Seleccion();
    void Salida();
    void Cambio();
    void Cierre();
    void Tecla(int& codigo);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    int campoValor() const;
    int campoMostrado() const;
    void elige(int fila);
    void recuerdaFila(int fila);
    QString textoEnFila(int fila, int campo) const;
    int filaDeTecleado(const QString& texto) const;
    int filaDelValor() const;
    void tomaTexto(const QString& texto);
    void cierraSinEvento();
    void olvidaFila();
    void alTeclear();
    void eligeDeLista(int fila);
    void colocaLista();
    void aplicaColumnas();
    const QVector<int>& anchosDeContenido();
    bool teclaEnLinea(QKeyEvent* evento);
    bool teclaEnLista(QKeyEvent* evento);
    void focoCambiado(QWidget* antes, QWidget* ahora);
    bool esMio(const QWidget* w) const;
    // Emite un evento a través de EjecutaEvento; false si el combo ya no existe.
    template <class F>
    bool lanza(F emision);

    QLineEdit* m_linea;
    QToolButton* m_boton;
    ListaDesplegable* m_lista;
    ModeloRecordset* m_modelo;
    QString m_campoValor;
    QString m_campoMostrado;
    bool m_listaAlDia = true;
    QString m_valor;
    QHash<QString, QVariant> m_filaElegida; // campo (sin mayúsculas) -> valor
    bool m_soloTexto = false;               // el valor es un texto sin fila detrás
    bool m_codigoTecleado = false;
    QVector<int> m_anchos;                  // lo que pide cada columna; vacío: por medir
    bool m_escribiendo = false;
    bool m_cerrandoYo = false;
    QMetaObject::Connection m_sigueElFoco;
    QMetaObject::Connection m_salidaDelMenu;
};

} // namespace plataforma
