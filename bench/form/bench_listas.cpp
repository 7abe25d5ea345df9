// Búsquedas y listas de plazas elegidas sobre una instalación grande (200
// Cuerpos, 20.000 Vacantes, 20.000 Resultas, 200.000 enlaces), con el
// formulario abierto y sus combos y rejillas ligados: un evento de búsqueda
// (la cascada y el nuevo filtro de las plazas disponibles), "Insertar Todas"
// de 5.000 plazas y mover una plaza en una lista de 5.000.

#include "GeneradorCatalogos.h"

#include "app/AbreSolicitud.h"
#include "catalogues/CargaCatalogos.h"
#include "catalogues/CargaCombo.h"
#include "catalogues/ModCargaFicheros.h"
#include "catalogues/Programa.h"
#include "form/frmSolicitudes.h"
#include "general/VariablesGenerales.h"
#include "users/EstadoSesion.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/DataGrid.h"
#include "plataforma/procesador/ServicioProcesador.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace ModCargaFicheros;
using plataforma::Recordset;
using plataforma::RecordsetPtr;

namespace {

frmSolicitudes* g_formulario = nullptr;

// La instalación grande con un formulario abierto y el Cuerpo de más plazas
// elegido, como lo deja SeleccionaPlazasRS.
void PreparaFormulario()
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

    ModGeneral::strDNIUsuario = QStringLiteral("12345678Z");
    AbreSolicitud();
    QApplication::processEvents();
    g_formulario = qobject_cast<frmSolicitudes*>(ModGeneral::frmSolicitudActual.data());

    size_t mayor = 0;
    const auto plazas = [](size_t i) {
        return arrListasCuerpo[i].rsVacantes ? arrListasCuerpo[i].rsVacantes->RecordCount() : -1;
    };
    for (size_t i = 0; i < arrListasCuerpo.size(); ++i)
        if (plazas(i) > plazas(mayor))
            mayor = i;
    g_formulario->datos.cboCuerpo->SetValue(arrListasCuerpo[mayor].CodCuerpo);
    g_formulario->datos.cboGrupo->SetValue(rsGrupos->ValorEnFila(0, 0).toString());
    g_formulario->SeleccionaPlazasRS();
    g_formulario->HabilitaFiltrosPlazas(true);
    // Con la pestaña de Vacantes a la vista, como cuando se usa.
    g_formulario->tabPrincipal()->setCurrentIndex(2);
    QApplication::processEvents();
}

// Códigos de la primera columna de una lista.
QStringList Codigos(const RecordsetPtr& rs)
{
    QStringList c;
    for (int i = 0; i < rs->RecordCount(); ++i)
        c << rs->ValorEnFila(i, 0).toString();
    return c;
}

// Salir de un combo de búsqueda tras cambiar su valor: la cascada y el nuevo
// filtro de las plazas disponibles (sin el TAB, que va en cola).
void BusquedaVacantes(benchmark::State& estado)
{
    auto& v = g_formulario->vacantes;
    const QStringList provincias = Codigos(rsProvinciasPlazas);
    int i = 0;
    for (auto _ : estado) {
        v.cboAreasVacantes->SetValue(QString());
        v.cboProvinciaVacantes->SetValue(provincias[i++ % provincias.size()]);
        emit v.cboProvinciaVacantes->Salida();
        benchmark::DoNotOptimize(rsVacantesCuerpo->RecordCount());
    }
    estado.counters["plazas"] = rsVacantesCuerpo->RecordCount();
}
BENCHMARK(BusquedaVacantes)->Unit(benchmark::kMillisecond);

void BusquedaAreaVacantes(benchmark::State& estado)
{
    auto& v = g_formulario->vacantes;
    v.cboProvinciaVacantes->SetValue(rsProvinciasPlazas->ValorEnFila(0, 0).toString());
    emit v.cboProvinciaVacantes->Salida();
    const QStringList areas = Codigos(rsAreas);
    int i = 0;
    for (auto _ : estado) {
        v.cboAreasVacantes->SetValue(areas[i++ % areas.size()]);
        emit v.cboAreasVacantes->Salida();
        benchmark::DoNotOptimize(rsVacantesCuerpo->RecordCount());
    }
}
BENCHMARK(BusquedaAreaVacantes)->Unit(benchmark::kMillisecond);

void BusquedaResultas(benchmark::State& estado)
{
    auto& r = g_formulario->resultas;
    const QStringList provincias = Codigos(rsProvinciasPlazas);
    int i = 0;
    for (auto _ : estado) {
        r.cboProvinciaResultas->SetValue(provincias[i++ % provincias.size()]);
        emit r.cboProvinciaResultas->Salida();
        benchmark::DoNotOptimize(rsResultasCuerpo->RecordCount());
    }
}
BENCHMARK(BusquedaResultas)->Unit(benchmark::kMillisecond);

// 5.000 plazas disponibles (las primeras del catálogo de Vacantes) y la lista
// de elegidas vacía y ligada a su rejilla.
void PreparaInsercion()
{
    static RecordsetPtr plazas;
    if (!plazas) {
        CreaRSPlazas(plazas);
        for (int fila = 0; fila < 5000; ++fila) {
            plazas->AddNew();
            for (int c = 0; c < plazas->NumCampos(); ++c)
                plazas->CopiaValor(c, *rsCatalogoVacantes, fila, rsCatalogoVacantes->IndiceCampo(plazas->NombreCampo(c)));
        }
    }
    plazas->SetFilter(QString());
    rsVacantesCuerpo = plazas;
    CargaCombo(*g_formulario->vacantes.cboPuestoVacante, plazas);
    CreaRSPlazasSolicitud(rsVacantesSolicitadas);
    g_formulario->vacantes.grdVacantes->SetDataSource(rsVacantesSolicitadas);
}

void InsertaTodas5000(benchmark::State& estado)
{
    for (auto _ : estado) {
        estado.PauseTiming();
        PreparaInsercion();
        estado.ResumeTiming();
        g_formulario->vacantes.cmdTodasVacantes->click();
        benchmark::DoNotOptimize(rsVacantesSolicitadas->RecordCount());
    }
    estado.counters["plazas"] = rsVacantesSolicitadas->RecordCount();
}
BENCHMARK(InsertaTodas5000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Una plaza de la lista de 5.000 pasa de su orden a otro: Modificar (fuera de
// la medida), el nuevo orden y Aceptar.
void MueveEnLista5000(benchmark::State& estado)
{
    PreparaInsercion();
    auto& v = g_formulario->vacantes;
    v.cmdTodasVacantes->click();
    QApplication::processEvents();
    int i = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        const bool baja = i++ % 2 == 0;
        v.grdVacantes->Tabla()->selectRow(baja ? 9 : 3999);
        v.cmdUpdateVacante->click();
        v.txtOrdenVacante->setText(baja ? QStringLiteral("4000") : QStringLiteral("10"));
        QApplication::processEvents();
        estado.ResumeTiming();
        v.cmdAceptarVacante->click();
        benchmark::DoNotOptimize(rsVacantesSolicitadas->RecordCount());
    }
}
BENCHMARK(MueveEnLista5000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    plataforma::procesador::instalaServicioProcesador(
        std::make_shared<plataforma::procesador::ServicioProcesadorSimulado>());
    PreparaFormulario();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
