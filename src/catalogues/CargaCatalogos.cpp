/*
 * Runs the catalogue load as a fixed sequence of steps. Linea comes before each step, so the
 * window always holds the number of the step in progress, and Suma moves the bar on by k. Repinta
 * and AtiendeEventos run between the long reads to keep the window drawn and responsive. Creators
 * build empty recordsets before readers fill them, and rsAreas is loaded well before the vacancy
 * and result catalogues, whose reader copies area names out of it.
 */
#include "CargaCatalogos.h"

#include "ModCargaFicheros.h"

namespace ModCargaFicheros {

void CargaCatalogos(VentanaCarga& v, qint16 k)
{
    v.Linea(120);
    CreaRSAreas(rsAreas);
    CreaRSAreasPref(rsAreasPref);
    v.Linea(130);
    CargaSituaciones(rsSituaciones);
    v.Linea(140);
    CreaRSZonas(rsZonas);
    v.Linea(150);
    CargaGrupos(rsGrupos);
    // The Qel area and zone recordsets are new objects read from the same files as rsAreas and
    // rsZonas, so filtering one set leaves the other as it is.
    CreaRSAreas(rsAreasQel);
    CreaRSZonas(rsZonasQel);
    v.Linea(160);
    LeeZonas(QStringLiteral("F0013.enc"), rsZonas);
    v.Linea(170);
    LeeAreas(QStringLiteral("F0014.enc"), rsAreas);
    LeeAreasPref(QStringLiteral("F0017.enc"), rsAreasPref);
    LeeAreas(QStringLiteral("F0014.enc"), rsAreasQel);
    LeeZonas(QStringLiteral("F0013.enc"), rsZonasQel);
    v.Linea(190);
    v.Suma(k);
    v.Linea(200);
    CargaLocalidades(rsLocalidades);
    // The clone is taken only after the read has finished, so it holds the same rows as
    // rsLocalidades.
    rsLocalidadesQel = Rs(rsLocalidades).Clone();
    v.Linea(210);
    v.Suma(k);
    v.Linea(220);
    v.Repinta();
    v.Linea(230);
    v.AtiendeEventos();
    v.Linea(240);
    CreaRSCursos(rsCursos);
    v.Linea(250);
    v.Suma(k);
    v.Linea(260);
    CargaInstituciones(rsInstituciones);
    v.Linea(270);
    v.Repinta();
    v.Linea(280);
    v.AtiendeEventos();
    v.Linea(290);
    CargaConsejerias(rsConsejeriasVacantes);
    v.Linea(300);
    CargaConsejerias(rsConsejeriasResultas);
    v.Linea(310);
    v.Suma(k);
    v.Linea(320);
    CreaRSProvincias(rsProvinciasPlazas);
    v.Linea(330);
    v.Suma(k);
    v.Linea(340);
    LeeProvincias(QStringLiteral("F0002.enc"), rsProvinciasPlazas);
    v.Linea(350);
    v.Suma(k);
    v.Linea(360);
    CreaRSProvincias(rsProvincia);
    v.Linea(370);
    v.Suma(k);
    v.Linea(380);
    v.Repinta();
    v.Linea(390);
    v.AtiendeEventos();
    v.Linea(400);
    LeeProvincias(QStringLiteral("F0001.enc"), rsProvincia);
    v.Linea(410);
    v.Suma(k);
    v.Linea(420);
    CreaRSPlazasSolicitud(rsResultasSolicitadas);
    v.Linea(430);
    v.Suma(k);
    v.Linea(440);
    CreaRSPlazasSolicitud(rsVacantesSolicitadas);
    v.Linea(450);
    v.Suma(k);
    v.Linea(460);
    CargaCatalogoResultas(rsCatalogoResultas);
    v.Linea(470);
    v.Suma(k);
    v.Linea(480);
    CargaCatalogoVacantes(rsCatalogoVacantes);
    v.Linea(490);
    v.Suma(k);
    v.Linea(500);
    CargaPlazasCuerpo(rsPlazasCuerpo);
    v.Linea(510);
    v.Suma(k);
    v.Linea(540);
    v.Repinta();
    v.Linea(550);
    v.AtiendeEventos();
    v.Linea(600);
    // The per-body lists receive the window and k, so they report their own progress inside this
    // step.
    CargaListasCuerpos(rsCuerpos, arrListasCuerpo, v, k);
    v.Linea(610);
    v.Suma(k);
    v.Linea(640);
    CargaLocalidades(rsLocalidadesVacantes);
    v.Linea(650);
    // These last steps advance the bar by 1, not by k.
    v.Suma(1);
    v.Linea(660);
    CargaLocalidades(rsLocalidadesResultas);
    v.Linea(670);
    CreaRSDocumentos(rsDocumentos);
    v.Linea(680);
    v.Suma(1);
}

} // namespace ModCargaFicheros
