#pragma once

#include "plataforma/recordset/Recordset.h"

#include <QString>
#include <QVariant>

// Cargadores (Carga...), creadores (CreaRS...) e intérpretes (Lee...) de los
// ficheros de catálogo. Los cargadores y creadores dejan un recordset nuevo en
// la variable que reciben; los intérpretes añaden filas al que se les da.
namespace ModCargaFicheros {

using plataforma::RecordsetPtr;

// Cargadores: crean, abren y llenan desde su fichero.
void CargaCuerpos(RecordsetPtr& rs);           // F0004.enc
void CargaGrupos(RecordsetPtr& rs);            // F0005.enc
void CargaLocalidades(RecordsetPtr& rs);       // F0003.enc, ordenado por Localidad
void CargaConsejerias(RecordsetPtr& rs);       // F0006.enc
void CargaSituaciones(RecordsetPtr& rs);       // F0015.enc
void CargaInstituciones(RecordsetPtr& rs);     // F0016.enc
void CargaPlazasCuerpo(RecordsetPtr& rs);      // F0008.enc
void CargaCatalogoVacantes(RecordsetPtr& rs);  // F0009.enc (busca el área en rsAreas)
void CargaCatalogoResultas(RecordsetPtr& rs);  // F0010.enc (busca el área en rsAreas)

// Creadores: recordset nuevo, abierto y vacío.
void CreaRSProvincias(RecordsetPtr& rs);
void CreaRSAreas(RecordsetPtr& rs);
void CreaRSAreasPref(RecordsetPtr& rs);
void CreaRSZonas(RecordsetPtr& rs);
void CreaRSPlazas(RecordsetPtr& rs);
void CreaRSPlazasSolicitud(RecordsetPtr& rs);
void CreaRSCursos(RecordsetPtr& rs);
void CreaRSDocumentos(RecordsetPtr& rs);

// Intérpretes: el bucle de lectura de un fichero sobre un recordset abierto.
void LeeProvincias(const QString& nombre, const RecordsetPtr& rs);
void LeeLocalidades(const QString& nombre, const RecordsetPtr& rs);
void LeeCuerpos(const QString& nombre, const RecordsetPtr& rs);
void LeeGrupos(const QString& nombre, const RecordsetPtr& rs);
void LeeConsejerias(const QString& nombre, const RecordsetPtr& rs);
void LeePlazasCuerpo(const QString& nombre, const RecordsetPtr& rs);
void LeeZonas(const QString& nombre, const RecordsetPtr& rs);
void LeeAreas(const QString& nombre, const RecordsetPtr& rs);
void LeeSituaciones(const QString& nombre, const RecordsetPtr& rs);
void LeeInstituciones(const QString& nombre, const RecordsetPtr& rs);
void LeeAreasPref(const QString& nombre, const RecordsetPtr& rs);
// Si algo falla avisa con "error al cargar plazas" y termina el programa.
void LeeCatalogoPlazas(const QString& nombre, const RecordsetPtr& rs);

// Rellena hasta la longitud con el carácter dado, a la izquierda o a la
// derecha; corta lo que sobra. Un relleno que no es un solo carácter da "".
QString RellenaCampo(const QVariant& valor, qint16 longitud, bool izquierda, const QString& relleno);

// El recordset, o el error 91 si la variable no tiene ninguno.
plataforma::Recordset& Rs(const RecordsetPtr& rs);

} // namespace ModCargaFicheros
