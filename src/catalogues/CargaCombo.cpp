/*
 * Sets the value field outside Intenta, so a failure while naming field 0 reaches the caller. Each
 * later step is wrapped on its own, so one failing still lets the rest run.
 */
#include "CargaCombo.h"

#include "Catalogos.h"

#include "plataforma/formularios/DataCombo.h"
#include "plataforma/nucleo/Errores.h"

using namespace plataforma;

namespace ModCargaFicheros {

void CargaCombo(DataCombo& combo, const RecordsetPtr& rs)
{
    Recordset& recordset = Rs(rs);
    combo.SetPropiedad(DataCombo::DispidCampoValor, recordset.NombreCampo(0));
    Intenta([&] {
        const int mostrado = recordset.NumCampos() > 1 ? 1 : 0;
        combo.SetPropiedad(DataCombo::DispidCampoMostrado, recordset.NombreCampo(mostrado));
    });
    // The source is cleared first, so a failed bind of rs leaves the combo with no list, not the
    // previous one.
    Intenta([&] { combo.SetDataSourceList(nullptr); });
    Intenta([&] { combo.SetDataSourceList(rs); });
    Intenta([&] { combo.SetPropiedad(DataCombo::DispidListaAlDia, true); });
}

} // namespace ModCargaFicheros
