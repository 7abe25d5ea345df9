// Targets: text compaction of a 300-character text (level 0, 15 columns) under 20 µs; painting
// that symbol and exporting it as a bitmap under 1 ms.
#include "barcode/Barvekx.h"
#include "barcode/Pdf417Encoder.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A first-sheet barcode text as the application prints it, cut to 300 characters.
QByteArray applicationText()
{
    QByteArray text = "12345678Z00123A15/12/202614:05:09P001Garc&ia|L&opez|Mar&ia Jos&e|12345678Z|19700101|"
                      "C/ Mayor 12, 3. B|28013|Madrid|600123456|00123|A|S|N|A|S|D|20250101|00000000|N|||S|1|"
                      "00456|N|0|Servicio de Urgencias del Hospital Universitario de Le&on|Consejer&ia de "
                      "Sanidad|Ense&nanza y formaci&on continuada: 120 horas (2019-2024)|||||F";
    text.resize(300, ' ');
    return text;
}

void textCompaction300(benchmark::State& state)
{
    const QByteArray text = applicationText();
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

void prepare(barvek::Barvekx& control)
{
    control.setStandAlone(true);
    control.setPdfMode(1);
    control.setPdfcode(QString::fromLatin1(applicationText()));
    control.setPdfbarHeight(4);
    control.setPdfColumns(15);
    control.setPdfleftMargin(10);
    control.setPdftopMargin(10);
    control.setPdfbackColor(0xFFFFFF);
    control.setExtenderHeight(2600);
    control.setExtenderWidth(6000);
}

void paintAndSaveBitmap(benchmark::State& state)
{
    barvek::Barvekx control;
    prepare(control);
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
    prepare(control);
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
