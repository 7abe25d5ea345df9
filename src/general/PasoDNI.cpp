#include "PasoDNI.h"

#include "plataforma/formularios/Teclado.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace ModGeneral {

namespace {

constexpr int kLongitudDNI = 9;
// Propiedades de la caja: ya dio su paso con el texto que tiene; y ya se
// vigilan sus cambios.
constexpr char kPasoDado[] = "ormedal_pasoDNIDado";
constexpr char kVigilada[] = "ormedal_pasoDNIVigilada";

// Las teclas de Qt por debajo de Key_Escape son caracteres; de las demás
// solo cambian el texto el retroceso y Supr.
bool escribe(int tecla)
{
    return (tecla > 0 && tecla < Qt::Key_Escape) || tecla == Qt::Key_Backspace || tecla == Qt::Key_Delete;
}

} // namespace

void PasaDNICompleto(QLineEdit& caja, int teclaQt)
{
    if (!caja.property(kVigilada).toBool()) {
        caja.setProperty(kVigilada, true);
        // Lo que cambia el usuario la deja lista para otro paso; lo que cambia
        // el programa (la regla del DNI rellena y pasa a mayúsculas) no.
        QObject::connect(&caja, &QLineEdit::textEdited, &caja, [&caja] { caja.setProperty(kPasoDado, false); });
    }
    if (!escribe(teclaQt) || caja.text().size() != kLongitudDNI || caja.property(kPasoDado).toBool())
        return;
    caja.setProperty(kPasoDado, true);
    QTimer::singleShot(0, &caja, [caja = QPointer<QLineEdit>(&caja)] {
        if (caja && caja->hasFocus() && caja->text().size() == kLongitudDNI)
            plataforma::PasaFocoAlSiguiente(*caja);
    });
}

} // namespace ModGeneral
