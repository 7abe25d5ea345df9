#include "plataforma/recordset/Recordset.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

using namespace plataforma;

namespace {

// Enlaces plaza-Cuerpo como los de una instalación grande: cada Cuerpo con
// mil plazas y códigos de plaza repetidos entre Cuerpos.
RecordsetPtr enlaces(int filas)
{
    auto rs = Recordset::Nuevo();
    rs->AppendCampo("CodPlaza", TipoCampo::Texto, 6);
    rs->AppendCampo("CodCuerpo", TipoCampo::Texto, 5);
    rs->Open();
    for (int i = 0; i < filas; ++i) {
        rs->AddNew();
        rs->SetValor(0, QString::number(100000 + (i * 7919) % filas));
        rs->SetValor(1, QStringLiteral("C%1").arg(i % (filas / 1000), 4, 10, QLatin1Char('0')));
        rs->Update();
    }
    return rs;
}

void FindIgualdad200000(benchmark::State& estado)
{
    auto rs = enlaces(200000);
    rs->MoveFirst();
    rs->Find("CodPlaza = '100000'"); // el índice se construye una vez
    int i = 0;
    for (auto _ : estado) {
        rs->MoveFirst();
        rs->Find(QStringLiteral("CodPlaza = '%1'").arg(100000 + (i++ * 104729) % 200000));
        benchmark::DoNotOptimize(rs->Eof());
    }
}
BENCHMARK(FindIgualdad200000)->Unit(benchmark::kMicrosecond);

void FiltroIgualdadYCuenta20000(benchmark::State& estado)
{
    auto rs = enlaces(20000);
    rs->SetFilter("CodCuerpo='C0000'");
    int i = 0;
    for (auto _ : estado) {
        rs->SetFilter(QStringLiteral("CodCuerpo='C%1'").arg(i++ % 20, 4, 10, QLatin1Char('0')));
        benchmark::DoNotOptimize(rs->RecordCount());
    }
}
BENCHMARK(FiltroIgualdadYCuenta20000)->Unit(benchmark::kMicrosecond);

void CargaDe200000Enlaces(benchmark::State& estado)
{
    for (auto _ : estado)
        benchmark::DoNotOptimize(enlaces(200000));
}
BENCHMARK(CargaDe200000Enlaces)->Unit(benchmark::kMillisecond);

void OrdenDe8000Localidades(benchmark::State& estado)
{
    auto rs = Recordset::Nuevo();
    rs->AppendCampo("Localidad", TipoCampo::Texto, 60);
    rs->Open();
    const QStringList raices{"Ávila", "Navalmoral", "Ñora", "Écija", "Zamora", "Úbeda", "León"};
    for (int i = 0; i < 8000; ++i) {
        rs->AddNew();
        rs->SetValor(0, raices[i % raices.size()] + QStringLiteral(" de la Sierra %1").arg(i * 37 % 8000));
    }
    for (auto _ : estado) {
        rs->SetSort(" Localidad ASC ");
        benchmark::DoNotOptimize(rs->RecordCount()); // el orden se calcula al leer
    }
}
BENCHMARK(OrdenDe8000Localidades)->Unit(benchmark::kMillisecond);

// Memoria en uso del montón: la que queda tras liberar lo de una pasada
// anterior no cuenta, como sí contaría la residente.
double enUsoMB()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// Las listas de plazas por Cuerpo de la instalación grande: 400 listas de mil
// plazas (200.000 enlaces, cada uno en la lista de Vacantes y en la de
// Resultas), con los diez campos copiados de un catálogo de 20.000 plazas.
void ListasPorCuerpoDe400000Plazas(benchmark::State& estado)
{
    const bool porValor = estado.range(0) == 0;
    for (auto _ : estado) {
        estado.PauseTiming(); // solo cuenta el tiempo de las listas
        const double antes = enUsoMB();
        auto catalogo = Recordset::Nuevo();
        for (int c = 0; c < 10; ++c)
            catalogo->AppendCampo(QStringLiteral("Campo%1").arg(c), TipoCampo::Texto, 60);
        catalogo->Open();
        for (int i = 0; i < 20000; ++i) {
            catalogo->AddNew();
            for (int c = 0; c < 10; ++c)
                catalogo->SetValor(c, c < 3 ? QStringLiteral("Plaza %1 campo %2").arg(i).arg(c)
                                            : QStringLiteral("Institución %1").arg(i % 60 + c));
        }
        std::vector<RecordsetPtr> listas;
        estado.ResumeTiming();
        for (int l = 0; l < 400; ++l) {
            auto lista = Recordset::Nuevo();
            for (int c = 0; c < 10; ++c)
                lista->AppendCampo(catalogo->NombreCampo(c), TipoCampo::Texto, 60);
            lista->Open();
            for (int i = 0; i < 1000; ++i) {
                const int fila = (l * 1000 + i * 7) % 20000;
                lista->AddNew();
                for (int c = 0; c < 10; ++c) {
                    if (porValor)
                        lista->SetValor(c, catalogo->ValorEnFila(fila, c));
                    else
                        lista->CopiaValor(c, *catalogo, fila, c);
                }
            }
            listas.push_back(lista);
        }
        estado.counters["memoria_MB"] = enUsoMB() - antes;
    }
}
// 1: con CopiaValor; 0: con SetValor(ValorEnFila(...)). La memoria que cuenta
// es la de la primera pasada: la segunda encuentra los textos del catálogo ya
// guardados.
BENCHMARK(ListasPorCuerpoDe400000Plazas)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
