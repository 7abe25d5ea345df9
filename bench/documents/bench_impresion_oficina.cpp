// Imprimir de verdad una solicitud con 35 plazas elegidas: desde "Imprimir"
// hasta el trabajo entregado a CUPS, con LibreOffice. La primera impresión de
// una ejecución se mide en un proceso nuevo cada vez (este mismo programa,
// lanzado con --primera-impresion=ESPERA): abre el formulario, espera los
// segundos dados y pulsa "Imprimir" una vez. Las siguientes usan el
// LibreOffice que ya está abierto. Solo se imprime si el destino
// predeterminado es una cola PDF (scripts/cups-pruebas.sh), nunca en una
// impresora de verdad.

#include "SolicitudDeMedicion.h"

#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/procesador/ServicioProcesador.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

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
    // La primera, sin medir: las siguientes encuentran LibreOffice abierto.
    f->mnuP(1000)->trigger();
    f->Timer1_Timer();
    for (auto _ : estado) {
        f->mnuP(1000)->trigger();
        estado.PauseTiming();
        f->Timer1_Timer();
        estado.ResumeTiming();
    }
    estado.counters["pid"] = double(ServicioLibreOffice::pidProcesador());
    delete f;
}

// La primera de una ejecución, en un proceso nuevo: "Imprimir" pulsado
// estado.range(0) segundos después de abrirse el formulario.
void PrimeraImpresion35Plazas(benchmark::State& estado)
{
    if (!hayColaPdf()) {
        estado.SkipWithError("El destino predeterminado no es una cola de cups-pdf");
        return;
    }
    for (auto _ : estado) {
        QProcess hijo;
        hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--primera-impresion=%1").arg(estado.range(0))});
        bool bien = hijo.waitForFinished(300000) && hijo.exitStatus() == QProcess::NormalExit
                    && hijo.exitCode() == 0;
        const double segundos = QString::fromLatin1(hijo.readAllStandardOutput()).trimmed().toDouble(&bien);
        if (!bien) {
            estado.SkipWithError("La impresión del proceso nuevo ha fallado");
            return;
        }
        estado.SetIterationTime(segundos);
    }
}
BENCHMARK(PrimeraImpresion35Plazas)
    ->ArgName("espera")
    ->Arg(0)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// Las siguientes, con el LibreOffice que ya está abierto.
void SegundaImpresion35Plazas(benchmark::State& estado)
{
    Imprime(estado);
}
BENCHMARK(SegundaImpresion35Plazas)->Unit(benchmark::kMillisecond)->Iterations(5);

// Lo que hace cada proceso nuevo: abre el formulario, espera y pulsa
// "Imprimir"; escribe cuántos segundos tarda en entregarse el trabajo.
int primeraImpresion(int espera)
{
    frmSolicitudes* f = AbreSolicitudConPlazas(20, 15);
    QEventLoop bucle;
    QTimer::singleShot(espera * 1000, &bucle, &QEventLoop::quit);
    bucle.exec();
    QElapsedTimer reloj;
    reloj.start();
    f->mnuP(1000)->trigger();
    const double segundos = reloj.nsecsElapsed() / 1e9;
    const bool impreso = !f->mnuP(1000)->isEnabled(); // Timer1 en marcha: la impresión salió bien
    f->Timer1_Timer();
    delete f;
    std::printf("%.4f\n", segundos);
    return impreso ? 0 : 1;
}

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
    const QString opcion = QStringLiteral("--primera-impresion=");
    if (argc > 1 && QString::fromLocal8Bit(argv[1]).startsWith(opcion))
        return primeraImpresion(QString::fromLocal8Bit(argv[1]).mid(opcion.size()).toInt());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
