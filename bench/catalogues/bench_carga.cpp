// Carga de una instalación grande (200 Cuerpos, 20.000 Vacantes, 20.000
// Resultas, 200.000 enlaces): descifrado, intérpretes y listas por Cuerpo.
// La carga y las listas se miden también con la décima parte (20.000
// enlaces): de una a otra el tiempo no debe crecer más que n·log n.
//
// El programa carga una sola vez, recién arrancado: BM_PrimeraCarga mide esa
// carga en un proceso nuevo cada vez (este mismo ejecutable con
// --una-carga CARPETA), sin la memoria ni las tablas que deja una carga
// anterior, y con la memoria preparada como la prepara el programa. Meta:
// menos de 250 ms en la grande, creciendo no más que en línea con los
// enlaces. Las demás repiten la carga dentro del proceso.

#include "GeneradorCatalogos.h"

#include "catalogues/CargaCatalogos.h"
#include "catalogues/ModCargaFicheros.h"
#include "catalogues/Programa.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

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

// La carga tal como la hace el programa al arrancar, en este proceso recién
// empezado; escribe en la salida los nanosegundos que ha durado.
int CargaUnaVez(const QString& carpeta)
{
    strRutaFicheros = carpeta;
    QElapsedTimer reloj;
    reloj.start();
    CargaSinVentana ventana;
    CargaCuerpos(rsCuerpos);
    CargaCatalogos(ventana);
    const qint64 nanosegundos = reloj.nsecsElapsed();
    benchmark::DoNotOptimize(arrListasCuerpo.data());
    std::printf("%lld\n", static_cast<long long>(nanosegundos));
    return 0;
}

void BM_PrimeraCarga(benchmark::State& estado)
{
    const QString carpeta = Carpeta(estado);
    for (auto _ : estado) {
        QProcess hijo;
        hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--una-carga"), carpeta});
        bool leido = false;
        const qint64 nanosegundos = hijo.waitForFinished(-1) && hijo.exitCode() == 0
                                        ? hijo.readAllStandardOutput().trimmed().toLongLong(&leido)
                                        : 0;
        if (!leido) {
            estado.SkipWithError("la carga en un proceso nuevo ha fallado");
            return;
        }
        estado.SetIterationTime(double(nanosegundos) / 1e9);
    }
}
BENCHMARK(BM_PrimeraCarga)->Arg(20000)->Arg(200000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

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

int main(int argc, char** argv)
{
    Programa::PreparaMemoria();
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--una-carga") == 0)
        return CargaUnaVez(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
