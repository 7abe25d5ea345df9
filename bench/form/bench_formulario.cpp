// Apertura del formulario de la solicitud sobre una instalación grande (200
// Cuerpos, 20.000 Vacantes, 20.000 Resultas, 200.000 enlaces): desde el final
// de la carga hasta el formulario mostrado con todo ligado, y la memoria que
// ocupa el programa con los catálogos y el formulario abiertos. Metas: menos
// de 300 ms y menos de 150 MB.

#include "GeneradorCatalogos.h"

#include "app/AbreSolicitud.h"
#include "catalogues/CargaCatalogos.h"
#include "catalogues/ModCargaFicheros.h"
#include "catalogues/Programa.h"
#include "form/frmSolicitudes.h"
#include "general/VariablesGenerales.h"
#include "plataforma/procesador/ServicioProcesador.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace ModCargaFicheros;

namespace {

// La instalación grande se genera una vez, con el conf.xml de la de ejemplo.
void PreparaInstalacion()
{
    static QTemporaryDir dir;
    const QString llanos = dir.path() + QStringLiteral("/llanos");
    Generador::GeneraCatalogos(llanos, Generador::Tamano::Grande);
    Generador::CifraCatalogos(llanos, dir.path() + QStringLiteral("/ficheros"));
    QFile::copy(QStringLiteral(PROGRAMA_EJEMPLO "/conf.xml"), dir.path() + QStringLiteral("/conf.xml"));
    Programa::FijaCarpeta(dir.path());
    strRutaFicheros = dir.path() + QStringLiteral("/ficheros/");
    strRutaSolicitudes = strRutaFicheros + QStringLiteral("temp/");
    CargaCuerpos(rsCuerpos);
    CargaSinVentana ventana;
    CargaCatalogos(ventana);
}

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
// formulario, no el procesador de textos.
void AbreFormulario(benchmark::State& estado)
{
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plataforma::procesador::instalaServicioProcesador(
        std::make_shared<plataforma::procesador::ServicioProcesadorSimulado>());
    PreparaInstalacion();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
