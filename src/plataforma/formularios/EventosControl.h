#pragma once

#include <QObject>
#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace plataforma {

class ViajeAlMenu;

// Código de carácter de una pulsación, como el que llega al evento KeyPress:
// Intro 13, retroceso 8, Escape 27, Ctrl+letra 1 a 26, el carácter escrito en
// los demás casos. -1 para las teclas que no escriben nada (flechas, Supr,
// tabulador, teclas modificadoras), que no pasan por KeyPress.
int CodigoTecla(const QKeyEvent& evento);

// Eventos de un control con los nombres y el orden de siempre: GotFocus,
// LostFocus, KeyPress (el código por referencia; 0 descarta el carácter y
// otro código lo sustituye) y KeyUp (nunca para el tabulador). Cada manejador
// corre dentro de EjecutaEvento.
//
// LostFocus corre después de que la caja haya procesado su pérdida de foco y
// antes de que el control que lo recibe reciba el clic que se lo dio: si el
// manejador devuelve el foco a la caja, ese clic se anula, de modo que el botón
// pulsado no llega a actuar. GotFocus y LostFocus no saltan cuando se activa o
// desactiva la ventana entera (otra ventana o una caja de mensajes) ni cuando
// se oculta. Tampoco cuando se llega a la barra de menús con el teclado (F10,
// Alt), que es como un clic en ella: el control no ha perdido el foco mientras
// lo recupere al dejar la barra; si el foco pasa de la barra a otro control,
// LostFocus salta entonces, como si hubiera ido directo.
class EventosControl : public QObject {
    Q_OBJECT

public:
    // Los eventos del control; se crean la primera vez y viven con él.
    static EventosControl& de(QWidget& control);

    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(int& KeyAscii)> KeyPress;
    std::function<void(int teclaQt, Qt::KeyboardModifiers modificadores)> KeyUp;

    // Quita los manejadores. Lo llama la ventana que se destruye antes que sus
    // controles, para que ninguno la llame ya a medio destruir.
    void desconecta();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit EventosControl(QWidget& control);

    bool pulsacion(QWidget& control, QKeyEvent& evento);
    bool perdidaDeFoco(QWidget& control, QEvent& evento);
    void salida(Qt::FocusReason razon);

    bool m_reenviando = false;
    ViajeAlMenu& m_viaje;
};

// Click de un botón: el manejador corre dentro de EjecutaEvento mientras viva
// el contexto.
void AlPulsar(QAbstractButton& boton, QObject& contexto, std::function<void()> manejador);

} // namespace plataforma
