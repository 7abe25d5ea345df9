#include "BusquedasPlazas.h"

#include "frmSolicitudes.h"

#include "plataforma/formularios/DataCombo.h"

BusquedasPlazas::BusquedasPlazas(frmSolicitudes& formulario)
    : f(formulario)
{
}

void BusquedasPlazas::HabilitaCombosVacantes()
{
    // Sin provincia solo se puede elegir la provincia; con ella, el área o la
    // institución. Localidad y zona las abren los manejadores de cada una.
    const bool conProvincia = !f.vacantes.cboProvinciaVacantes->Value().isEmpty();
    f.vacantes.cboProvinciaVacantes->setEnabled(!conProvincia);
    f.vacantes.cboLocalidadVacantes->setEnabled(false);
    f.vacantes.cboAreasVacantes->setEnabled(conProvincia);
    f.vacantes.cboZonasVacantes->setEnabled(false);
    f.vacantes.cboConsejeriaVacantes->setEnabled(conProvincia);
}
