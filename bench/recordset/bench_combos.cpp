#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/DataGrid.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace plataforma;

namespace {

// Lista de plazas de un Cuerpo grande: 20.000 plazas en 50 provincias.
RecordsetPtr plazas()
{
    auto rs = Recordset::Nuevo();
    rs->AppendCampo("CodConvocatoria", TipoCampo::Texto, 5);
    rs->AppendCampo("NomConvocatoria", TipoCampo::Texto, 50);
    rs->AppendCampo("CodProvincia", TipoCampo::Texto, 2);
    rs->Open();
    for (int i = 0; i < 20000; ++i) {
        rs->AddNew();
        rs->SetValor(0, QString::number(10000 + i));
        rs->SetValor(1, QStringLiteral("Plaza número %1").arg(i));
        rs->SetValor(2, QStringLiteral("%1").arg(i % 50, 2, 10, QLatin1Char('0')));
    }
    return rs;
}

// Filtrar una lista que enseñan dos combos y una rejilla, y leer lo que el
// formulario lee después: la cuenta y si el valor de un combo sigue en su lista.
void FiltroConCombosYRejillaLigados(benchmark::State& estado)
{
    auto rs = plazas();
    DataCombo uno, otro;
    uno.SetDataSourceList(rs);
    otro.SetDataSourceList(rs);
    DataGrid rejilla;
    rejilla.SetDataSource(rs);
    rejilla.resize(600, 400);
    rejilla.show();
    uno.SetValue("10007");
    int i = 0;
    for (auto _ : estado) {
        rs->SetFilter(QStringLiteral("CodProvincia='%1' ").arg(i++ % 50, 2, 10, QLatin1Char('0')));
        benchmark::DoNotOptimize(rs->RecordCount());
        benchmark::DoNotOptimize(uno.ValorEnLista());
    }
}
BENCHMARK(FiltroConCombosYRejillaLigados)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
