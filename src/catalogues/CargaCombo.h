#pragma once

#include "plataforma/recordset/Recordset.h"

namespace plataforma {
class DataCombo;
}

namespace ModCargaFicheros {

// Liga el recordset al combo: el valor es su primer campo y el texto el
// segundo (o el primero, si no tiene más). El recordset se comparte: filtrarlo
// después cambia lo que lista el combo. Un recordset que no existe es un error
// para quien llama; lo que falle al ligarlo se salta.
void CargaCombo(plataforma::DataCombo& combo, const plataforma::RecordsetPtr& rs);

} // namespace ModCargaFicheros
