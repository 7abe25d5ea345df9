#include "VentanaProgreso.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QProgressBar>
#include <QThread>

namespace plataforma {

namespace {

// Lo que atiende una ventana de progreso a mitad del trabajo: los avisos del
// sistema (la ventana ya está en pantalla, hay que repintar lo que tapaba
// otra), nunca lo que haga el usuario ni lo que tenga el programa en marcha.
constexpr QEventLoop::ProcessEventsFlags kSoloPintado = QEventLoop::ExcludeUserInputEvents
    | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;

// Lo que tarda como mucho un gestor de ventanas en poner una en pantalla.
constexpr int kEsperaMaxima = 2000;

constexpr char kPasoPintado[] = "plataforma_pasoPintado";

// El botón de cerrar de cualquier ventana no hace nada mientras se atienden
// los avisos de pintado: el trabajo en curso no puede quedarse sin su
// formulario.
class SinCierres : public QObject {
public:
    SinCierres() { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() != QEvent::Close || !evento->spontaneous())
            return false;
        evento->ignore();
        return true;
    }
};

void atiendePintado()
{
    const SinCierres sinCierres;
    QCoreApplication::processEvents(kSoloPintado);
}

} // namespace

VentanaProgreso::VentanaProgreso(QWidget* padre)
    : QDialog(padre)
{
}

void VentanaProgreso::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (!visible || !isVisible())
        return;
    sigueBarras();
    esperaALaVista();
    Pinta();
    alQuedarALaVista();
}

void VentanaProgreso::esperaALaVista()
{
    // Hasta que el sistema no avisa de que la ventana está en pantalla, Qt no
    // pinta nada en ella: se vería el marco vacío con lo que hubiera detrás.
    const QDeadlineTimer limite(kEsperaMaxima);
    while (isVisible() && !testAttribute(Qt::WA_Mapped) && !limite.hasExpired()) {
        atiendePintado();
        if (!testAttribute(Qt::WA_Mapped))
            QThread::msleep(2);
    }
}

void VentanaProgreso::Pinta()
{
    if (!isVisible())
        return;
    atiendePintado();
    if (isVisible() && testAttribute(Qt::WA_Mapped))
        repaint();
}

void VentanaProgreso::sigueBarras()
{
    for (QProgressBar* barra : findChildren<QProgressBar*>()) {
        if (barra->property(kPasoPintado).isValid())
            continue;
        barra->setProperty(kPasoPintado, -1);
        connect(barra, &QProgressBar::valueChanged, this, [this, barra] { pasoDeBarra(*barra); });
    }
}

void VentanaProgreso::pasoDeBarra(QProgressBar& barra)
{
    // Se pinta cuando la barra avanza un uno por ciento, no a cada unidad:
    // el trabajo no debe ir más despacio por enseñar que avanza.
    const qint64 recorrido = std::max(1, barra.maximum() - barra.minimum());
    const int paso = static_cast<int>((qint64(barra.value()) - barra.minimum()) * 100 / recorrido);
    if (barra.property(kPasoPintado).toInt() == paso)
        return;
    barra.setProperty(kPasoPintado, paso);
    Pinta();
}

} // namespace plataforma
