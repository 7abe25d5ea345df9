// Imprimir de verdad una solicitud con 35 plazas elegidas: desde "Imprimir"
// hasta el trabajo entregado a la impresora (lp), con LibreOffice y CUPS. La
// primera impresión de la ejecución arranca LibreOffice; las siguientes usan
// el mismo, que sigue abierto. Solo se imprime si el destino predeterminado
// es una cola PDF (scripts/cups-pruebas.sh), nunca en una impresora de verdad.

#include "app/AbreSolicitud.h"
#include "catalogues/CargaCatalogos.h"
#include "catalogues/ModCargaFicheros.h"
#include "catalogues/Programa.h"
#include "form/frmSolicitudes.h"
#include "general/VariablesGenerales.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/procesador/ServicioProcesador.h"
#include "users/EstadoSesion.h"
#include "users/Validacion.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace ModCargaFicheros;
using namespace plataforma::procesador;

namespace {

// Una copia de la instalación de ejemplo con los catálogos cargados.
void PreparaInstalacion(const QString& carpeta)
{
    const QString origen = QStringLiteral(PROGRAMA_EJEMPLO);
    QDirIterator it(origen, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString relativa = QDir(origen).relativeFilePath(ruta);
        if (relativa == QLatin1String("ormedal") || relativa.endsWith(QLatin1String(".so")))
            continue;
        QDir().mkpath(QFileInfo(carpeta + u'/' + relativa).path());
        QFile::copy(ruta, carpeta + u'/' + relativa);
    }
    QDir().mkpath(carpeta + QStringLiteral("/ficheros/temp"));
    Programa::FijaCarpeta(carpeta);
    strRutaFicheros = carpeta + QStringLiteral("/ficheros/");
    strRutaSolicitudes = strRutaFicheros + QStringLiteral("temp/");
    ModGeneral::strDNIUsuario = QStringLiteral("12345678Z");
    ModGeneral::bUsuarioRegistrado = true;
    Validacion::CargaUsuarios(carpeta + QStringLiteral("/usuarios.xml"));
    if (!Validacion::ExisteUsuario(ModGeneral::strDNIUsuario))
        Validacion::AltaUsuario(ModGeneral::strDNIUsuario, QStringLiteral("CLAVE"));
    CargaCuerpos(rsCuerpos);
    CargaSinVentana ventana;
    CargaCatalogos(ventana);
}

void AnadePlazas(plataforma::RecordsetPtr& rs, int n, int primerCodigo)
{
    for (int orden = 1; orden <= n; ++orden) {
        rs->AddNew();
        rs->SetValor(QStringLiteral("IdSolicitud"), orden);
        rs->SetValor(QStringLiteral("Orden"), orden);
        rs->SetValor(QStringLiteral("CodConvocatoria"), QString::number(primerCodigo + orden));
        rs->SetValor(QStringLiteral("NomConvocatoria"), QStringLiteral("Centro de Salud de Valdoria Norte %1").arg(orden));
        rs->SetValor(QStringLiteral("Consejeria"), QStringLiteral("Consejería de Sanidad"));
        rs->SetValor(QStringLiteral("Localidad"), QStringLiteral("Villanueva de la Serena (Valdoria)"));
        rs->SetValor(QStringLiteral("Area"), QStringLiteral("Área de Salud Valdoria Norte"));
        rs->Update();
    }
}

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

// El formulario de una solicitud con 20 vacantes y 15 resultas.
frmSolicitudes* AbreSolicitud35Plazas()
{
    AbreSolicitud();
    QApplication::processEvents();
    auto* f = qobject_cast<frmSolicitudes*>(ModGeneral::frmSolicitudActual.data());
    f->datos.cboCuerpo->SetValue(QStringLiteral("10101"));
    f->datos.cboGrupo->SetValue(QStringLiteral("A1"));
    f->datos.txtNombre->setText(QStringLiteral("María José"));
    f->datos.txtApellido1->setText(QStringLiteral("Peña"));
    f->datos.txtApellido2->setText(QStringLiteral("Núñez"));
    f->datos.txtFecNacimiento->setText(QStringLiteral("07/03/1985"));
    f->datos.txtDomicilio->setText(QStringLiteral("Calle Mayor, 3, 2º izquierda"));
    if (rsVacantesSolicitadas->RecordCount() == 0) {
        AnadePlazas(rsVacantesSolicitadas, 20, 10000);
        AnadePlazas(rsResultasSolicitadas, 15, 20000);
    }
    f->tabPrincipal()->setCurrentIndex(1);
    f->tabPrincipal()->setCurrentIndex(0);
    return f;
}

void Imprime(benchmark::State& estado)
{
    if (!hayColaPdf()) {
        estado.SkipWithError("El destino predeterminado no es una cola de cups-pdf");
        return;
    }
    frmSolicitudes* f = AbreSolicitud35Plazas();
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
