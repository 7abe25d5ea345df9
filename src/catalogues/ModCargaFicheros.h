#pragma once

// Módulo de los catálogos: rutas, recordsets de catálogo, listas de la
// solicitud y listas de plazas por Cuerpo. Todo el programa los comparte.

#include "Catalogos.h"
#include "Descifrado.h"
#include "ListasCuerpo.h"

#include "plataforma/recordset/Recordset.h"

#include <QString>
#include <vector>

namespace ModCargaFicheros {

using plataforma::RecordsetPtr;

// Carpeta de los catálogos (carpeta del programa & "/ficheros/") y de las
// solicitudes guardadas (& "/ficheros/temp/"). Main las fija; nadie las crea.
inline QString strRutaFicheros;
inline QString strRutaSolicitudes;

// Catálogo de Cuerpos: se carga una vez, antes de iniciar sesión.
inline RecordsetPtr rsCuerpos;

// Catálogos que hace de nuevo cada carga de la ventana de progreso.
inline RecordsetPtr rsGrupos;
inline RecordsetPtr rsProvincia;          // provincias del domicilio
inline RecordsetPtr rsProvinciasPlazas;   // provincias de las búsquedas y del puesto actual
inline RecordsetPtr rsLocalidades;
inline RecordsetPtr rsLocalidadesQel;     // clon de rsLocalidades
inline RecordsetPtr rsLocalidadesVacantes;
inline RecordsetPtr rsLocalidadesResultas;
inline RecordsetPtr rsConsejeriasVacantes;
inline RecordsetPtr rsConsejeriasResultas;
inline RecordsetPtr rsAreas;
inline RecordsetPtr rsAreasQel;
inline RecordsetPtr rsAreasPref;
inline RecordsetPtr rsZonas;
inline RecordsetPtr rsZonasQel;
inline RecordsetPtr rsSituaciones;
inline RecordsetPtr rsInstituciones;
inline RecordsetPtr rsPlazasCuerpo;
inline RecordsetPtr rsCatalogoVacantes;
inline RecordsetPtr rsCatalogoResultas;

// Clones que hace el formulario de la solicitud.
inline RecordsetPtr rsAreasResultas;
inline RecordsetPtr rsZonasResultas;

// Listas de la solicitud en edición; la carga las deja vacías.
inline RecordsetPtr rsVacantesSolicitadas;
inline RecordsetPtr rsResultasSolicitadas;
inline RecordsetPtr rsCursos;
inline RecordsetPtr rsDocumentos;

// Plazas disponibles del Cuerpo elegido: referencias a las listas de su
// entrada de arrListasCuerpo, no copias.
inline RecordsetPtr rsVacantesCuerpo;
inline RecordsetPtr rsResultasCuerpo;

// Listas de plazas por Cuerpo, desde el índice 0.
inline std::vector<ListaPlazasCuerpo> arrListasCuerpo;

} // namespace ModCargaFicheros
