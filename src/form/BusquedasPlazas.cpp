#include "BusquedasPlazas.h"

#include "DoblaComillas.h"
#include "frmSolicitudes.h"

#include "catalogues/ModCargaFicheros.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/EventosControl.h"

#include <QLineEdit>
#include <QPushButton>

using namespace ModCargaFicheros;
using plataforma::DataCombo;
using plataforma::EventosControl;

namespace {

// Término de un código entre comillas; con el blanco final salvo el del área,
// que no lo lleva (el de la zona que lo siga empieza justo detrás).
QString termino(const char* campo, const QString& valor, bool blancoFinal = true)
{
    return QStringLiteral(" AND ") + QLatin1String(campo) + QStringLiteral("='") + DoblaComillas(valor)
           + (blancoFinal ? QStringLiteral("' ") : QStringLiteral("'"));
}

// Sin lista de plazas (un Cuerpo cuyo Grupo elige el usuario no la trae)
// no hay nada que filtrar: cuenta como una lista vacía.
void refiltra(const plataforma::RecordsetPtr& disponibles, const QString& filtro)
{
    if (!disponibles)
        return;
    disponibles->SetFilter(filtro == QLatin1String("0") ? QString() : filtro);
}

} // namespace

BusquedasPlazas::BusquedasPlazas(frmSolicitudes& formulario)
    : f(formulario)
{
    EventosControl::de(*f.vacantes.txtCodVacante).LostFocus = [this] { txtCodVacante_LostFocus(); };
    EventosControl::de(*f.resultas.txtCodResulta).LostFocus = [this] { txtCodResulta_LostFocus(); };
    connect(f.vacantes.cboPuestoVacante, &DataCombo::Seleccion, this,
            [this] { f.vacantes.cmdAceptarVacante->setFocus(); });
    connect(f.resultas.cboPuestoResultas, &DataCombo::Seleccion, this,
            [this] { f.resultas.cmdAceptarResultas->setFocus(); });
}

QString BusquedasPlazas::ConstruyeFiltroPlazas(const QString& tipo) const
{
    const QString clase = tipo.toUpper();
    QString s;
    if (clase == QLatin1String("R")) {
        const auto& r = f.resultas;
        if (!r.cboProvinciaResultas->Value().isEmpty())
            s += termino("CodProvincia", r.cboProvinciaResultas->Value());
        if (!r.cboLocalidadResultas->Value().isEmpty())
            s += termino("CodLocalidad", r.cboLocalidadResultas->Value());
        if (!r.cboConsejeriaResultas->Value().isEmpty())
            s += termino("CodConsejeria", r.cboConsejeriaResultas->Value());
        if (!r.txtCodResulta->text().isEmpty())
            s += termino("CodConvocatoria", r.txtCodResulta->text());
        if (!r.cboAreasResultas->Value().isEmpty())
            s += termino("CodArea", r.cboAreasResultas->Value(), false);
        if (!r.cboZonasResultas->Value().isEmpty())
            s += termino("CodZona", r.cboZonasResultas->Value());
    } else if (clase == QLatin1String("V")) {
        const auto& v = f.vacantes;
        if (v.cboLocalidadVacantes->ValorEnLista())
            s += termino("CodLocalidad", v.cboLocalidadVacantes->Value());
        if (v.cboConsejeriaVacantes->ValorEnLista())
            s += termino("CodConsejeria", v.cboConsejeriaVacantes->Value());
        if (!v.txtCodVacante->text().isEmpty())
            s += termino("CodConvocatoria", v.txtCodVacante->text());
        if (!v.cboAreasVacantes->Value().isEmpty())
            s += termino("CodArea", v.cboAreasVacantes->Value(), false);
        if (v.cboZonasVacantes->ValorEnLista())
            s += termino("CodZona", v.cboZonasVacantes->Value());
        // La provincia solo filtra las plazas cuando nada más lo hace.
        const QString provincia = v.cboProvinciaVacantes->Value();
        if (s.isEmpty() && !provincia.isEmpty() && v.cboAreasVacantes->Value().isEmpty())
            s = QStringLiteral(" AND ( ") + QStringLiteral(" CodProvincia='") + DoblaComillas(provincia)
                + QStringLiteral("' ") + QStringLiteral(" ) ");
    }
    if (s.isEmpty())
        return QStringLiteral("0");
    return s.mid(4);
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

void BusquedasPlazas::RefiltraVacantes()
{
    refiltra(rsVacantesCuerpo, ConstruyeFiltroPlazas(QStringLiteral("V")));
}

void BusquedasPlazas::RefiltraResultas()
{
    refiltra(rsResultasCuerpo, ConstruyeFiltroPlazas(QStringLiteral("R")));
}

void BusquedasPlazas::CuentaVacantes()
{
    const int cuenta = rsVacantesCuerpo ? rsVacantesCuerpo->RecordCount() : 0;
    f.vacantes.lblPlazas->setText(QStringLiteral("Códigos Localizados: ") + QString::number(cuenta));
}

void BusquedasPlazas::txtCodVacante_LostFocus()
{
    RefiltraVacantes();
    // Con alguna plaza que pase el filtro, el código la elige.
    if (rsVacantesCuerpo && rsVacantesCuerpo->FilaActual() >= 0) {
        f.vacantes.cboPuestoVacante->SetValue(f.vacantes.txtCodVacante->text());
        f.vacantes.cmdAceptarVacante->setFocus();
    }
}

void BusquedasPlazas::txtCodResulta_LostFocus()
{
    RefiltraResultas();
    if (rsResultasCuerpo && rsResultasCuerpo->FilaActual() >= 0) {
        f.resultas.cboPuestoResultas->SetValue(f.resultas.txtCodResulta->text());
        f.resultas.cmdAceptarResultas->setFocus();
    }
}
