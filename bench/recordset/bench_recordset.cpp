/*
 * Builds in-memory recordsets and times four things: equality Find on 200,000 link rows,
 * re-filtering and counting 20,000 rows, loading 200,000 rows, and sorting 8,000 town names with
 * accented initials. The data is built before the timed loop in every case except the load
 * benchmark, which times the building itself.
 */
#include "plataforma/recordset/Recordset.h"

#include <benchmark/benchmark.h>

using namespace plataforma;

namespace {

// Enlaces plaza-Cuerpo como los de una instalación grande: cada Cuerpo con
// mil plazas y códigos de plaza repetidos entre Cuerpos.
RecordsetPtr enlaces(int filas)
{
    // CodPlaza is 100000 + (i * 7919) % filas, so with 200000 rows, i = 1 gives 107919. CodCuerpo
    // cycles through filas / 1000 codes, so 20000 rows give C0000 to C0019 with 1000 rows each.
    // filas must be at least 1000, or the modulo divides by zero.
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
        // Cycles through the 20 Cuerpo codes that enlaces(20000) creates, so every filter matches
        // 1000 rows.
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
    // Roots beginning with accented letters, Ñ and plain letters, so the sort has to order
    // non-ASCII initials; the suffix i * 37 % 8000 spreads the numbers.
    const QStringList raices{"Ávila", "Navalmoral", "Ñora", "Écija", "Zamora", "Úbeda", "León"};
    for (int i = 0; i < 8000; ++i) {
        rs->AddNew();
        rs->SetValor(0, raices[i % raices.size()] + QStringLiteral(" de la Sierra %1").arg(i * 37 % 8000));
    }
    for (auto _ : estado)
        rs->SetSort(" Localidad ASC ");
}
BENCHMARK(OrdenDe8000Localidades)->Unit(benchmark::kMillisecond);

} // namespace
