// capturas-solicitud PROGRAMA GUION: guion-solicitud con dos órdenes más para
// fotografiar las ventanas del programa (el formulario en cada pestaña, una
// lista de plazas abierta, la ventana de progreso a mitad de un guardado).

#include "CorreGuion.h"
#include "Interprete.h"
#include "OrdenesFormulario.h"

#include "plataforma/formularios/VentanaProgreso.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>

namespace {

// Help text handed to CorreGuion; it documents the two extra orders this program registers on top
// of the form orders.
const char* const kAyuda = R"AYUDA(uso: capturas-solicitud PROGRAMA GUION

Como guion-solicitud (véase guion-solicitud --help), con estas órdenes más:
  FOTO fichero.png
      Guarda lo que el sistema muestra de la ventana activa (la modal, si la
      hay, y si no el formulario), tal como está pintada en ese momento.
  FOTO-PROGRESO fichero.png
      La próxima ventana de progreso que se muestre se fotografía cuando su
      barra pasa de la mitad, sin esperar a que acabe el trabajo.
Las rutas relativas lo son a la carpeta en la que se lanza.

La plataforma es la offscreen. Para un tamaño de pantalla dado, por ejemplo
el área libre de una pantalla de 1366×768 con un panel de 30 píxeles:
  QT_QPA_PLATFORM=offscreen:configfile=pantalla.json capturas-solicitud ...
con pantalla.json = {"screens": [{"name": "P", "x": 0, "y": 0,
"width": 1366, "height": 738, "logicalDpi": 96}]} (tools/capturas/capturas.sh
lo hace así).
)AYUDA";

// Takes the picture from the window's screen rather than by rendering the widget, so the image is
// what that screen holds for the window at this moment, including any half-finished paint.
QImage loQueSeVe(QWidget& ventana)
{
    return ventana.screen()->grabWindow(ventana.winId()).toImage();
}

// Creates the destination folder first, so a path into a folder that does not exist yet still
// works; a null image and a failed PNG write are both reported through the current interpreter's
// falla.
void guarda(const QImage& imagen, const QString& fichero)
{
    QDir().mkpath(QFileInfo(fichero).absolutePath());
    if (imagen.isNull() || !imagen.save(fichero, "PNG"))
        Interprete::actual().falla(QStringLiteral("no se puede guardar %1").arg(fichero));
}

// Espera a la próxima ventana de progreso y la fotografía a media barra.
class FotoProgreso : public QObject {
public:
    // The filter goes on the whole application, so it receives the Show event of every object,
    // including a progress window that does not exist yet.
    explicit FotoProgreso(QString fichero)
        : m_fichero(std::move(fichero))
    {
        qApp->installEventFilter(this);
    }

protected:
    // Always returns false, so every event still reaches its target. The filter removes itself at
    // the first progress window shown, so only that one is watched, even when it turns out to have
    // no progress bar.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        auto* ventana = qobject_cast<plataforma::VentanaProgreso*>(objeto);
        if (!ventana || evento->type() != QEvent::Show)
            return false;
        qApp->removeEventFilter(this);
        QProgressBar* barra = ventana->findChild<QProgressBar*>();
        if (!barra)
            return false;
        // The guarded pointer lets the slot notice that the window has already been destroyed
        // before it is grabbed.
        QPointer<plataforma::VentanaProgreso> vigilada(ventana);
        // With a maximum of 100, value 51 gives 102 <= 102 and is skipped, and 52 gives 104 and
        // fires, so the picture shows the bar just past half.
        connect(barra, &QProgressBar::valueChanged, this, [this, vigilada, barra](int valor) {
            // Un paso después de la mitad: lo pintado es lo del paso anterior.
            if (m_hecha || !vigilada || barra->maximum() <= 0 || valor * 2 <= barra->maximum() + 2)
                return;
            // Set before grabbing, so later value changes never take a second picture.
            m_hecha = true;
            guarda(loQueSeVe(*vigilada), m_fichero);
        });
        return false;
    }

private:
    QString m_fichero;
    bool m_hecha = false;
};

} // namespace

// CorreGuion receives the help text and a callback that registers the orders on the interpreter
// before the script runs.
int main(int argc, char* argv[])
{
    return CorreGuion(argc, argv, QString::fromUtf8(kAyuda), [](Interprete& interprete, const QString&) {
        OrdenesFormulario::Registra(interprete);
        interprete.registra(QStringLiteral("FOTO"), [&interprete](const LineaGuion& linea) {
            // An open modal window takes precedence, since it is the one on top; the main form is
            // used only when there is none.
            QWidget* ventana = QApplication::activeModalWidget();
            if (!ventana)
                ventana = interprete.ventanaPrincipal();
            if (!ventana)
                interprete.falla(QStringLiteral("no hay ventana que fotografiar"));
            guarda(loQueSeVe(*ventana), linea.restoTras(1));
        });
        // Parented to the application, so the watcher lives until the application ends, and it
        // stays in place after it has taken its picture.
        interprete.registra(QStringLiteral("FOTO-PROGRESO"), [](const LineaGuion& linea) {
            (new FotoProgreso(linea.restoTras(1)))->setParent(qApp);
        });
    });
}
