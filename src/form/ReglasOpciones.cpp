/*
 * Keeps the personal-data page consistent with its radio buttons. The constructor hands each
 * button and its rule to alMarcar, which connects toggled and runs the rule through EjecutaEvento
 * only when the button becomes checked. Each rule shows, hides, enables or empties controls of
 * f.datos. setChecked also emits toggled, so a rule that checks another wired button, as
 * optForzoso_Click does, sets off that button's rule as well. The rules share no state beyond the
 * widgets themselves.
 */
#include "ReglasOpciones.h"

#include "frmSolicitudes.h"

#include "plataforma/formularios/DataCombo.h"
#include "plataforma/nucleo/Errores.h"

#include <QRadioButton>

ReglasOpciones::ReglasOpciones(frmSolicitudes& formulario)
    : f(formulario)
{
    auto& d = f.datos;
    alMarcar(*d.optForzoso, &ReglasOpciones::optForzoso_Click);
    alMarcar(*d.optPetConyugeSi, &ReglasOpciones::optPetConyugeSi_Click);
    alMarcar(*d.optPetConyugeNo, &ReglasOpciones::optPetConyugeNo_Click);
    alMarcar(*d.optDiscSi, &ReglasOpciones::optDiscSi_Click);
    alMarcar(*d.optDiscNo, &ReglasOpciones::optDiscNo_Click);
    alMarcar(*d.optActivo, &ReglasOpciones::optActivo_Click);
    alMarcar(*d.optOtras, &ReglasOpciones::optOtras_Click);
    alMarcar(*d.optSSOtros, &ReglasOpciones::optSSOtros_Click);
    alMarcar(*d.optSSNorva, &ReglasOpciones::optSSNorva_Click);
    alMarcar(*d.optDefinitivo, &ReglasOpciones::optDefinitivo_Click);
    alMarcar(*d.optTemporal, &ReglasOpciones::optTemporal_Click);
    alMarcar(*d.optAreaPrefSi, &ReglasOpciones::optAreaPrefSi_Click);
    alMarcar(*d.optAreaPrefNo, &ReglasOpciones::optAreaPrefNo_Click);
    // OptSi y OptNo comparten la regla.
    alMarcar(*d.OptSi, &ReglasOpciones::OptSi_Click);
    // Checking OptNo runs the same rule, which reads OptSi, finds it unchecked and hides
    // everything.
    alMarcar(*d.OptNo, &ReglasOpciones::OptSi_Click);
}

void ReglasOpciones::alMarcar(QRadioButton& opcion, void (ReglasOpciones::*regla)())
{
    // La regla corre cuando la opción pasa a estar marcada, no al desmarcarse.
    connect(&opcion, &QRadioButton::toggled, this, [this, regla](bool marcada) {
        // The unchecking half of an exclusive pair is ignored and the partner's own rule does the
        // undoing, so each pair needs both of its buttons wired.
        if (marcada)
            plataforma::EjecutaEvento([this, regla] { (this->*regla)(); });
    });
}

void ReglasOpciones::optForzoso_Click()
{
    // If optPetConyugeNo was not already checked, this emits toggled and its rule also empties the
    // spouse's surnames and name. The next lines cover the case where it was already checked.
    f.datos.optPetConyugeNo->setChecked(true);
    f.datos.optPetConyugeSi->setChecked(false);
    f.datos.fraDNIConyuge->setVisible(false);
    f.datos.txtDNIConyuge->clear();
    f.datos.fraAcopPetConyu->setVisible(false);
}

void ReglasOpciones::optPetConyugeSi_Click()
{
    f.datos.fraDNIConyuge->setVisible(true);
}

void ReglasOpciones::optPetConyugeNo_Click()
{
    f.datos.fraDNIConyuge->setVisible(false);
    f.datos.txtDNIConyuge->clear();
    f.datos.txtConyuApellido1->clear();
    f.datos.txtCOnyuApellido2->clear();
    f.datos.txtConyuNombre->clear();
}

void ReglasOpciones::optDiscSi_Click()
{
    f.datos.lblAdap->setVisible(true);
    f.datos.lblTipoDis->setVisible(true);
    f.datos.txtAdaptaciones->setVisible(true);
    f.datos.txtTipoDisc->setVisible(true);
}

void ReglasOpciones::optDiscNo_Click()
{
    f.datos.lblAdap->setVisible(false);
    f.datos.lblTipoDis->setVisible(false);
    f.datos.txtAdaptaciones->setVisible(false);
    f.datos.txtTipoDisc->setVisible(false);
    f.datos.txtTipoDisc->clear();
    f.datos.txtAdaptaciones->clear();
}

void ReglasOpciones::optActivo_Click()
{
    auto& d = f.datos;
    d.fraReingreso->setEnabled(false);
    d.optReingesoSi->setChecked(false);
    // optReingresoNo has no rule of its own, so checking it here only sets its state.
    d.optReingresoNo->setChecked(true);
    d.txtFechaSit->setVisible(false);
    d.lblFechaSit->setVisible(false);
    d.txtFechaSit->clear();
    d.txtSitAdm->setVisible(false);
    d.txtSitAdm->clear();
    // The situation combo is set to an empty value before it is hidden, so a hidden choice does
    // not stay on the form.
    d.cboSituaciones->SetValue(QString());
    d.cboSituaciones->setVisible(false);
}

void ReglasOpciones::optOtras_Click()
{
    // El texto libre de la situación lo muestra o llena el combo al elegir.
    auto& d = f.datos;
    d.fraReingreso->setEnabled(true);
    d.cboSituaciones->setVisible(true);
    d.txtFechaSit->setVisible(true);
    d.lblFechaSit->setVisible(true);
}

void ReglasOpciones::optSSOtros_Click()
{
    // The box is shown first, because a hidden widget cannot take the focus.
    f.datos.txtSS->setVisible(true);
    f.datos.txtSS->setFocus();
}

void ReglasOpciones::optSSNorva_Click()
{
    f.datos.txtSS->setVisible(false);
    f.datos.txtSS->clear();
}

void ReglasOpciones::optDefinitivo_Click()
{
    f.datos.txtFecPosesion->setVisible(true);
    f.datos.lblPosesion->setVisible(true);
}

void ReglasOpciones::optTemporal_Click()
{
    f.datos.txtFecPosesion->setVisible(false);
    f.datos.lblPosesion->setVisible(false);
    f.datos.txtFecPosesion->clear();
}

void ReglasOpciones::optAreaPrefSi_Click()
{
    f.datos.cboAreaPref->setVisible(true);
}

void ReglasOpciones::optAreaPrefNo_Click()
{
    f.datos.cboAreaPref->setVisible(false);
    f.datos.cboAreaPref->SetText(QString());
    f.datos.cboAreaPref->SetValue(QString());
}

void ReglasOpciones::OptSi_Click()
{
    // La fecha de posesión sigue aquí a la opción, sea cual sea el carácter
    // del nombramiento.
    auto& d = f.datos;
    // Example: with OptSi checked, v is true and the frames and the possession date show. Checking
    // OptNo makes v false, hides them and empties the possession date, the workplace fields and
    // txtSS.
    const bool v = d.OptSi->isChecked();
    d.Frame7->setVisible(v);
    d.Frame3->setVisible(v);
    d.fraDefTemp->setVisible(v);
    d.txtFecPosesion->setVisible(v);
    d.lblPosesion->setVisible(v);
    if (!v) {
        d.txtFecPosesion->clear();
        d.txtPuesto->clear();
        d.txtLocalidadPuesto->clear();
        d.txtProvinciaPuesto->clear();
        d.txtSS->clear();
    }
}
