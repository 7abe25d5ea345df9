#include "EventosControl.h"
#include "BarraMenu.h"
#include "EntradaCaja.h"

#include <QAbstractButton>

#include "plataforma/nucleo/Errores.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace plataforma {

namespace {

constexpr int kIntro = 13;
constexpr int kRetroceso = 8;
constexpr int kEscape = 27;

// Tecla de Qt que corresponde a un código de carácter, para reescribir la
// pulsación cuando el manejador lo cambia.
int teclaDeCodigo(int codigo)
{
    switch (codigo) {
    case kRetroceso: return Qt::Key_Backspace;
    case kIntro: return Qt::Key_Return;
    case kEscape: return Qt::Key_Escape;
    default: break;
    }
    if (codigo >= 'a' && codigo <= 'z')
        return Qt::Key_A + (codigo - 'a');
    if (codigo > 32 && codigo < 127)
        return codigo; // las teclas de Qt de los caracteres ASCII son su código
    return Qt::Key_unknown;
}

// Se queda con la siguiente pulsación del ratón sobre un widget: la del clic
// que movió el foco fuera de una caja que lo ha recuperado. Desaparece en la
// siguiente vuelta del bucle de mensajes, se haya usado o no.
class AnulaClic : public QObject {
public:
    AnulaClic()
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { delete this; });
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if ((evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonDblClick)
            && objeto->isWidgetType()) {
            qApp->removeEventFilter(this);
            return true;
        }
        return false;
    }
};

// Solo cuenta el foco que pasa de un control a otro de una ventana a la vista:
// ni el de activar o desactivar la ventana (otra ventana, una caja de mensajes,
// un desplegable) ni el de una ventana que se oculta o se destruye.
bool cuentaElFoco(const QWidget& control, Qt::FocusReason razon)
{
    return razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason && control.isVisible();
}

} // namespace

int CodigoTecla(const QKeyEvent& evento)
{
    const int tecla = evento.key();
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return kIntro;
    case Qt::Key_Backspace: return kRetroceso;
    case Qt::Key_Escape: return kEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return -1;
    default: break;
    }
    if ((evento.modifiers() & Qt::ControlModifier) && tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
        return tecla - Qt::Key_A + 1;
    const QString texto = evento.text();
    if (texto.isEmpty() || texto.at(0).unicode() == 127)
        return -1;
    return texto.at(0).unicode();
}

EventosControl::EventosControl(QWidget& control)
    : QObject(&control)
    , m_viaje(ViajeAlMenu::de(control))
{
    // KeyPress ve la pulsación de pegar antes que la limpieza de la caja: un
    // Ctrl+V descartado no pega nada.
    if (auto* caja = qobject_cast<QLineEdit*>(&control))
        PreparaEntrada(*caja);
    control.installEventFilter(this);
    // Si de la barra de menús el foco pasa a otro control, LostFocus salta
    // entonces, como si hubiera ido directo.
    connect(&m_viaje, &ViajeAlMenu::salida, this, [this, &control](Qt::FocusReason razon) {
        if (LostFocus && cuentaElFoco(control, razon))
            salida(razon);
    });
}

EventosControl& EventosControl::de(QWidget& control)
{
    if (auto* eventos = control.findChild<EventosControl*>(QString(), Qt::FindDirectChildrenOnly))
        return *eventos;
    return *new EventosControl(control);
}

void EventosControl::desconecta()
{
    GotFocus = {};
    LostFocus = {};
    KeyPress = {};
    KeyUp = {};
}

bool EventosControl::eventFilter(QObject* objeto, QEvent* evento)
{
    if (m_reenviando || !objeto->isWidgetType())
        return false;
    auto& control = static_cast<QWidget&>(*objeto);
    switch (evento->type()) {
    case QEvent::FocusIn: {
        const auto razon = static_cast<QFocusEvent*>(evento)->reason();
        // De vuelta de la barra de menús: no lo había perdido.
        if (m_viaje.enLaBarra())
            return false;
        if (GotFocus && cuentaElFoco(control, razon)) {
            auto manejador = GotFocus;
            EjecutaEvento(manejador);
        }
        return false;
    }
    case QEvent::FocusOut: return perdidaDeFoco(control, *evento);
    case QEvent::KeyPress: return pulsacion(control, static_cast<QKeyEvent&>(*evento));
    case QEvent::KeyRelease: {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // El tabulador mueve el foco y no es una pulsación del control: su
        // suelta llega ya al control que lo recibe, que no debe verla.
        const bool tabulador = tecla->key() == Qt::Key_Tab || tecla->key() == Qt::Key_Backtab;
        if (KeyUp && !tecla->isAutoRepeat() && !tabulador) {
            auto manejador = KeyUp;
            EjecutaEvento([&] { manejador(tecla->key(), tecla->modifiers()); });
        }
        return false;
    }
    default: return false;
    }
}

bool EventosControl::pulsacion(QWidget& control, QKeyEvent& evento)
{
    const int original = CodigoTecla(evento);
    if (!KeyPress || original < 0)
        return false;
    int KeyAscii = original;
    auto manejador = KeyPress;
    EjecutaEvento([&] { manejador(KeyAscii); });
    if (KeyAscii == original)
        return false;
    if (KeyAscii != 0) {
        // El control recibe la tecla del carácter que dejó el manejador.
        QKeyEvent sustituta(QEvent::KeyPress, teclaDeCodigo(KeyAscii), Qt::NoModifier,
                            QString(QChar(KeyAscii)));
        m_reenviando = true;
        QCoreApplication::sendEvent(&control, &sustituta);
        m_reenviando = false;
    }
    return true;
}

bool EventosControl::perdidaDeFoco(QWidget& control, QEvent& evento)
{
    const auto razon = static_cast<QFocusEvent&>(evento).reason();
    // La barra de menús se queda el foco mientras el usuario elige: la salida
    // se decide cuando la deja (ViajeAlMenu).
    if (razon == Qt::MenuBarFocusReason)
        return false;
    if (!LostFocus || !cuentaElFoco(control, razon))
        return false;

    // Primero la caja termina de perder el foco (selección, cursor); después
    // el manejador, que puede devolvérselo.
    m_reenviando = true;
    QCoreApplication::sendEvent(&control, &evento);
    m_reenviando = false;
    salida(razon);
    return true;
}

void EventosControl::salida(Qt::FocusReason razon)
{
    QPointer<QWidget> caja(static_cast<QWidget*>(parent()));
    auto manejador = LostFocus;
    EjecutaEvento(manejador);
    if (caja && razon == Qt::MouseFocusReason && QApplication::focusWidget() == caja)
        new AnulaClic;
}

void AlPulsar(QAbstractButton& boton, QObject& contexto, std::function<void()> manejador)
{
    QObject::connect(&boton, &QAbstractButton::clicked, &contexto,
                     [manejador = std::move(manejador)] { EjecutaEvento(manejador); });
}

} // namespace plataforma
