// Imprimir una solicitud con 500 plazas elegidas: desde "Imprimir" hasta el
// trabajo entregado a la impresora, en dos partes: hacer el documento (con un
// procesador simulado, sin LibreOffice) y la conversión de LibreOffice. Y lo
// que cuesta cada código de barras: los 39 datos del solicitante y un dibujo.

#include "SolicitudDeMedicion.h"

#include "barcode/Barvekx.h"
#include "documents/CodigoBarras.h"
#include "documents/ModWord.h"
#include "form/DatosCodBarras.h"
#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/procesador/Aplicacion.h"
#include "plataforma/procesador/ServicioProcesador.h"

#include <QAction>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace plataforma::procesador;

using namespace medicion_impresion;

namespace {

std::shared_ptr<ServicioProcesadorSimulado> simulado;

// Desde "Imprimir" hasta el trabajo en manos de la impresora (simulada): el
// par guardado, las hojas con sus 15 códigos y la copia que se imprime.
void HaceDocumento500Plazas(benchmark::State& estado)
{
    frmSolicitudes* f = AbreSolicitudConPlazas(250, 250);
    for (auto _ : estado) {
        f->mnuP(1000)->trigger();
        estado.PauseTiming();
        f->Timer1_Timer();
        estado.ResumeTiming();
    }
    // Lo que ocupa el documento que se imprime, con sus dibujos.
    estado.counters["bytes_documento"] = double(simulado->impresos().value(0).size());
    delete f;
}
BENCHMARK(HaceDocumento500Plazas)->Unit(benchmark::kMillisecond)->Iterations(10);

// La parte de LibreOffice: el documento de 500 plazas convertido a PDF.
void ConvierteLibreOffice500Plazas(benchmark::State& estado)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        estado.SkipWithError("Sin LibreOffice");
        return;
    }
    QTemporaryDir dir;
    const QString docx = dir.filePath(QStringLiteral("impreso.docx"));
    {
        QFile f(docx);
        f.open(QIODevice::WriteOnly);
        f.write(simulado->impresos().value(0));
    }
    for (auto _ : estado)
        ServicioLibreOffice::convierteAPdf(docx, dir.path());
}
BENCHMARK(ConvierteLibreOffice500Plazas)->Unit(benchmark::kMillisecond)->Iterations(2);

void DatosDelSolicitante(benchmark::State& estado)
{
    frmSolicitudes* f = AbreSolicitudConPlazas(250, 250);
    const DatosCodBarras datos(*f);
    for (auto _ : estado)
        benchmark::DoNotOptimize(datos.GeneraDatosCodBarras());
    delete f;
}
BENCHMARK(DatosDelSolicitante)->Unit(benchmark::kMicrosecond);

// Un dibujo de primera hoja: texto normalizado, ajustes del control y mapa de bits en disco.
void DibujoPrimeraHoja(benchmark::State& estado)
{
    frmSolicitudes* f = AbreSolicitudConPlazas(250, 250);
    const QString texto = QStringLiteral("12345678Z10101A115/12/202614:05:09P001")
                          + DatosCodBarras(*f).GeneraDatosCodBarras() + u'F';
    for (auto _ : estado) {
        const QString ruta = ModWord::GeneraCodigoBarras(texto, f->Barvekx1(), 6000, 2000);
        estado.PauseTiming();
        QFile::remove(ruta + QStringLiteral(".bmp"));
        estado.ResumeTiming();
    }
    delete f;
}
BENCHMARK(DibujoPrimeraHoja)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    simulado = std::make_shared<ServicioProcesadorSimulado>();
    instalaServicioProcesador(simulado);
    // El aviso de "Imprimir" se contesta solo.
    plataforma::instalaServicioMensajes([](const plataforma::Mensaje&) { return plataforma::Respuesta::Aceptar; });
    QTemporaryDir dir;
    PreparaInstalacion(dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
