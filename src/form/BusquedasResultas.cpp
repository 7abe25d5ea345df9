/*
 * Handles the Resultas search combos. Each combo's Seleccion and Salida signals go to a pair of
 * handlers. These narrow the dependent lists (localities, areas, zones and institutions) through
 * recordset filters and reset combos whose value may no longer fit. Each handler ends by asking
 * BusquedasPlazas to refilter the available Resultas places. Seleccion handlers that keep a value,
 * and the zone's Salida, also empty the code box and move on with a Tab. The other Salida handlers
 * instead reset text that is not in the list.
 */
#include "BusquedasResultas.h"

#include "BusquedasPlazas.h"
#include "DoblaComillas.h"
#include "frmSolicitudes.h"

#include "catalogues/ModCargaFicheros.h"
#include "general/ModGeneral.h"
#include "plataforma/formularios/DataCombo.h"

#include <QLineEdit>

using namespace ModCargaFicheros;
using plataforma::DataCombo;

namespace {

// Quita el filtro que hubiera y pone el nuevo.
void fija(const plataforma::RecordsetPtr& rs, const QString& filtro)
{
    Rs(rs).SetFilter(QString());
    Rs(rs).SetFilter(filtro);
}

void quita(const plataforma::RecordsetPtr& rs)
{
    Rs(rs).SetFilter(QString());
}

QString porCodigo(const char* campo, const QString& valor)
{
    return QLatin1String(campo) + QStringLiteral("='") + DoblaComillas(valor) + QStringLiteral("' ");
}

} // namespace

BusquedasResultas::BusquedasResultas(frmSolicitudes& formulario, BusquedasPlazas& busquedas)
    : f(formulario)
    , b(busquedas)
{
    auto& r = f.resultas;
    // Member-function pointers let one call bind both signals of a combo. Because this is the
    // connection context, the connections end when this object is destroyed.
    const auto conecta = [this](DataCombo* combo, void (BusquedasResultas::*seleccion)(),
                                void (BusquedasResultas::*salida)()) {
        connect(combo, &DataCombo::Seleccion, this, [this, seleccion] { (this->*seleccion)(); });
        connect(combo, &DataCombo::Salida, this, [this, salida] { (this->*salida)(); });
    };
    conecta(r.cboProvinciaResultas, &BusquedasResultas::cboProvinciaResultas_Seleccion,
            &BusquedasResultas::cboProvinciaResultas_Salida);
    conecta(r.cboAreasResultas, &BusquedasResultas::cboAreasResultas_Seleccion,
            &BusquedasResultas::cboAreasResultas_Salida);
    conecta(r.cboLocalidadResultas, &BusquedasResultas::cboLocalidadResultas_Seleccion,
            &BusquedasResultas::cboLocalidadResultas_Salida);
    conecta(r.cboZonasResultas, &BusquedasResultas::cboZonasResultas_Seleccion,
            &BusquedasResultas::cboZonasResultas_Salida);
    conecta(r.cboConsejeriaResultas, &BusquedasResultas::cboConsejeriaResultas_Seleccion,
            &BusquedasResultas::cboConsejeriaResultas_Salida);
}

// ConstruyeFiltroPlazas adds CodConvocatoria whenever txtCodResulta has text, so clearing it stops
// an old code from narrowing the next filter. EnviaTab then moves focus on.
void BusquedasResultas::sigue()
{
    f.resultas.txtCodResulta->clear();
    ModGeneral::EnviaTab();
}

void BusquedasResultas::cboProvinciaResultas_Seleccion()
{
    auto& r = f.resultas;
    // Text typed here that is not in the list changes nothing; the Salida handler deals with it
    // when focus leaves.
    if (!r.cboProvinciaResultas->ValorEnLista())
        return;
    // For province 04 the filter is "CodProvincia='04' ". It narrows localities, areas and zones,
    // while institutions lose their filter. The locality and institution combos are emptied
    // because their values may belong to the previous province.
    const QString filtro = porCodigo("CodProvincia", r.cboProvinciaResultas->Value());
    r.cboLocalidadResultas->SetValue(QString());
    fija(rsLocalidadesResultas, filtro);
    fija(rsAreasResultas, filtro);
    fija(rsZonasResultas, filtro);
    r.cboConsejeriaResultas->SetValue(QString());
    quita(rsConsejeriasResultas);
    // The dependent combos are cleared before refiltering, so the place filter no longer carries
    // their old codes.
    b.RefiltraResultas();
    sigue();
}

void BusquedasResultas::cboProvinciaResultas_Salida()
{
    auto& r = f.resultas;
    // Leaving with text not in the list wipes the province, all four dependent filters, and the
    // area, zone and institution values. The locality value is not reset here.
    if (!r.cboProvinciaResultas->ValorEnLista()) {
        r.cboProvinciaResultas->SetValue(QString());
        for (const auto* rs : {&rsLocalidadesResultas, &rsAreasResultas, &rsZonasResultas, &rsConsejeriasResultas})
            quita(*rs);
        r.cboAreasResultas->SetValue(QString());
        r.cboZonasResultas->SetValue(QString());
        r.cboConsejeriaResultas->SetValue(QString());
    } else {
        // A valid province reapplies its filter to localities, areas and zones, but unlike
        // Seleccion it keeps their current values.
        const QString filtro = porCodigo("CodProvincia", r.cboProvinciaResultas->Value());
        fija(rsLocalidadesResultas, filtro);
        fija(rsAreasResultas, filtro);
        fija(rsZonasResultas, filtro);
    }
    b.RefiltraResultas();
}

void BusquedasResultas::cboAreasResultas_Seleccion()
{
    auto& r = f.resultas;
    // There is no ValorEnLista check here: any area choice empties the zone and narrows zones and
    // institutions by CodArea.
    r.cboZonasResultas->SetValue(QString());
    const QString filtro = porCodigo("CodArea", r.cboAreasResultas->Value());
    fija(rsZonasResultas, filtro);
    fija(rsConsejeriasResultas, filtro);
    b.RefiltraResultas();
    sigue();
}

void BusquedasResultas::cboAreasResultas_Salida()
{
    auto& r = f.resultas;
    if (!r.cboAreasResultas->ValorEnLista()) {
        r.cboAreasResultas->SetValue(QString());
        quita(rsZonasResultas);
        quita(rsConsejeriasResultas);
    } else {
        const QString filtro = QStringLiteral(" ") + porCodigo("CodArea", r.cboAreasResultas->Value());
        fija(rsZonasResultas, filtro);
        fija(rsConsejeriasResultas, filtro);
    }
    b.RefiltraResultas();
}

void BusquedasResultas::cboLocalidadResultas_Seleccion()
{
    auto& r = f.resultas;
    // Locality and zone exclude each other. A valid locality clears and disables the zone, and an
    // emptied locality enables it again. Non-empty text that is not in the list leaves everything
    // as it is and refilters nothing.
    if (r.cboLocalidadResultas->ValorEnLista()) {
        r.cboZonasResultas->SetValue(QString());
        r.cboZonasResultas->setEnabled(false);
        b.RefiltraResultas();
        sigue();
    } else if (r.cboLocalidadResultas->Value().isEmpty()) {
        r.cboZonasResultas->setEnabled(true);
    }
}

void BusquedasResultas::cboLocalidadResultas_Salida()
{
    auto& r = f.resultas;
    // Invalid text is erased and the zone becomes available again. A valid locality clears and
    // locks the zone, as in Seleccion.
    if (!r.cboLocalidadResultas->ValorEnLista()) {
        r.cboLocalidadResultas->SetValue(QString());
        r.cboZonasResultas->setEnabled(true);
    } else {
        r.cboZonasResultas->SetValue(QString());
        r.cboZonasResultas->setEnabled(false);
    }
    b.RefiltraResultas();
}

void BusquedasResultas::cboZonasResultas_Seleccion()
{
    b.RefiltraResultas();
    sigue();
}

void BusquedasResultas::cboZonasResultas_Salida()
{
    // Only an empty displayed text resets the value. Text that is not in the list is kept, unlike
    // in the other Salida handlers.
    if (f.resultas.cboZonasResultas->Text().isEmpty())
        f.resultas.cboZonasResultas->SetValue(QString());
    b.RefiltraResultas();
    sigue();
}

void BusquedasResultas::cboConsejeriaResultas_Seleccion()
{
    b.RefiltraResultas();
    sigue();
}

void BusquedasResultas::cboConsejeriaResultas_Salida()
{
    // An institution text that is not in the list is dropped before the places are refiltered.
    if (!f.resultas.cboConsejeriaResultas->ValorEnLista())
        f.resultas.cboConsejeriaResultas->SetValue(QString());
    b.RefiltraResultas();
}
