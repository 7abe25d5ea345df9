/*
 * Drives the Cuerpo and Grupo combos of the personal-data tab. Picking a Cuerpo whose code does
 * not start with X copies its third column into Grupo and locks it. It then checks for a saved
 * request with the same DNI, Cuerpo and Grupo in the temp folder, and points rsVacantesCuerpo and
 * rsResultasCuerpo at that Cuerpo's entry in arrListasCuerpo, reloading the vacancy and result
 * combos. Leaving either combo enables the print and save commands once DNI, Cuerpo and Grupo all
 * have values. Keystrokes are swallowed in both combos.
 */
#include "EleccionCuerpo.h"

#include "frmSolicitudes.h"

#include "catalogues/CargaCombo.h"
#include "catalogues/ModCargaFicheros.h"
#include "documents/NombreSolicitud.h"
#include "general/ModGeneral.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/nucleo/MsgBox.h"

#include <QAction>
#include <QFileInfo>

using namespace ModCargaFicheros;
using plataforma::Botones;
using plataforma::DataCombo;
using plataforma::Icono;
using plataforma::MsgBox;
using plataforma::Respuesta;

namespace {

// Los combos de Cuerpo y Grupo solo toman un valor eligiéndolo de la lista.
void descartaTeclas(DataCombo& combo)
{
    // The Tecla handler gets the key code by reference, and setting it to 0 discards the key, so
    // typed text never reaches the combo.
    QObject::connect(&combo, &DataCombo::Tecla, &combo, [](int& codigo) { codigo = 0; });
}

// Con DNI, Cuerpo y Grupo puestos ya se puede imprimir y guardar.
void habilitaImprimirGuardar(frmSolicitudes& f)
{
    // If any of the three is empty this returns without touching the menu; it only ever enables
    // the commands, never disables them.
    if (f.datos.txtDNI->text().isEmpty() || f.datos.cboCuerpo->Value().isEmpty()
        || f.datos.cboGrupo->Value().isEmpty())
        return;
    if (!f.mnuP(1000)->isEnabled())
        f.mnuP(1000)->setEnabled(true);
    if (!f.mnuP(2000)->isEnabled())
        f.mnuP(2000)->setEnabled(true);
}

} // namespace

EleccionCuerpo::EleccionCuerpo(frmSolicitudes& formulario)
    : f(formulario)
{
    DataCombo& cuerpo = *f.datos.cboCuerpo;
    DataCombo& grupo = *f.datos.cboGrupo;
    connect(&cuerpo, &DataCombo::Seleccion, this, [this] { cboCuerpo_Seleccion(); });
    connect(&cuerpo, &DataCombo::Salida, this, [this] { cboCuerpo_Salida(); });
    connect(&grupo, &DataCombo::Seleccion, this, [this] { cboGrupo_Seleccion(); });
    connect(&grupo, &DataCombo::Salida, this, [this] { cboGrupo_Salida(); });
    descartaTeclas(cuerpo);
    descartaTeclas(grupo);
}

// Returns true whenever a saved file was found and the user answered, whatever the answer, so
// callers stop what they were doing. Returns false when data is incomplete or there is no such
// file.
bool EleccionCuerpo::ExisteSolicitud()
{
    const QString dni = f.datos.txtDNI->text();
    const QString cuerpo = f.datos.cboCuerpo->Value();
    const QString grupo = f.datos.cboGrupo->Value();
    if (dni.isEmpty() || cuerpo.isEmpty() || grupo.isEmpty())
        return false;

    // Los ficheros ocultos y las carpetas no cuentan.
    const QFileInfo fichero(strRutaFicheros + QStringLiteral("temp/") + NombreSolicitud(dni, cuerpo, grupo));
    // The path is strRutaFicheros plus "temp/" plus the name NombreSolicitud builds, the same
    // function the save uses for its name.
    if (!fichero.isFile() || fichero.isHidden())
        return false;

    const Respuesta r = MsgBox(
        QStringLiteral("Ya existe una solicitud con estos datos, si continúa puede sobreescribir los datos "
                       "anteriormente guardados. ¿Qué desea hacer? Sí para cerrar la aplicación. No para "
                       "teclear otro cuerpo y grupo"),
        Botones::SiNo, Icono::Critico, QStringLiteral("Solicitud Existente"));
    if (r == Respuesta::Si) {
        // El cierre suelta los recordsets y acaba el programa sin preguntar.
        f.bCerrarSinPreguntar = true;
        f.close();
        return true;
    }
    // On "No" both combos are emptied so the user must choose Cuerpo and Grupo again.
    f.datos.cboGrupo->SetValue(QString());
    f.datos.cboCuerpo->SetValue(QString());
    return true;
}

// Needs a Grupo taken from the list. The Cuerpo code is looked up by position, and a missing entry
// means the loaded catalogues disagree with the combo.
void EleccionCuerpo::SeleccionaPlazasRS()
{
    DataCombo& grupo = *f.datos.cboGrupo;
    if (!grupo.ValorEnLista() || grupo.Value().isEmpty())
        return;
    const qint16 i = BuscaCuerpo(f.datos.cboCuerpo->Value());
    if (i == -1) {
        MsgBox(QStringLiteral("Error en la carga de datos. Debe cerrar el programa y volver a arrancarlo. "
                              "Guarde la información si desea conservar los cambios."),
               Botones::Aceptar, Icono::Exclamacion, QStringLiteral("Cuerpo no válido"));
        return;
    }
    const ListaPlazasCuerpo& lista = arrListasCuerpo[static_cast<size_t>(i)];
    rsVacantesCuerpo = lista.rsVacantes;
    // The pointer is shared with arrListasCuerpo, so this sort order stays on that Cuerpo's list
    // for later choices.
    Rs(rsVacantesCuerpo).SetSort(QStringLiteral("CodConvocatoria"));
    f.vacantes.lblPlazas->setText(QStringLiteral("Códigos Localizados: ")
                                  + QString::number(Rs(rsVacantesCuerpo).RecordCount()));
    CargaCombo(*f.vacantes.cboPuestoVacante, rsVacantesCuerpo);
    rsResultasCuerpo = lista.rsResultas;
    CargaCombo(*f.resultas.cboPuestoResultas, rsResultasCuerpo);
}

qint16 EleccionCuerpo::BuscaCuerpo(const QString& codigo)
{
    // The search is capped at 32768 entries so the position fits in qint16. With 40000 entries,
    // one at position 35000 is never found and yields -1.
    const auto fin = std::min<size_t>(arrListasCuerpo.size(), 32768);
    for (size_t i = 0; i < fin; ++i)
        if (arrListasCuerpo[i].CodCuerpo == codigo)
            return static_cast<qint16>(i);
    return -1;
}

void EleccionCuerpo::vaciaPlazasCuerpo()
{
    // Solo se sueltan las referencias: las listas siguen en arrListasCuerpo.
    rsVacantesCuerpo.reset();
    rsResultasCuerpo.reset();
}

void EleccionCuerpo::cboCuerpo_Seleccion()
{
    DataCombo& cuerpo = *f.datos.cboCuerpo;
    DataCombo& grupo = *f.datos.cboGrupo;
    if (cuerpo.ValorEnLista()) {
        // Cuerpos whose code starts with X leave the Grupo to the user; the else branch clears and
        // unlocks it.
        if (!cuerpo.Value().startsWith(QLatin1Char('X'))) {
            grupo.SetValue(cuerpo.Columna(2));
            grupo.setEnabled(false);
            // If a saved request exists the plazas are not loaded: the form may be closing, or
            // both combos were just cleared.
            if (ExisteSolicitud())
                return;
            SeleccionaPlazasRS();
            f.HabilitaFiltrosPlazas(true);
            f.vacantes.lblCat->setText(cuerpo.Columna(1));
        } else {
            // El Grupo de estos Cuerpos lo elige el usuario.
            grupo.SetText(QString());
            grupo.setEnabled(true);
        }
    } else {
        vaciaPlazasCuerpo();
        f.HabilitaFiltrosPlazas(false);
    }
    ModGeneral::EnviaTab();
}

void EleccionCuerpo::cboCuerpo_Salida()
{
    // The result is ignored; leaving the combo only repeats the check, and the Grupo is copied
    // when the Cuerpo's third column is not "X".
    ExisteSolicitud();
    DataCombo& cuerpo = *f.datos.cboCuerpo;
    if (cuerpo.ValorEnLista() && cuerpo.Columna(2) != QLatin1String("X")) {
        f.datos.cboGrupo->SetValue(cuerpo.Columna(2));
        f.vacantes.lblCat->setText(cuerpo.Columna(1));
    }
    habilitaImprimirGuardar(f);
}

void EleccionCuerpo::cboGrupo_Seleccion()
{
    DataCombo& grupo = *f.datos.cboGrupo;
    // ExisteSolicitud runs first; when it finds a file, the invalid-group message and the reset
    // are skipped.
    if (!ExisteSolicitud() && !grupo.ValorEnLista()) {
        MsgBox(QStringLiteral("El grupo seleccionado no es válido"), Botones::Aceptar, Icono::Exclamacion,
               QStringLiteral("Grupo Erróneo"));
        vaciaPlazasCuerpo();
        grupo.setFocus();
        f.HabilitaFiltrosPlazas(false);
    }
}

void EleccionCuerpo::cboGrupo_Salida()
{
    habilitaImprimirGuardar(f);
}
