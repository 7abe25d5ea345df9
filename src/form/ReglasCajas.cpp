#include "ReglasCajas.h"

#include "NumeroCaja.h"
#include "frmSolicitudes.h"

#include "general/FechaTexto.h"
#include "general/ModGeneral.h"
#include "general/PasoDNI.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/EventosControl.h"
#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/nucleo/Reloj.h"

#include <QAction>
#include <QLineEdit>
#include <memory>
#include <optional>

using plataforma::Botones;
using plataforma::EventosControl;
using plataforma::Icono;
using plataforma::MsgBox;

namespace {

// Número de una caja numérica con la misma regla que las listas que lo
// guardan: lo que llega pegado sin pasar por el filtro de teclas tampoco
// cuela aquí y se trata como un valor erróneo.
std::optional<double> numero(const QLineEdit& caja)
{
    return NumeroCaja::Lee(caja.text());
}

void descarta(QLineEdit& caja, const QString& caracteres)
{
    EventosControl::de(caja).KeyPress = [caracteres](int& KeyAscii) {
        if (KeyAscii > 0 && KeyAscii < 0x10000 && caracteres.contains(QChar(KeyAscii)))
            KeyAscii = 0;
    };
}

// Solo deja en la caja lo que el filtro de teclas habría dejado escribir. Lo
// tecleado ya pasó por él; lo pegado que no pasaría se rechaza entero y la
// caja vuelve a lo que tenía: limpiarlo no vale, porque la longitud máxima ya
// lo ha cortado ("28 001" se queda en "28 00") y daría un número que no es.
void soloComoTecleado(QLineEdit& caja)
{
    auto anterior = std::make_shared<QString>(caja.text());
    QObject::connect(&caja, &QLineEdit::textEdited, &caja, [&caja, anterior](const QString& texto) {
        if (ModGeneral::FiltraTexto(texto) != texto)
            caja.setText(*anterior);
    });
    // textChanged llega después de textEdited, que aún ve el texto de antes.
    // Se lee de la caja: tras un rechazo, la señal del cambio rechazado llega
    // con el texto que ya no está.
    QObject::connect(&caja, &QLineEdit::textChanged, &caja, [&caja, anterior] { *anterior = caja.text(); });
}

void vuelveA(QLineEdit& caja)
{
    caja.setFocus();
}

} // namespace

ReglasCajas::ReglasCajas(frmSolicitudes& formulario)
    : f(formulario)
{
    auto& d = f.datos;

    for (QLineEdit* caja : {f.cursos.txtAno, f.cursos.txtHoras, f.vacantes.txtCodVacante, d.txtCP,
                            f.vacantes.txtOrdenVacante, f.resultas.txtOrdenResultas, d.txtTelefono}) {
        EventosControl::de(*caja).KeyPress = [caja](int& KeyAscii) { ModGeneral::FiltraTecla(*caja, KeyAscii); };
    }
    // El filtro no ve lo que se pega (Mayús+Insert, el menú de la caja, el
    // botón central del ratón, arrastrar). El código postal y el teléfono no
    // tienen comprobación de salida que lo pare, y se guardarían tal cual.
    soloComoTecleado(*d.txtCP);
    soloComoTecleado(*d.txtTelefono);
    descarta(*d.txtDNI, QStringLiteral("-.,"));
    descarta(*d.txtDNIConyuge, QStringLiteral(".,"));

    for (QLineEdit* caja : {d.txtNombre, d.txtApellido1, d.txtApellido2, d.txtDNI, d.txtTelefono,
                            d.txtFecNacimiento, d.txtDomicilio, d.txtLocalidad, d.txtCP, d.txtTipoDisc,
                            d.txtAdaptaciones, d.txtDNIConyuge, d.txtConyuApellido1, d.txtCOnyuApellido2,
                            d.txtConyuNombre, d.txtNRP, d.txtFechaIngreso, d.txtFechaSit, d.txtFecPosesion,
                            d.txtPuesto, d.txtLocalidadPuesto, f.vacantes.txtOrdenVacante,
                            f.resultas.txtOrdenResultas}) {
        EventosControl::de(*caja).GotFocus = [caja] { caja->selectAll(); };
    }

    auto& dni = EventosControl::de(*d.txtDNI);
    dni.KeyUp = [this](int tecla, Qt::KeyboardModifiers) { txtDNI_KeyUp(tecla); };
    dni.LostFocus = [this] { txtDNI_LostFocus(); };
    EventosControl::de(*d.txtDNIConyuge).LostFocus = [this] { txtDNIConyuge_LostFocus(); };
    EventosControl::de(*f.cursos.txtAno).LostFocus = [this] { txtAno_LostFocus(); };
    EventosControl::de(*f.cursos.txtHoras).LostFocus = [this] { txtHoras_LostFocus(); };
    for (QLineEdit* orden : {f.vacantes.txtOrdenVacante, f.resultas.txtOrdenResultas})
        EventosControl::de(*orden).LostFocus = [this, orden] { txtOrden_LostFocus(*orden); };

    for (QLineEdit* fecha : {d.txtFecNacimiento, d.txtFechaIngreso, d.txtFechaSit, d.txtFecPosesion}) {
        auto& eventos = EventosControl::de(*fecha);
        eventos.KeyUp = [this, fecha](int tecla, Qt::KeyboardModifiers) { fecha_KeyUp(*fecha, tecla); };
        const bool nacimiento = fecha == d.txtFecNacimiento;
        eventos.LostFocus = [this, fecha, nacimiento] { fecha_LostFocus(*fecha, nacimiento); };
    }
}

void ReglasCajas::txtAno_LostFocus()
{
    QLineEdit& caja = *f.cursos.txtAno;
    if (caja.text().isEmpty())
        return;
    const auto n = numero(caja);
    if (n && *n >= 1950 && *n <= plataforma::Hoy().year())
        return;
    MsgBox(QStringLiteral("El año introducido es erróneo"), Botones::Aceptar, Icono::Exclamacion,
           QStringLiteral("Datos erróneos"));
    caja.clear();
    vuelveA(caja);
}

void ReglasCajas::txtHoras_LostFocus()
{
    QLineEdit& caja = *f.cursos.txtHoras;
    if (caja.text().isEmpty())
        return;
    const auto n = numero(caja);
    if (n && *n >= 1)
        return;
    MsgBox(QStringLiteral("El número de horas debe ser mayor de 0"), Botones::Aceptar, Icono::Exclamacion,
           QStringLiteral("Datos Erróneos"));
    caja.clear();
    vuelveA(caja);
}

void ReglasCajas::txtOrden_LostFocus(QLineEdit& caja)
{
    if (caja.text().isEmpty())
        return;
    const auto n = numero(caja);
    if (!n || *n <= 0 || *n > 32000)
        caja.clear();
}

void ReglasCajas::txtDNI_KeyUp(int tecla)
{
    // Un solo paso por caja llena, y nunca por una tecla que no escribe.
    ModGeneral::PasaDNICompleto(*f.datos.txtDNI, tecla);
}

void ReglasCajas::txtDNI_LostFocus()
{
    QLineEdit& caja = *f.datos.txtDNI;
    if (!ModGeneral::ValidaDNI(caja)) {
        caja.clear();
        vuelveA(caja);
        f.mnuP(1000)->setEnabled(false);
        f.mnuP(2000)->setEnabled(false);
        return;
    }
    if (f.ExisteSolicitud())
        return;
    if (!caja.text().isEmpty() && !f.datos.cboCuerpo->Value().isEmpty() && !f.datos.cboGrupo->Value().isEmpty()) {
        if (!f.mnuP(1000)->isEnabled())
            f.mnuP(1000)->setEnabled(true);
        if (!f.mnuP(2000)->isEnabled())
            f.mnuP(2000)->setEnabled(true);
    }
}

void ReglasCajas::txtDNIConyuge_LostFocus()
{
    QLineEdit& caja = *f.datos.txtDNIConyuge;
    if (!caja.text().isEmpty() && !ModGeneral::ValidaDNI(caja))
        vuelveA(caja);
}

void ReglasCajas::fecha_KeyUp(QLineEdit& caja, int tecla)
{
    if (tecla < Qt::Key_0 || tecla > Qt::Key_9)
        return;
    const int largo = caja.text().size();
    if (largo == 2 || largo == 5) {
        caja.setText(caja.text() + QLatin1Char('/'));
        caja.setCursorPosition(caja.text().size());
    }
}

void ReglasCajas::fecha_LostFocus(QLineEdit& caja, bool esNacimiento)
{
    if (caja.text().isEmpty())
        return;
    const QDate fecha = FechaTexto(caja.text());
    if (!fecha.isValid()) {
        if (esNacimiento)
            MsgBox(QStringLiteral("Fecha Errónea"));
        else
            MsgBox(QStringLiteral("Fecha Errónea"), Botones::Aceptar, Icono::Exclamacion,
                   QStringLiteral("Formato de Fecha erróneo"));
        vuelveA(caja);
        return;
    }
    caja.setText(fecha.toString(QStringLiteral("dd/MM/yyyy")));
    if (fecha > plataforma::Hoy() || fecha < QDate(1900, 1, 1)) {
        MsgBox(QStringLiteral("Fecha Errónea"), Botones::Aceptar, Icono::Exclamacion,
               QStringLiteral("Formato de Fecha erróneo"));
        vuelveA(caja);
    }
}
