/*
 * Closes the recordsets listed in the array and then drops them. Each close is attempted on its
 * own and any failure is ignored, so one broken recordset does not stop the rest. The pointers are
 * released only after every close has been attempted.
 */
#include "CierraRecordsets.h"

#include "general/VariablesGenerales.h"

#include "catalogues/ModCargaFicheros.h"

#include "plataforma/nucleo/Errores.h"

#include <array>
#include <functional>

using namespace ModCargaFicheros;
using plataforma::RecordsetPtr;

void CierraRecordsets()
{
    const std::array<std::reference_wrapper<RecordsetPtr>, 17> recordsets = {
        rsVacantesCuerpo,   rsResultasCuerpo, rsLocalidadesVacantes, rsLocalidadesResultas,
        rsConsejeriasVacantes, rsProvinciasPlazas, rsProvincia, rsCuerpos, rsGrupos, rsLocalidades, rsCursos,
        rsVacantesSolicitadas, rsResultasSolicitadas, rsCatalogoResultas, rsCatalogoVacantes, rsPlazasCuerpo,
        ModGeneral::rsSolicitudes};
    for (RecordsetPtr& rs : recordsets) {
        // Intenta absorbs the failure of one close, so the loop still reaches the other
        // recordsets.
        plataforma::Intenta([&] {
            if (Rs(rs).State() == plataforma::EstadoRecordset::Abierto)
                rs->Close();
        });
    }
    for (RecordsetPtr& rs : recordsets)
        rs.reset();
}
