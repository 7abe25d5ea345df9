#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QMenuBar;
class QWidget;

namespace plataforma {

// La barra de menús con el teclado, como en el escritorio de siempre: Alt
// sola o F10 llevan el foco a ella y marcan, a la vista, el primer elemento
// que se puede elegir; las flechas mueven la marca e Intro elige el elemento
// marcado; Escape, o la misma tecla otra vez, devuelven el foco a donde
// estaba, igual que elegir un elemento (también tras una orden que saca un
// mensaje). Preparar otra vez una barra no hace nada.
void PreparaBarraMenu(QMenuBar& barra);

// F10 en la ventana: lleva el foco a su barra de menús preparada. false si
// no tiene ninguna a la vista con algo que elegir.
bool EntraEnLaBarraMenu(QWidget& ventana);

// El viaje de un control a la barra de menús de su ventana con el teclado,
// que es como un clic en ella: mientras la barra tiene el foco, el control
// no lo ha perdido, y al volver a él está como estaba (una caja, con su
// selección, que Qt quita al perder el foco). Si de la barra el foco pasa a
// otro control de la ventana, el control lo pierde entonces: salida, con la
// razón del cambio. Un mensaje de la orden elegida, u otra ventana, no es
// dejar la barra.
//
// Es uno por control (el que tiene el foco: una caja, un botón, la línea de
// un combo de datos), y lo comparten quienes miran su foco.
class ViajeAlMenu : public QObject {
    Q_OBJECT

public:
    // El del control; se crea la primera vez y vive con él.
    static ViajeAlMenu& de(QWidget& control);

    // El foco se fue del control a la barra y aún no ha vuelto ni pasado a otro.
    bool enLaBarra() const { return !m_barra.isNull(); }

signals:
    void salida(Qt::FocusReason razon);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    explicit ViajeAlMenu(QWidget& control);

    bool esMio(const QWidget* w) const;
    void focoCambiado(QWidget* antes, QWidget* ahora);
    void acaba();
    void guardaSeleccion(QLineEdit& caja);
    void devuelveSeleccion(QLineEdit& caja);

    QWidget& m_control;
    QPointer<QWidget> m_barra;
    // La selección de la caja al irse a la barra, para cuando vuelva.
    bool m_guardada = false;
    QString m_texto;
    int m_inicio = -1;
    int m_largo = 0;
    int m_cursor = 0;
};

} // namespace plataforma
