// Ciclo de vida del formulario de la solicitud: carga, activación, cambio de
// pestaña, tic de Timer1 y cierre.

#include "frmSolicitudes.h"

#include "BusquedasPlazas.h"
#include "catalogues/CargaCombo.h"
#include "catalogues/ModCargaFicheros.h"
#include "documents/ModWord.h"
#include "general/VariablesGenerales.h"
#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/procesador/Aplicacion.h"
#include "startup/CierraRecordsets.h"
#include "users/EstadoSesion.h"

#include <QAction>
#include <QTabWidget>

using namespace ModCargaFicheros;
using plataforma::Botones;
using plataforma::Icono;
using plataforma::MsgBox;
using plataforma::Respuesta;

void frmSolicitudes::Form_Load()
{
    // CargaConfiguracion throws ErrorPrograma when conf.xml lacks a node it asks for, which stops
    // the rest of the load.
    CargaConfiguracion();
    CargaCombo(*datos.cboPrefLocalidad, rsLocalidades);
    // Menu item 5000 is hidden for unregistered users.
    if (!ModGeneral::bUsuarioRegistrado)
        mnuP(5000)->setVisible(false);

    // Los Cuerpos de Grupo "X" no se ofrecen.
    Rs(rsCuerpos).SetFilter(QString());
    // The filter is set before CargaCombo fills the combo, so Cuerpo is built only from rows whose
    // Grupo is not 'X'.
    Rs(rsCuerpos).SetFilter(QStringLiteral("Grupo <> '") + QStringLiteral("X") + QStringLiteral("'"));
    CargaCombo(*datos.cboCuerpo, rsCuerpos);
    datos.cboCuerpo->SetAnchoColumna(0, 900);
    datos.cboCuerpo->SetAnchoColumna(1, 5700);
    CargaCombo(*datos.cboGrupo, rsGrupos);

    rsZonasPref = rsZonas;
    CargaCombo(*datos.cboPrefProvincia, rsZonasPref);
    CargaCombo(*datos.cboProvincia, rsProvincia);
    CargaCombo(*vacantes.cboLocalidadVacantes, rsLocalidadesVacantes);
    CargaCombo(*resultas.cboLocalidadResultas, rsLocalidadesResultas);
    CargaCombo(*resultas.cboProvinciaResultas, rsProvinciasPlazas);
    CargaCombo(*vacantes.cboProvinciaVacantes, rsProvinciasPlazas);
    CargaCombo(*resultas.cboConsejeriaResultas, rsConsejeriasResultas);
    CargaCombo(*vacantes.cboConsejeriaVacantes, rsConsejeriasVacantes);
    rsAreasForm = rsAreas;
    CargaCombo(*datos.cboPrefArea, rsAreasForm);
    rsAreasPrefForm = rsAreasPref;
    CargaCombo(*datos.cboAreaPref, rsAreasPrefForm);

    // Copias con su propio filtro para las búsquedas de Resultas.
    rsZonasResultas = Rs(rsZonas).Clone();
    rsAreasResultas = Rs(rsAreas).Clone();
    CargaCombo(*resultas.cboAreasResultas, rsAreasResultas);
    // The Vacantes area and zone combos stay on rsAreas and rsZonas, which FiltraCombosVacantes
    // filters directly.
    CargaCombo(*vacantes.cboAreasVacantes, rsAreas);
    CargaCombo(*resultas.cboZonasResultas, rsZonasResultas);
    CargaCombo(*vacantes.cboZonasVacantes, rsZonas);
    CargaCombo(*datos.cboSituaciones, rsSituaciones);

    // The four grids show the requested courses, Resultas, Vacantes and documents straight from
    // their recordsets.
    cursos.grdCursos->SetDataSource(rsCursos);
    resultas.grdResultas->SetDataSource(rsResultasSolicitadas);
    vacantes.grdVacantes->SetDataSource(rsVacantesSolicitadas);
    documentos.grdDocumentos->SetDataSource(rsDocumentos);

    // The Qel province combo is loaded from rsProvinciasPlazas, the same recordset given to both
    // place-search province combos.
    CargaCombo(*datos.cboProvinciasQel, rsProvinciasPlazas);
    CargaCombo(*datos.cboAreaQel, rsAreasQel);
    CargaCombo(*datos.cboZBSQel, rsZonasQel);
    CargaCombo(*datos.cboLocalidadesQel, rsLocalidadesQel);

    // All four editing modes start at 1.
    modoCurso = modoVacante = modoResultas = modoDocumento = 1;
    ModWord::strVersionWord = QString::number(ModWord::VersionWord());
    datos.fraAcopPetConyu->setVisible(true);
}

void frmSolicitudes::Form_Activate()
{
    // Place filters are enabled only when both Cuerpo and Grupo have a value.
    HabilitaFiltrosPlazas(!datos.cboCuerpo->Value().isEmpty() && !datos.cboGrupo->Value().isEmpty());
}

void frmSolicitudes::HabilitaFiltrosPlazas(bool habilitar)
{
    resultas.cboConsejeriaResultas->setEnabled(habilitar);
    vacantes.cboConsejeriaVacantes->setEnabled(habilitar);
    resultas.cboProvinciaResultas->setEnabled(habilitar);
    vacantes.cboProvinciaVacantes->setEnabled(habilitar);
    resultas.cboLocalidadResultas->setEnabled(habilitar);
    vacantes.cboLocalidadVacantes->setEnabled(habilitar);
    // On the Vacantes side this call has the last word. It disables locality and zone whatever
    // habilitar is. If a province is set, it disables the province combo and enables area and
    // institution, even when habilitar is false.
    m_busquedas->HabilitaCombosVacantes();
}

void frmSolicitudes::tabPrincipal_Cambio()
{
    const bool faltanDatos = datos.txtDNI->text().isEmpty() || datos.cboCuerpo->Value().isEmpty()
                             || datos.cboGrupo->Value().isEmpty();
    // Any tab after the first needs DNI, Cuerpo and Grupo. The switch back happens before the
    // message, so the data tab is showing when it appears.
    if (m_tabPrincipal->currentIndex() >= 1 && faltanDatos) {
        // Volver a la primera pestaña lanza otra vez este manejador, que
        // entonces habilita los dos elementos del menú.
        m_tabPrincipal->setCurrentIndex(0);
        MsgBox(QStringLiteral("Compruebe que ha rellenado los datos del formulario"), Botones::Aceptar,
               Icono::Exclamacion, QStringLiteral("Datos incompletos"));
        return;
    }
    // Reaching a tab with the data filled in enables menu items 1000 and 2000.
    mnuP(1000)->setEnabled(true);
    mnuP(2000)->setEnabled(true);
}

void frmSolicitudes::Timer1_Timer()
{
    // Until a Word object exists the tick does nothing, and Timer1 keeps running.
    if (!ModWord::objWord)
        return;
    // Si el usuario ya cerró el documento o el procesador, no queda nada que
    // cerrar: basta con soltarlo.
    plataforma::Intenta([] { ModWord::objWord->ActiveDocument().Close(false); });
    plataforma::Intenta([] { ModWord::objWord->Quit(false); });
    ModWord::objWord.reset();
    // The timer stops only once Word has been released, and then the two menu items are enabled
    // again.
    m_timer1.stop();
    mnuP(1000)->setEnabled(true);
    mnuP(2000)->setEnabled(true);
}

void frmSolicitudes::Form_Unload(bool& cancelar)
{
    // While Timer1 runs, closing is refused without any message.
    if (m_timer1.isActive()) {
        cancelar = true;
        return;
    }
    // With bCerrarSinPreguntar set, the recordsets are closed and TerminaPrograma is called before
    // any question is asked.
    if (bCerrarSinPreguntar) {
        CierraRecordsets();
        plataforma::TerminaPrograma();
    }
    const Respuesta r = MsgBox(QStringLiteral("La aplicación se cerrará, ¿desea guardar los cambios?"),
                               Botones::SiNoCancelar, Icono::Exclamacion, QStringLiteral("Solicitud"));
    switch (r) {
    case Respuesta::Si:
        // Si no se guardó (sus comprobaciones lo impidieron, falló o el
        // usuario no quiso sustituir la solicitud guardada), el usuario ya
        // sabe por qué: cerrar perdería lo escrito.
        if (!GuardaSolicitud(false, false)) {
            cancelar = true;
            return;
        }
        CierraRecordsets();
        break;
    // No closes the recordsets without saving.
    case Respuesta::No:
        CierraRecordsets();
        break;
    // Cancelar, or any other answer, keeps the form open.
    default:
        cancelar = true;
        break;
    }
}
