// Targets: text compaction of a 300-character text (level 0, 15 columns) under 20 µs; painting
// that symbol and exporting it as a bitmap under 1 ms.
#include "BenchSymbol.h"
#include "barcode/Barvekx.h"
#include "barcode/Pdf417Encoder.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace bench_symbol;

constexpr int kLength = 300;

void textCompaction300(benchmark::State& state)
{
    const QByteArray text = applicationText(kLength);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.constData()),
                                              std::size_t(text.size()));
    barvek::Pdf417Encoder encoder;
    for (auto _ : state) {
        std::int16_t columns = 15;
        auto symbol = encoder.PDF417_compact_text(bytes, std::int16_t(text.size()), columns);
        benchmark::DoNotOptimize(symbol);
    }
}
BENCHMARK(textCompaction300);

void paintAndSaveBitmap(benchmark::State& state)
{
    barvek::Barvekx control;
    prepare(control, kLength);
    QTemporaryDir dir;
    const QString file = dir.filePath("barcode");
    for (auto _ : state) {
        if (control.saveToBMP(file) != 0)
            state.SkipWithError("saveToBMP failed");
        // The print routine deletes each picture once inserted; the next one is a new file.
        state.PauseTiming();
        QFile::remove(file + ".bmp");
        state.ResumeTiming();
    }
}
BENCHMARK(paintAndSaveBitmap)->Unit(benchmark::kMicrosecond);

void paintOnly(benchmark::State& state)
{
    barvek::Barvekx control;
    prepare(control, kLength);
    for (auto _ : state)
        control.paintBarCode();
}
BENCHMARK(paintOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
