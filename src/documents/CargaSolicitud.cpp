/*
 * Fills the request form from a saved request and leaves it either fully loaded or visibly
 * unloaded. The Word document is opened as a template and each tagged control is copied from its
 * field. The lists come from the XML and their recordsets are moved to the first row. The
 * dependent controls are then adjusted, and the document and Word are closed. ParConocido is told
 * first that loading is under way and is told it finished only on success; on failure the menus
 * are disabled instead.
 */
#include "CargaSolicitud.h"

#include "FormularioSolicitud.h"
#include "MarcasPar.h"
#include "ModSolicitudXML.h"
#include "ModWord.h"
#include "ParConocido.h"
#include "frmProgresoGeneral.h"

#include "catalogues/ModCargaFicheros.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/procesador/Aplicacion.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

using plataforma::DataCombo;
using plataforma::ErrorPrograma;
using plataforma::procesador::Aplicacion;
using plataforma::procesador::Documento;

namespace {

// The bar runs from 0 to this: one step per control in rellenaControles, then 314 after the XML,
// then the full 324 at the end.
constexpr int kPasosBarra = 324;

// Un campo que el documento no tiene (5941) o que no se deja leer (5132) se
// salta: el control se queda con lo que tenía.
template <class F>
void saltaCampoQueFalta(F&& paso)
{
    // The skip works per field, so one missing field doesn't stop the rest; any other error number
    // propagates and aborts the whole load.
    try {
        paso();
    } catch (const ErrorPrograma& e) {
        if (e.numero() != 5941 && e.numero() != 5132)
            throw;
    }
}

template <class T>
T& control(FormularioSolicitud& f, const char* nombre)
{
    // A missing control throws ObjetoNoEstablecido, which is not a skipped number, so even inside
    // saltaCampoQueFalta it ends the load with the error message.
    T* c = f.Ventana().findChild<T*>(QLatin1String(nombre));
    if (!c)
        throw ErrorPrograma(plataforma::NumError::ObjetoNoEstablecido);
    return *c;
}

bool marcada(FormularioSolicitud& f, const char* nombre)
{
    return control<QRadioButton>(f, nombre).isChecked();
}

// Como el valor de una opción guardada: también se puede desmarcar la que
// está marcada en su grupo, y marcarla hace correr su regla.
void fijaOpcion(QRadioButton& opcion, bool valor)
{
    if (valor || !opcion.isChecked()) {
        opcion.setChecked(valor);
        return;
    }
    // Qt ignores unchecking a checked auto-exclusive button, so exclusivity is turned off just for
    // that call and restored afterwards.
    opcion.setAutoExclusive(false);
    opcion.setChecked(false);
    opcion.setAutoExclusive(true);
}

void aLaPrimera(const plataforma::RecordsetPtr& rs)
{
    if (rs && rs->RecordCount() > 0)
        rs->MoveFirst();
}

void rellenaControles(FormularioSolicitud& f, Documento& documento, frmProgresoGeneral& progreso)
{
    // Counts the checked NORVA and SSOTROS options; with zero of them, OptNo is checked after the
    // loop.
    int casillasServicio = 0;
    for (const ControlFormulario& c : f.Controles()) {
        // Advanced before the empty-Tag check, so every control moves the bar, including those
        // with no field.
        progreso.Avanza();
        if (c.Tag.isEmpty())
            continue;
        saltaCampoQueFalta([&] {
            auto campo = documento.FormFields(c.Tag);
            switch (c.tipo) {
            case TipoControl::CuadroTexto:
                static_cast<QLineEdit*>(c.control)->setText(campo.Result());
                break;
            case TipoControl::BotonOpcion: {
                const bool valor = campo.CheckBox().Value();
                fijaOpcion(*static_cast<QRadioButton*>(c.control), valor);
                if (valor && (c.Tag == QLatin1String("NORVA") || c.Tag == QLatin1String("SSOTROS")))
                    ++casillasServicio;
                break;
            }
            case TipoControl::ComboDatos:
                static_cast<DataCombo*>(c.control)->SetText(campo.Result());
                break;
            case TipoControl::Otro:
                break;
            }
            // Checked for any control type, and after the switch, so the label follows the field
            // even for a control of type Otro.
            if (c.Tag == QLatin1String("CUERPOOESCALA"))
                control<QLabel>(f, "lblCat").setText(campo.Result());
        });
    }
    // Sin servicio de salud marcado, fuera lo que depende de él.
    if (casillasServicio == 0)
        control<QRadioButton>(f, "OptNo").setChecked(true);
}

} // namespace

void CargaSolicitud(const QString& fichero, const QString& carpeta, FormularioSolicitud& formulario)
{
    // Hasta que acabe bien, el formulario no tiene entera la solicitud guardada.
    ParConocido& conocido = ParConocido::De(formulario.Ventana());
    // Must come before anything that can fail; Recuperado is reached only at the end of the
    // success path.
    conocido.Recuperando(carpeta, fichero);

    frmProgresoGeneral progreso;
    progreso.lblAccion()->setText(QStringLiteral("Recuperando información de la solicitud ..."));
    progreso.show();

    std::shared_ptr<Aplicacion> word;
    ModWord::bWordIniciado = false;
    try {
        // If no running Word can be taken, a new one is started and flagged, so that only an
        // instance started here is quit; an existing one is made visible again.
        word = Aplicacion::Activa();
    } catch (const ErrorPrograma&) {
        word = Aplicacion::Nueva();
        ModWord::bWordIniciado = true;
    }

    std::optional<Documento> documento;
    auto estadoXml = ModSolicitudXML::EstadoXml::Cargado;
    try {
        word->setVisible(false);
        // El documento guardado hace de plantilla: el fichero no se abre ni se toca.
        documento = word->Documents().Add(carpeta + fichero);
        progreso.prgBar()->setRange(0, kPasosBarra);
        rellenaControles(formulario, *documento, progreso);
        using namespace ModCargaFicheros;
        const QString xml = guardado::XmlDe(fichero);
        estadoXml = ModSolicitudXML::CargaSolicitudXML(carpeta, xml, rsResultasSolicitadas, rsVacantesSolicitadas,
                                                       rsCursos);
        progreso.prgBar()->setValue(kPasosBarra - 10);
        // aLaPrimera skips null and empty recordsets, where MoveFirst would have no row to go to.
        for (const auto& rs : {rsCursos, rsVacantesSolicitadas, rsResultasSolicitadas, rsDocumentos})
            aLaPrimera(rs);
        AjustaControlesSolicitud(formulario);
        documento->Close(false);
        if (ModWord::bWordIniciado)
            word->Quit();
        else
            word->setVisible(true);
    } catch (const plataforma::ProgramaTerminado&) {
        // Program termination passes through untouched, with no cleanup and no message.
        throw;
    } catch (...) {
        // Nada a medias a la vista, y sin "Imprimir" ni "Guardar": un
        // formulario cargado a medias no se guarda encima de la solicitud
        // sin preguntar (ParConocido).
        const ErrorPrograma error = plataforma::errorEnCurso();
        progreso.close();
        if (documento)
            plataforma::Intenta([&] { documento->Close(false); });
        if (ModWord::bWordIniciado)
            plataforma::Intenta([&] { word->Quit(); });
        plataforma::MsgBox(QStringLiteral("No se ha podido recuperar la solicitud\n") + error.descripcion(),
                           plataforma::Botones::Aceptar, plataforma::Icono::Exclamacion);
        formulario.mnuP(1000)->setEnabled(false);
        formulario.mnuP(2000)->setEnabled(false);
        return;
    }
    // Passes true when the XML loader reported it as damaged.
    conocido.Recuperado(estadoXml == ModSolicitudXML::EstadoXml::Danado);
    progreso.prgBar()->setValue(kPasosBarra);
    progreso.close();
    formulario.mnuP(1000)->setEnabled(true);
    formulario.mnuP(2000)->setEnabled(true);
}

void AjustaControlesSolicitud(FormularioSolicitud& f)
{
    // These conditions only ever show controls; the posesion pair alone is set both ways.
    if (marcada(f, "optPetConyugeSi"))
        control<QWidget>(f, "fraDNIConyuge").setVisible(true);
    if (marcada(f, "optDiscSi")) {
        for (const char* nombre : {"lblAdap", "lblTipoDis", "txtAdaptaciones", "txtTipoDisc"})
            control<QWidget>(f, nombre).setVisible(true);
    }
    auto& situaciones = control<DataCombo>(f, "cboSituaciones");
    situaciones.SetText(control<QLineEdit>(f, "txtSitAdm").text());
    if (!marcada(f, "optActivo") && !situaciones.IsItemInList()) {
        situaciones.SetValue(QStringLiteral("08"));
        situaciones.SetText(QStringLiteral("Otra"));
    }
    if (marcada(f, "optOtras") && situaciones.Text() == QLatin1String("Otra"))
        control<QWidget>(f, "txtSitAdm").setVisible(true);
    const bool definitivo = marcada(f, "optDefinitivo");
    control<QWidget>(f, "txtFecPosesion").setVisible(definitivo);
    control<QWidget>(f, "lblPosesion").setVisible(definitivo);
    f.SeleccionaPlazasRS();
    // Disabled on every load, whatever was recovered.
    for (const char* nombre : {"cboCuerpo", "cboGrupo", "txtDNI"})
        control<QWidget>(f, nombre).setEnabled(false);
    if (marcada(f, "optAreaPrefSi"))
        control<QWidget>(f, "cboAreaPref").setVisible(true);
}
