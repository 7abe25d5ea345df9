#include "ListasDatosPersonales.h"

#include "DoblaComillas.h"
#include "frmSolicitudes.h"

#include "catalogues/CargaCombo.h"
#include "catalogues/ModCargaFicheros.h"
#include "plataforma/formularios/DataCombo.h"

#include <QLineEdit>

using namespace ModCargaFicheros;
using plataforma::DataCombo;

namespace {

// Estrecha la lista con el filtro y vuelve a ligarla a su combo. Lo que el
// combo tenía puesto se vacía si sigue en la nueva lista.
void estrecha(const plataforma::RecordsetPtr& rs, const QString& filtro, DataCombo& combo)
{
    Rs(rs).SetFilter(QString());
    Rs(rs).SetFilter(filtro);
    CargaCombo(combo, rs);
    if (combo.ValorEnLista())
        combo.SetValue(QString());
}

} // namespace

ListasDatosPersonales::ListasDatosPersonales(frmSolicitudes& formulario)
    : f(formulario)
{
    auto& d = f.datos;
    connect(d.cboProvinciasQel, &DataCombo::Seleccion, this, [this] { cboProvinciasQel_Seleccion(); });
    connect(d.cboAreaQel, &DataCombo::Seleccion, this, [this] { cboAreaQel_Seleccion(); });
    connect(d.cboProvincia, &DataCombo::Cambio, this, [this] { cboProvincia_Cambio(); });
    connect(d.cboProvincia, &DataCombo::Salida, this, [this] { cboProvincia_Cambio(); });
    // La provincia del domicilio solo se elige de la lista.
    connect(d.cboProvincia, &DataCombo::Tecla, this, [](int& codigo) { codigo = 0; });
    connect(d.cboSituaciones, &DataCombo::Seleccion, this, [this] { cboSituaciones_Seleccion(); });
}

void ListasDatosPersonales::cboProvinciasQel_Seleccion()
{
    auto& d = f.datos;
    const QString filtro =
        QStringLiteral("CodProvincia='") + DoblaComillas(d.cboProvinciasQel->Columna(0)) + QStringLiteral("' ");
    estrecha(rsAreasQel, filtro, *d.cboAreaQel);
    estrecha(rsLocalidadesQel, filtro, *d.cboLocalidadesQel);
}

void ListasDatosPersonales::cboAreaQel_Seleccion()
{
    // El blanco va dentro de la comilla de cierre: el texto se compara sin
    // blancos finales, así que encuentra los códigos tal como se guardaron.
    auto& d = f.datos;
    estrecha(rsZonasQel, QStringLiteral("CodArea='") + DoblaComillas(d.cboAreaQel->Columna(0)) + QStringLiteral(" '"),
             *d.cboZBSQel);
}

void ListasDatosPersonales::cboProvincia_Cambio()
{
    const QString provincia = f.datos.cboProvincia->Value();
    if (!provincia.isEmpty())
        f.datos.txtCP->setText(provincia);
}

void ListasDatosPersonales::cboSituaciones_Seleccion()
{
    auto& d = f.datos;
    d.txtSitAdm->clear();
    if (d.cboSituaciones->Columna(2) == QLatin1String("1")) {
        // "Otra": el solicitante escribe su situación.
        d.txtSitAdm->setVisible(true);
        d.txtSitAdm->setFocus();
    } else {
        d.txtSitAdm->setVisible(false);
        d.txtSitAdm->setText(d.cboSituaciones->Text());
    }
}
