#pragma once

#include "Guion.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVector>
#include <functional>

class QWidget;

// Sigue un guion desde el bucle de mensajes, como lo seguiría un usuario:
// cada orden se ejecuta cuando el bucle ya no tiene nada que hacer (los
// tabuladores en cola, los repintados y los eventos que dejan los manejadores
// ya han pasado) y ninguna otra orden está en curso, salvo que esa otra orden
// haya abierto una ventana modal: entonces las órdenes siguientes se ejecutan
// dentro del bucle de esa ventana y actúan sobre ella.
//
// Entre orden y orden hace lo que haría el gestor de ventanas: si ninguna
// ventana está activa, activa la modal o la principal. Cuando se cierra la
// última ventana del programa, escribe FIN y acaba con estado 0. Al acabar el
// guion acaba con estado 0 sin escribir nada.
class Interprete : public QObject {
    Q_OBJECT

public:
    using Accion = std::function<void(const LineaGuion&)>;

    explicit Interprete(QVector<LineaGuion> lineas, QObject* padre = nullptr);
    ~Interprete() override;

    // El intérprete en marcha (hay uno por proceso).
    static Interprete& actual();

    // Añade una orden del guion.
    void registra(const QString& orden, Accion accion);

    // La ventana principal del programa, la que se busca después de la modal
    // activa: el formulario de la solicitud, en cuanto existe.
    void fijaVentanaPrincipal(std::function<QWidget*()> principal);
    QWidget* ventanaPrincipal() const;

    // Empieza en cuanto el bucle de mensajes quede libre.
    void arranca();

    // La línea que se está ejecutando (la más interna, si hay varias en curso).
    const LineaGuion& lineaActual() const;

    // Para el guion en la línea actual (o en la dada): la línea y el motivo en
    // la salida de errores, estado 2.
    [[noreturn]] void falla(const QString& motivo) const;
    [[noreturn]] static void falla(const LineaGuion& linea, const QString& motivo);
    // Los argumentos de la orden, que han de ser entre minimo y maximo (sin
    // maximo, los que sean); si no, para el guion.
    static QStringList exigeArgumentos(const LineaGuion& linea, int minimo, int maximo = -1);

private:
    struct EnCurso {
        int indice;
        // La ventana modal activa cuando empezó: si se abre otra, las órdenes
        // siguientes son para ella.
        QPointer<QWidget> modal;
    };

    void alQuedarLibre();
    void paso();
    void ejecuta(const LineaGuion& linea);
    bool activaVentana();
    bool hayVentanaVisible() const;

    QVector<LineaGuion> m_lineas;
    QHash<QString, Accion> m_acciones;
    std::function<QWidget*()> m_principal;
    QVector<EnCurso> m_enCurso;
    int m_siguiente = 0;
    bool m_pasoPendiente = false;
    bool m_huboVentanas = false;
    bool m_activacionIntentada = false;
};
