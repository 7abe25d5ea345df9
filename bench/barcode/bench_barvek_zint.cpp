// Barvek against zint in the same binary, for the same 325-character first-sheet text, level 0,
// 15 columns, one pixel per module and four-pixel rows. Target: Barvek at most half of zint's
// time both for painting into memory and for painting plus writing the bitmap file.
//
// Both files are one bit per pixel; Barvek's is the whole 400 x 173 control, 9,058 bytes,
// against zint's symbol alone, 2,042 bytes. Each run here writes under a name that is free (the
// file is removed between runs), which Barvek creates and writes in place; over an existing
// file it would add a temporary file and a rename so that a failed export leaves it whole.
// plainWriteOfBarvekBitmap is the floor: the same bytes with nothing but open, write and close.
#include "BenchSymbol.h"
#include "barcode/Barvekx.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace bench_symbol;

constexpr int kLength = 325;

zint_symbol* zintSymbol()
{
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_PDF417;
    symbol->option_1 = 0;   // error correction level
    symbol->option_2 = 15;  // data columns
    symbol->scale = 0.5f;   // one pixel per module
    return symbol;
}

void barvekPaint(benchmark::State& state)
{
    barvek::Barvekx control;
    prepare(control, kLength);
    for (auto _ : state)
        control.paintBarCode();
}
BENCHMARK(barvekPaint)->Unit(benchmark::kMicrosecond);

void zintBuffer(benchmark::State& state)
{
    const QByteArray text = applicationText(kLength);
    for (auto _ : state) {
        zint_symbol* symbol = zintSymbol();
        if (ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(text.constData()),
                                       int(text.size()), 0) >= ZINT_ERROR)
            state.SkipWithError(symbol->errtxt);
        benchmark::DoNotOptimize(symbol->bitmap);
        ZBarcode_Delete(symbol);
    }
}
BENCHMARK(zintBuffer)->Unit(benchmark::kMicrosecond);

void barvekPaintAndSaveBitmap(benchmark::State& state)
{
    barvek::Barvekx control;
    prepare(control, kLength);
    QTemporaryDir dir;
    const QString file = dir.filePath("barcode");
    for (auto _ : state) {
        if (control.saveToBMP(file) != 0)
            state.SkipWithError("saveToBMP failed");
        state.PauseTiming();
        QFile::remove(file + ".bmp");
        state.ResumeTiming();
    }
}
BENCHMARK(barvekPaintAndSaveBitmap)->Unit(benchmark::kMicrosecond);

void zintPrintBitmap(benchmark::State& state)
{
    const QByteArray text = applicationText(kLength);
    QTemporaryDir dir;
    const QByteArray file = QFile::encodeName(dir.filePath("barcode.bmp"));
    for (auto _ : state) {
        zint_symbol* symbol = zintSymbol();
        std::strncpy(symbol->outfile, file.constData(), sizeof symbol->outfile - 1);
        if (ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char*>(text.constData()),
                                      int(text.size()), 0) >= ZINT_ERROR)
            state.SkipWithError(symbol->errtxt);
        ZBarcode_Delete(symbol);
        state.PauseTiming();
        QFile::remove(QFile::decodeName(file));
        state.ResumeTiming();
    }
}
BENCHMARK(zintPrintBitmap)->Unit(benchmark::kMicrosecond);

// The least any writer of Barvek's picture pays: its bytes, already made, written with a bare
// open, write and close (no temporary file, no reserved space, no rename, no painting).
void plainWriteOfBarvekBitmap(benchmark::State& state)
{
    barvek::Barvekx control;
    prepare(control, kLength);
    QTemporaryDir dir;
    const QString file = dir.filePath("barcode");
    if (control.saveToBMP(file) != 0) {
        state.SkipWithError("saveToBMP failed");
        return;
    }
    QFile saved(file + ".bmp");
    saved.open(QIODevice::ReadOnly);
    const QByteArray bytes = saved.readAll();
    saved.close();
    const QByteArray path = QFile::encodeName(file + ".bmp");
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
            state.SkipWithError("write failed");
        ::close(fd);
        state.PauseTiming();
        ::unlink(path.constData());
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(plainWriteOfBarvekBitmap)->Unit(benchmark::kMicrosecond);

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
