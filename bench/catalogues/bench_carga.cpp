// Carga de una instalación grande (200 Cuerpos, 20.000 Vacantes, 20.000
// Resultas, 200.000 enlaces): descifrado, intérpretes y listas por Cuerpo.

#include "GeneradorCatalogos.h"

#include "catalogues/CargaCatalogos.h"
#include "catalogues/ModCargaFicheros.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace ModCargaFicheros;

namespace {

// La instalación se genera una vez para todas las mediciones.
const QString& CarpetaGrande()
{
    static QTemporaryDir dir;
    static const QString carpeta = [] {
        const QString llanos = dir.path() + QStringLiteral("/llanos");
        const QString cifrados = dir.path() + QStringLiteral("/ficheros");
        Generador::GeneraCatalogos(llanos, Generador::Tamano::Grande);
        Generador::CifraCatalogos(llanos, cifrados);
        return cifrados + QLatin1Char('/');
    }();
    return carpeta;
}

void BM_CargaCompleta(benchmark::State& estado)
{
    strRutaFicheros = CarpetaGrande();
    for (auto _ : estado) {
        // El programa carga una vez por ejecución: no se mide soltar la carga anterior.
        estado.PauseTiming();
        arrListasCuerpo.clear();
        rsCatalogoVacantes.reset();
        rsCatalogoResultas.reset();
        rsPlazasCuerpo.reset();
        estado.ResumeTiming();
        CargaSinVentana ventana;
        CargaCuerpos(rsCuerpos);
        CargaCatalogos(ventana);
        benchmark::DoNotOptimize(arrListasCuerpo.data());
    }
}
BENCHMARK(BM_CargaCompleta)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListasPorCuerpo(benchmark::State& estado)
{
    strRutaFicheros = CarpetaGrande();
    CargaSinVentana ventana;
    CargaCuerpos(rsCuerpos);
    CargaCatalogos(ventana);
    for (auto _ : estado) {
        estado.PauseTiming();
        arrListasCuerpo.clear();
        estado.ResumeTiming();
        CargaListasCuerpos(rsCuerpos, arrListasCuerpo, ventana, kPasoProgreso);
        benchmark::DoNotOptimize(arrListasCuerpo.data());
    }
}
BENCHMARK(BM_ListasPorCuerpo)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DescifraCatalogoVacantes(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(DescifraFichero(CarpetaGrande(), QStringLiteral("F0009.enc")));
}
BENCHMARK(BM_DescifraCatalogoVacantes)->Unit(benchmark::kMillisecond);

} // namespace
