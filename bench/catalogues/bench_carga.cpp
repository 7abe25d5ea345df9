// Carga de una instalación grande (200 Cuerpos, 20.000 Vacantes, 20.000
// Resultas, 200.000 enlaces): descifrado, intérpretes y listas por Cuerpo.
// La carga y las listas se miden también con la décima parte (20.000
// enlaces): de una a otra el tiempo no debe crecer más que n·log n.

#include "GeneradorCatalogos.h"

#include "catalogues/CargaCatalogos.h"
#include "catalogues/ModCargaFicheros.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace ModCargaFicheros;

namespace {

// Cada instalación se genera una vez para todas las mediciones.
QString Genera(QTemporaryDir& dir, Generador::Tamano tamano)
{
    const QString llanos = dir.path() + QStringLiteral("/llanos");
    const QString cifrados = dir.path() + QStringLiteral("/ficheros");
    Generador::GeneraCatalogos(llanos, tamano);
    Generador::CifraCatalogos(llanos, cifrados);
    return cifrados + QLatin1Char('/');
}

const QString& CarpetaGrande()
{
    static QTemporaryDir dir;
    static const QString carpeta = Genera(dir, Generador::Tamano::Grande);
    return carpeta;
}

const QString& CarpetaDecima()
{
    static QTemporaryDir dir;
    static const QString carpeta = Genera(dir, Generador::Tamano::Decimo);
    return carpeta;
}

// El argumento de la medición: número de enlaces.
const QString& Carpeta(const benchmark::State& estado)
{
    return estado.range(0) == 20000 ? CarpetaDecima() : CarpetaGrande();
}

void BM_CargaCompleta(benchmark::State& estado)
{
    strRutaFicheros = Carpeta(estado);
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
BENCHMARK(BM_CargaCompleta)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListasPorCuerpo(benchmark::State& estado)
{
    strRutaFicheros = Carpeta(estado);
    arrListasCuerpo.clear();
    rsCatalogoVacantes.reset();
    rsCatalogoResultas.reset();
    rsPlazasCuerpo.reset();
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
BENCHMARK(BM_ListasPorCuerpo)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DescifraCatalogoVacantes(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(DescifraFichero(CarpetaGrande(), QStringLiteral("F0009.enc")));
}
BENCHMARK(BM_DescifraCatalogoVacantes)->Unit(benchmark::kMillisecond);

} // namespace
