/*
 * Runs the save command. It checks the fields every save needs, creates a password for a DNI with
 * no user yet, and locks DNI, Cuerpo and Grupo. It then passes the request name, the requests
 * folder and a form accessor to one of two ModWord routines chosen by the numeric value of
 * strVersionWord.
 */
#include "GuardadoSolicitud.h"

#include "AccesoFormulario.h"
#include "frmSolicitudes.h"

#include "catalogues/ModCargaFicheros.h"
#include "documents/ModWord.h"
#include "documents/NombreSolicitud.h"
#include "documents/frmProgresoGeneral.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/nucleo/MsgBox.h"
#include "users/EstadoSesion.h"
#include "users/Validacion.h"
#include "users/frmCreaPwd.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using plataforma::Botones;
using plataforma::Icono;
using plataforma::MsgBox;

GuardadoSolicitud::GuardadoSolicitud(frmSolicitudes& formulario)
    : f(formulario)
{
}

// The draft flag is ignored: drafts need the same fields. The first failing check shows its
// message and returns false, so the user sees one problem at a time.
bool GuardadoSolicitud::ValidaDatosGrabar(bool)
{
    const auto& d = f.datos;
    const auto falla = [](const char* texto) {
        MsgBox(QString::fromUtf8(texto), Botones::Aceptar, Icono::Exclamacion, QStringLiteral("Datos no válidos"));
        return false;
    };
    if (d.txtDNI->text().isEmpty())
        return falla("Es necesario rellenar el DNI para grabar los datos o imprimir el informe");
    if (!d.cboCuerpo->ValorEnLista())
        return falla("Es necesario seleccionar un cuerpo o escala para grabar los datos o imprimir el informe");
    if (!d.cboGrupo->ValorEnLista())
        return falla("Es necesario seleccionar un grupo para grabar los datos o imprimir el informe");
    if (d.optPetConyugeSi->isChecked() && d.txtDNIConyuge->text().isEmpty())
        return falla("El DNI de su cónyuge no es válido");
    if (d.optAreaPrefSi->isChecked() && d.cboAreaPref->Value().isEmpty())
        return falla("Es necesario seleccionar un área de preferencia");
    return true;
}

bool GuardadoSolicitud::GuardaSolicitud(bool imprimir, bool borrador)
{
    // La ventana de progreso se va con la orden, también si esta acaba por un error.
    auto progreso = std::make_unique<frmProgresoGeneral>(&f);

    // Validation runs after the progress window is created but before it is shown, so a failed
    // check never flashes it.
    if (!ValidaDatosGrabar(borrador))
        return false;

    auto& d = f.datos;
    if (!Validacion::ExisteUsuario(d.txtDNI->text())) {
        // Se guarda aunque el usuario cierre la ventana sin poner la contraseña.
        frmCreaPwd ventana(&f);
        ventana.strDNI = d.txtDNI->text();
        ventana.exec();
        f.mnuP(5000)->setVisible(true);
        ModGeneral::bUsuarioRegistrado = true;
    }

    // These are locked before the name is built from them, so later edits cannot make the form
    // disagree with the saved file; nothing here unlocks them.
    d.cboCuerpo->setEnabled(false);
    d.cboGrupo->setEnabled(false);
    d.txtDNI->setEnabled(false);
    const QString nombre = NombreSolicitud(d.txtDNI->text(), d.cboCuerpo->Value(), d.cboGrupo->Value());

    progreso->show();
    progreso->lblAccion()->setText(QStringLiteral("Guardando Datos ..."));
    progreso->repaint();

    bool esNumero = false;
    // For example "9" gives 9, above 8, and picks ImprimeSolicitudWXP; "8" picks
    // ImprimeSolicitudW97. A non-numeric value throws TiposNoCoinciden before anything is written.
    const int version = ModWord::strVersionWord.trimmed().toInt(&esNumero);
    if (!esNumero)
        throw plataforma::ErrorPrograma(plataforma::NumError::TiposNoCoinciden);
    AccesoFormulario formulario(f);
    const auto rutina = version > 8 ? ModWord::ImprimeSolicitudWXP : ModWord::ImprimeSolicitudW97;
    return rutina(nombre, ModCargaFicheros::strRutaSolicitudes, formulario, *progreso, f.Barvekx1(), imprimir,
                  borrador);
}
