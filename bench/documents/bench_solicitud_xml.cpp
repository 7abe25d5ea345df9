// Volver a cargar las listas de una solicitud guardada desde su XML: el
// tiempo debe crecer con el número de plazas, no con su cuadrado. Cada
// medida usa tantas vacantes como resultas.

#include "catalogues/ModCargaFicheros.h"
#include "documents/ModSolicitudXML.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

using namespace plataforma;

namespace {

// Name of the saved request inside the temporary folder; GuardaSolicitudXML writes it and
// CargaSolicitudXML reads it back under the same name.
const QString Fichero = QStringLiteral("12345678Z_10101A1.xml");

// Appends n rows with codes primerCodigo+1 to primerCodigo+n. With the calls below (10000 and
// 50000) and n = 8000, vacancies get 10001 to 18000 and resultas 50001 to 58000, so the two lists
// never share a code. Orden runs 1 to n and IdSolicitud runs 0 to n-1. CodArea is i % 40 padded to
// two digits (i = 45 gives "05") and CodZona is i % 400 padded to four.
void anadePlazas(RecordsetPtr& rs, int n, int primerCodigo)
{
    for (int i = 1; i <= n; ++i) {
        rs->AddNew();
        rs->SetValor("CodConvocatoria", QString::number(primerCodigo + i));
        rs->SetValor("NomConvocatoria", QStringLiteral("Enfermero/a de Atención Primaria %1").arg(i));
        rs->SetValor("Orden", i);
        rs->SetValor("Localidad", QStringLiteral("Villanueva de la Sierra"));
        rs->SetValor("Consejeria", QStringLiteral("Sanidad"));
        rs->SetValor("IdSolicitud", i - 1);
        rs->SetValor("CodArea", QStringLiteral("%1").arg(i % 40, 2, 10, QLatin1Char('0')));
        rs->SetValor("CodZona", QStringLiteral("%1").arg(i % 400, 4, 10, QLatin1Char('0')));
        rs->SetValor("Demarcacion", QStringLiteral("Demarcación Norte"));
        rs->SetValor("Area", QStringLiteral("Área de Salud %1").arg(i % 40));
        rs->SetValor("Zona", QStringLiteral("Zona Básica %1").arg(i % 400));
        rs->Update();
    }
}

// Holds three recordsets with the loader's empty structures. Each construction also runs
// CreaRSDocumentos on the shared ModCargaFicheros::rsDocumentos, so it touches state outside its
// own lists.
struct Listas {
    RecordsetPtr vacantes, resultas, cursos;

    Listas()
    {
        ModCargaFicheros::CreaRSPlazasSolicitud(vacantes);
        ModCargaFicheros::CreaRSPlazasSolicitud(resultas);
        ModCargaFicheros::CreaRSCursos(cursos);
        ModCargaFicheros::CreaRSDocumentos(ModCargaFicheros::rsDocumentos);
    }

    // Copies every field by index, row by row, from the first row to Eof. Two lists compare equal
    // only with the same field count, order and values. The cursor is left at Eof.
    QList<QVariantList> filas(RecordsetPtr& rs) const
    {
        QList<QVariantList> todas;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            QVariantList fila;
            for (int c = 0; c < rs->NumCampos(); ++c)
                fila << rs->Valor(c);
            todas << fila;
        }
        return todas;
    }
};

// Saves n vacancies and n resultas once, outside the timing, then reloads them into fresh lists on
// each iteration.
void RecargaListas(benchmark::State& estado)
{
    const int n = static_cast<int>(estado.range(0));
    QTemporaryDir dir;
    const QString carpeta = dir.path() + u'/';
    Listas guardadas;
    anadePlazas(guardadas.vacantes, n, 10000);
    anadePlazas(guardadas.resultas, n, 50000);
    // CargaSolicitudXML takes the folder first and resultas before vacantes, the reverse of this
    // call, so the check below pairs each loaded list with the saved list of the same kind.
    ModSolicitudXML::GuardaSolicitudXML(Fichero, carpeta, guardadas.vacantes, guardadas.resultas, guardadas.cursos);

    // Lo que se mide tiene que volver igual que se guardó.
    {
        Listas leidas;
        ModSolicitudXML::CargaSolicitudXML(carpeta, Fichero, leidas.resultas, leidas.vacantes, leidas.cursos);
        // Only vacancies and resultas are compared; the empty cursos list is not. On a mismatch
        // the run is skipped before anything is timed.
        if (leidas.filas(leidas.vacantes) != guardadas.filas(guardadas.vacantes)
            || leidas.filas(leidas.resultas) != guardadas.filas(guardadas.resultas)) {
            estado.SkipWithError("Las listas no vuelven iguales");
            return;
        }
    }

    // Kept in an optional so that destroying the previous lists and building empty ones happens
    // while timing is paused; only the load itself is measured.
    std::optional<Listas> leidas;
    for (auto _ : estado) {
        estado.PauseTiming();
        leidas.reset();
        leidas.emplace();
        estado.ResumeTiming();
        ModSolicitudXML::CargaSolicitudXML(carpeta, Fichero, leidas->resultas, leidas->vacantes, leidas->cursos);
        benchmark::DoNotOptimize(leidas->vacantes->RecordCount());
    }
    // Together with Complexity(), this lets the library fit time against n. From 1000 to 8000,
    // linear growth means about 8 times the time, while quadratic growth would mean about 64
    // times.
    estado.SetComplexityN(n);
    // Both lists hold n rows, so n = 8000 reports 16000 places.
    estado.counters["plazas"] = 2.0 * n;
}
BENCHMARK(RecargaListas)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(5000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
