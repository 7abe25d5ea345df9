#pragma once

#include "plataforma/recordset/Recordset.h"

#include <QString>

class frmSolicitudes;

// Pasos que comparten las dos listas de plazas elegidas.
namespace PlazasElegidas {

// ¿Tiene la lista una fila con ese código de plaza? Mira una copia, así la
// lista no cambia de fila ni de filtro.
bool ExistePuestoEnLista(const QString& codigo, plataforma::Recordset& lista);

// Escribe en la fila actual de la lista los nombres del área y de la zona,
// buscados por sus códigos en los catálogos del formulario. Un código vacío
// o que el catálogo no tiene deja el nombre vacío.
void PonNombres(frmSolicitudes& f, plataforma::Recordset& lista);

// Añade al final de destino cada plaza de origen (las disponibles tal como
// las deja la búsqueda) que aún no está en él. titulo es el de los avisos.
void InsertaTodasPlazas(frmSolicitudes& f, const plataforma::RecordsetPtr& origen,
                        const plataforma::RecordsetPtr& destino, const QString& titulo);

// Aviso de la lista que ya tiene todas las plazas que admite.
void AvisaListaLlena(const QString& titulo);

} // namespace PlazasElegidas
