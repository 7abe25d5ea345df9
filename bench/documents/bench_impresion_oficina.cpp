// Imprimir de verdad una solicitud con 35 plazas elegidas: desde "Imprimir"
// hasta el trabajo entregado a la impresora (lp), con LibreOffice y CUPS. La
// primera impresión de la ejecución arranca LibreOffice; las siguientes usan
// el mismo, que sigue abierto. Solo se imprime si el destino predeterminado
// es una cola PDF (scripts/cups-pruebas.sh), nunca en una impresora de verdad.

#include "SolicitudDeMedicion.h"

#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/procesador/ServicioProcesador.h"

#include <QAction>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace plataforma::procesador;

using namespace medicion_impresion;

namespace {

QString salidaDe(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    auto entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(entorno);
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool hayColaPdf()
{
    for (const char* programa : {"soffice", "lp", "lpstat"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty())
            return false;
    const auto destino = QRegularExpression(QStringLiteral("system default destination: (\\S+)"))
                             .match(salidaDe(QStringLiteral("lpstat"), {QStringLiteral("-d")}));
    return destino.hasMatch()
           && salidaDe(QStringLiteral("lpstat"), {QStringLiteral("-v"), destino.captured(1)})
                  .contains(QLatin1String("cups-pdf:"));
}

void Imprime(benchmark::State& estado)
{
    if (!hayColaPdf()) {
        estado.SkipWithError("El destino predeterminado no es una cola de cups-pdf");
        return;
    }
    frmSolicitudes* f = AbreSolicitudConPlazas(20, 15);
    for (auto _ : estado) {
        f->mnuP(1000)->trigger();
        esperaImpresiones();
        estado.PauseTiming();
        f->Timer1_Timer();
        estado.ResumeTiming();
    }
    estado.counters["pid"] = double(ServicioLibreOffice::pidProcesador());
    delete f;
}

// La primera de la ejecución: paga el arranque de LibreOffice.
void PrimeraImpresion35Plazas(benchmark::State& estado)
{
    ServicioLibreOffice::cierraProcesador();
    Imprime(estado);
}
BENCHMARK(PrimeraImpresion35Plazas)->Unit(benchmark::kMillisecond)->Iterations(1);

// Las siguientes, con el LibreOffice que ya está abierto.
void SegundaImpresion35Plazas(benchmark::State& estado)
{
    Imprime(estado);
}
BENCHMARK(SegundaImpresion35Plazas)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    instalaServicioProcesador({});
    // El aviso de "Imprimir" se contesta solo.
    plataforma::instalaServicioMensajes([](const plataforma::Mensaje&) { return plataforma::Respuesta::Aceptar; });
    QTemporaryDir dir;
    PreparaInstalacion(dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
