// Apertura del formulario de la solicitud sobre una instalación grande (200
// Cuerpos, 20.000 Vacantes, 20.000 Resultas, 200.000 enlaces): desde el final
// de la carga hasta el formulario mostrado con todo ligado, y la memoria que
// ocupa el programa con los catálogos y el formulario abiertos. Metas: menos
// de 300 ms y menos de 150 MB.
//
// El usuario abre el formulario por primera vez recién cargado el programa:
// BM_PrimeraApertura mide esa apertura en un proceso nuevo cada vez (este
// mismo ejecutable con --una-apertura CARPETA), que carga los catálogos como
// al arrancar y abre el formulario una vez, con el procesador simulado para
// que se mida el formulario. AbreFormulario mide las aperturas siguientes.

#include "GeneradorCatalogos.h"

#include "app/AbreSolicitud.h"
#include "catalogues/CargaCatalogos.h"
#include "catalogues/ModCargaFicheros.h"
#include "catalogues/Programa.h"
#include "form/frmSolicitudes.h"
#include "general/VariablesGenerales.h"
#include "plataforma/procesador/ServicioProcesador.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

using namespace ModCargaFicheros;

namespace {

// La instalación grande se genera una vez, con el conf.xml de la de ejemplo;
// devuelve su carpeta.
const QString& CarpetaInstalacion()
{
    static QTemporaryDir dir;
    static const QString carpeta = [] {
        const QString llanos = dir.path() + QStringLiteral("/llanos");
        Generador::GeneraCatalogos(llanos, Generador::Tamano::Grande);
        Generador::CifraCatalogos(llanos, dir.path() + QStringLiteral("/ficheros"));
        QFile::copy(QStringLiteral(PROGRAMA_EJEMPLO "/conf.xml"), dir.path() + QStringLiteral("/conf.xml"));
        return dir.path();
    }();
    return carpeta;
}

// La carga de catálogos del arranque, sobre la instalación de la carpeta.
void CargaInstalacion(const QString& carpeta)
{
    Programa::FijaCarpeta(carpeta);
    strRutaFicheros = carpeta + QStringLiteral("/ficheros/");
    strRutaSolicitudes = strRutaFicheros + QStringLiteral("temp/");
    CargaCuerpos(rsCuerpos);
    CargaSinVentana ventana;
    CargaCatalogos(ventana);
}

// La primera apertura del formulario en este proceso recién empezado, tras
// la carga; escribe en la salida los nanosegundos que ha durado.
int AbreUnaVez(const QString& carpeta)
{
    CargaInstalacion(carpeta);
    QElapsedTimer reloj;
    reloj.start();
    AbreSolicitud();
    QApplication::processEvents();
    const qint64 nanosegundos = reloj.nsecsElapsed();
    std::printf("%lld\n", static_cast<long long>(nanosegundos));
    return ModGeneral::frmSolicitudActual ? 0 : 1;
}

void BM_PrimeraApertura(benchmark::State& estado)
{
    const QString carpeta = CarpetaInstalacion();
    for (auto _ : estado) {
        QProcess hijo;
        hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--una-apertura"), carpeta});
        bool leido = false;
        const qint64 nanosegundos = hijo.waitForFinished(-1) && hijo.exitCode() == 0
                                        ? hijo.readAllStandardOutput().trimmed().toLongLong(&leido)
                                        : 0;
        if (!leido) {
            estado.SkipWithError("la apertura en un proceso nuevo ha fallado");
            return;
        }
        estado.SetIterationTime(double(nanosegundos) / 1e9);
    }
}
BENCHMARK(BM_PrimeraApertura)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

long MemoriaResidenteKiB()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linea : estado.readAll().split('\n'))
        if (linea.startsWith("VmRSS:"))
            return linea.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// La primera apertura de la ejecución con el LibreOffice instalado: incluye
// leer la versión del procesador, que se lee una vez por ejecución.
void AbreFormularioPrimeraVez(benchmark::State& estado)
{
    using namespace plataforma::procesador;
    auto libreOffice = std::make_shared<ServicioLibreOffice>();
    if (!libreOffice->instalado()) {
        estado.SkipWithError("LibreOffice no está instalado");
        return;
    }
    instalaServicioProcesador(libreOffice);
    for (auto _ : estado) {
        AbreSolicitud();
        QApplication::processEvents();
    }
    delete ModGeneral::frmSolicitudActual.data();
    instalaServicioProcesador(std::make_shared<ServicioProcesadorSimulado>());
}
BENCHMARK(AbreFormularioPrimeraVez)->Unit(benchmark::kMillisecond)->Iterations(1);

// Lo que cuesta saber la versión del LibreOffice instalado.
void VersionLibreOffice(benchmark::State& estado)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    for (auto _ : estado)
        if (plataforma::procesador::ServicioLibreOffice::versionDe(soffice).isEmpty())
            estado.SkipWithError("sin versión");
}
BENCHMARK(VersionLibreOffice)->Unit(benchmark::kMillisecond);

// Las demás aperturas la contesta un procesador simulado: aquí se mide el
// formulario, no el procesador de textos. Son las siguientes a la primera:
// esa se hace antes, sin medirla.
void AbreFormulario(benchmark::State& estado)
{
    AbreSolicitud();
    QApplication::processEvents();
    delete ModGeneral::frmSolicitudActual.data();
    for (auto _ : estado) {
        AbreSolicitud();
        QApplication::processEvents();
        estado.PauseTiming();
        delete ModGeneral::frmSolicitudActual.data();
        estado.ResumeTiming();
    }
    AbreSolicitud();
    QApplication::processEvents();
    estado.counters["RSS_MiB"] = double(MemoriaResidenteKiB()) / 1024.0;
}
BENCHMARK(AbreFormulario)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    Programa::PreparaMemoria();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plataforma::procesador::instalaServicioProcesador(
        std::make_shared<plataforma::procesador::ServicioProcesadorSimulado>());
    if (argc == 3 && std::strcmp(argv[1], "--una-apertura") == 0)
        return AbreUnaVez(QString::fromLocal8Bit(argv[2]));
    CargaInstalacion(CarpetaInstalacion());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
