/*
 * Runs the Vacantes search cascade. The province, area and institution handlers all call
 * FiltraCombosVacantes, as do the locality and zone handlers. It clears the list filters and
 * rebuilds them from every combo that currently holds a value from its list. Each handler then
 * refilters the available places through BusquedasPlazas and updates the count. Locality and zone
 * react to Cambio and Cierre and pass their own name as origen, so the list being edited keeps its
 * filter. Only the province handlers re-run HabilitaCombosVacantes, and Salida does so only for a
 * valid province.
 */
#include "CascadaVacantes.h"

#include "BusquedasPlazas.h"
#include "DoblaComillas.h"
#include "frmSolicitudes.h"

#include "catalogues/ModCargaFicheros.h"
#include "general/ModGeneral.h"
#include "plataforma/formularios/DataCombo.h"

#include <QLineEdit>

using namespace ModCargaFicheros;
using plataforma::DataCombo;
using plataforma::Recordset;

namespace {

// Pone un filtro en lugar del que hubiera.
void fija(const plataforma::RecordsetPtr& rs, const QString& filtro)
{
    Rs(rs).SetFilter(filtro);
}

void quita(const plataforma::RecordsetPtr& rs)
{
    Rs(rs).SetFilter(QString());
}

// Añade el criterio al filtro que ya tenga la lista, o lo pone solo.
void anade(const plataforma::RecordsetPtr& rs, const char* union_, const QString& criterio)
{
    Recordset& r = Rs(rs);
    // With no filter yet the criterion stands alone and never starts with the joining word.
    // Otherwise it is appended after the current filter, with union_ between them.
    r.SetFilter(r.TieneFiltro() ? r.Filter() + QLatin1String(union_) + criterio : criterio);
}

QString porCodigo(const char* campo, const QString& valor)
{
    return QLatin1String(campo) + QStringLiteral("='") + DoblaComillas(valor) + QStringLiteral("' ");
}

// Texto vacío o elemento de su lista: lo que se ha tecleado ya vale.
bool textoDecidido(const DataCombo& combo)
{
    // Cambio fires while the user types. This test lets the handlers wait until the text is empty
    // or matches an item before rerunning the cascade.
    return combo.Text().isEmpty() || combo.IsItemInList();
}

} // namespace

CascadaVacantes::CascadaVacantes(frmSolicitudes& formulario, BusquedasPlazas& busquedas)
    : f(formulario)
    , b(busquedas)
{
    auto& v = f.vacantes;
    connect(v.cboProvinciaVacantes, &DataCombo::Seleccion, this, [this] { cboProvinciaVacantes_Seleccion(); });
    connect(v.cboProvinciaVacantes, &DataCombo::Salida, this, [this] { cboProvinciaVacantes_Salida(); });
    for (DataCombo* combo : {v.cboAreasVacantes, v.cboConsejeriaVacantes}) {
        connect(combo, &DataCombo::Seleccion, this, [this] { busqueda_Seleccion(); });
        connect(combo, &DataCombo::Salida, this, [this] { busqueda_Salida(); });
    }
    // Cambio and Cierre share one handler, so both typed text and a choice from the closed
    // dropdown rerun the cascade.
    connect(v.cboLocalidadVacantes, &DataCombo::Cambio, this, [this] { cboLocalidadVacantes_Cambio(); });
    connect(v.cboLocalidadVacantes, &DataCombo::Cierre, this, [this] { cboLocalidadVacantes_Cambio(); });
    connect(v.cboZonasVacantes, &DataCombo::Cambio, this, [this] { cboZonasVacantes_Cambio(); });
    connect(v.cboZonasVacantes, &DataCombo::Cierre, this, [this] { cboZonasVacantes_Cambio(); });
}

void CascadaVacantes::FiltraCombosVacantes(const QString& origen)
{
    auto& v = f.vacantes;
    DataCombo& provincia = *v.cboProvinciaVacantes;
    DataCombo& localidad = *v.cboLocalidadVacantes;
    DataCombo& area = *v.cboAreasVacantes;
    DataCombo& zona = *v.cboZonasVacantes;
    DataCombo& institucion = *v.cboConsejeriaVacantes;
    // Only these two exact strings matter. Any other origen, including the empty one, clears and
    // rebuilds every list.
    const bool desdeLocalidad = origen == QLatin1String("LOCALIDAD");
    const bool desdeZona = origen == QLatin1String("ZONABASICA");

    // Cada paso mira si el combo está en su lista en ese momento: los filtros
    // que ponen los pasos anteriores cambian lo que cada lista enseña.
    if (!desdeLocalidad)
        quita(rsLocalidadesVacantes);
    quita(rsAreas);
    if (!desdeZona)
        quita(rsZonas);
    quita(rsConsejeriasVacantes);
    quita(rsProvinciasPlazas);

    // La localidad y la zona se excluyen.
    if (zona.isEnabled() && localidad.ValorEnLista()) {
        quita(rsZonas);
        zona.setEnabled(false);
        if (!zona.Value().isEmpty())
            zona.SetValue(QString());
    }
    if (localidad.isEnabled() && zona.ValorEnLista()) {
        quita(rsLocalidadesVacantes);
        localidad.setEnabled(false);
        if (!localidad.Value().isEmpty())
            localidad.SetValue(QString());
    }

    if (!desdeLocalidad && provincia.ValorEnLista())
        fija(rsLocalidadesVacantes, porCodigo("CodProvincia", provincia.Value()));
    if (provincia.ValorEnLista()) {
        fija(rsAreas, porCodigo("CodProvincia", provincia.Value()));
        area.SetPropiedad(DataCombo::DispidListaAlDia, true);
    }
    // With a locality but no province, areas are narrowed by the province code taken from the
    // locality's Columna(2). rsAreas can only have a filter here if the province step set one.
    if (localidad.ValorEnLista() && !Rs(rsAreas).TieneFiltro())
        fija(rsAreas, QStringLiteral(" ") + porCodigo("CodProvincia", localidad.Columna(2)));

    // Zones are rebuilt from province and area only when the zone combo did not start the call.
    if (!desdeZona) {
        if (provincia.ValorEnLista())
            fija(rsZonas, porCodigo("CodProvincia", provincia.Value()));
        if (area.ValorEnLista())
            anade(rsZonas, " AND ", porCodigo("CodArea", area.Value()));
    }

    // Institutions are narrowed by province first, and then the area is added to that filter.
    if (provincia.ValorEnLista())
        fija(rsConsejeriasVacantes, porCodigo("CodProvincia", provincia.Value()));
    if (area.ValorEnLista())
        anade(rsConsejeriasVacantes, " and ", porCodigo("CodArea", area.Value()));

    // Besides narrowing zones, a valid institution replaces the province filter on the locality
    // list with that institution's own localities.
    if (institucion.ValorEnLista()) {
        // El código de la institución, que sale de su catálogo, va sin comillas.
        anade(rsZonas, " AND ", QStringLiteral("Codinstitucion=") + institucion.Value() + QStringLiteral(" "));
        localidadesDeInstitucion(institucion.Value());
    }
}

// Las localidades de la institución reemplazan a las de la provincia.
void CascadaVacantes::localidadesDeInstitucion(const QString& institucion)
{
    // The rows of the institution are walked to build an OR list. Localities A and B give "
    // CodLocalidad='A' OR  CodLocalidad='B' OR ". After the " ( " prefix, truncation at the last
    // OR, and the closing " ) ", the result is " (  CodLocalidad='A' OR  CodLocalidad='B'  ) ".
    Recordset& instituciones = Rs(rsInstituciones);
    instituciones.SetFilter(QStringLiteral("Codinstitucion='") + DoblaComillas(institucion) + QStringLiteral("' "));
    QString l;
    while (!instituciones.Eof()) {
        const QString localidad = instituciones.Valor(QStringLiteral("CodLocalidad")).toString();
        l += QStringLiteral(" CodLocalidad='") + DoblaComillas(localidad) + QStringLiteral("' OR ");
        instituciones.MoveNext();
    }
    // With no rows l stays empty, and the locality list keeps whatever filter it already had.
    if (instituciones.RecordCount() > 0) {
        l = QStringLiteral(" ( ") + l;
        l.truncate(l.lastIndexOf(QLatin1String("OR")));
        l += QStringLiteral(" ) ");
    }
    // The institution catalogue is left unfiltered again after the walk.
    instituciones.SetFilter(QString());
    if (!l.isEmpty())
        fija(rsLocalidadesVacantes, l);
}

// The cascade runs before the places are refiltered, so the count reflects the new lists.
// HabilitaCombosVacantes runs last. With a province set, it disables the province combo itself and
// enables area and institution, while locality and zone stay disabled.
void CascadaVacantes::cboProvinciaVacantes_Seleccion()
{
    FiltraCombosVacantes(QString());
    b.RefiltraVacantes();
    f.vacantes.txtCodVacante->clear();
    b.CuentaVacantes();
    ModGeneral::EnviaTab();
    b.HabilitaCombosVacantes();
}

void CascadaVacantes::cboProvinciaVacantes_Salida()
{
    FiltraCombosVacantes(QString());
    b.RefiltraVacantes();
    b.CuentaVacantes();
    // Leaving with invalid province text keeps the current enabled state of the combos.
    if (f.vacantes.cboProvinciaVacantes->ValorEnLista())
        b.HabilitaCombosVacantes();
}

void CascadaVacantes::busqueda_Seleccion()
{
    FiltraCombosVacantes(QString());
    b.RefiltraVacantes();
    f.vacantes.txtCodVacante->clear();
    b.CuentaVacantes();
    ModGeneral::EnviaTab();
}

void CascadaVacantes::busqueda_Salida()
{
    FiltraCombosVacantes(QString());
    b.RefiltraVacantes();
    b.CuentaVacantes();
}

void CascadaVacantes::cboLocalidadVacantes_Cambio()
{
    auto& v = f.vacantes;
    // The handler is ignored while the combo is disabled (for example after the cascade locked it)
    // or while the typed text is still partial.
    if (!v.cboLocalidadVacantes->isEnabled() || !textoDecidido(*v.cboLocalidadVacantes))
        return;
    // With both the institution and locality texts empty, the zone combo is offered again, undoing
    // the mutual exclusion.
    if (v.cboConsejeriaVacantes->Text().isEmpty() && v.cboLocalidadVacantes->Text().isEmpty())
        v.cboZonasVacantes->setEnabled(true);
    FiltraCombosVacantes(QStringLiteral("LOCALIDAD"));
    b.RefiltraVacantes();
    b.CuentaVacantes();
    v.txtCodVacante->clear();
}

void CascadaVacantes::cboZonasVacantes_Cambio()
{
    auto& v = f.vacantes;
    if (!v.cboZonasVacantes->isEnabled() || !textoDecidido(*v.cboZonasVacantes))
        return;
    // With both the zone and institution texts empty, the locality combo is offered again.
    if (v.cboZonasVacantes->Text().isEmpty() && v.cboConsejeriaVacantes->Text().isEmpty())
        v.cboLocalidadVacantes->setEnabled(true);
    FiltraCombosVacantes(QStringLiteral("ZONABASICA"));
    b.RefiltraVacantes();
    b.CuentaVacantes();
    v.txtCodVacante->clear();
}
