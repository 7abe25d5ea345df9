// Imprimir una solicitud con 500 plazas elegidas: desde "Imprimir" hasta el
// trabajo entregado a la impresora, en dos partes: hacer el documento (con un
// procesador simulado, sin LibreOffice) y la conversión de LibreOffice. Y lo
// que cuesta cada código de barras: los 39 datos del solicitante y un dibujo.

#include "app/AbreSolicitud.h"
#include "barcode/Barvekx.h"
#include "catalogues/CargaCatalogos.h"
#include "catalogues/ModCargaFicheros.h"
#include "catalogues/Programa.h"
#include "documents/CodigoBarras.h"
#include "documents/ModWord.h"
#include "form/DatosCodBarras.h"
#include "form/frmSolicitudes.h"
#include "general/VariablesGenerales.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/procesador/Aplicacion.h"
#include "plataforma/procesador/ServicioProcesador.h"
#include "users/EstadoSesion.h"
#include "users/Validacion.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace ModCargaFicheros;
using namespace plataforma::procesador;

namespace {

std::shared_ptr<ServicioProcesadorSimulado> simulado;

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

// El formulario de una solicitud completa con 250 vacantes y 250 resultas.
frmSolicitudes* AbreSolicitudCompleta()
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
        AnadePlazas(rsVacantesSolicitadas, 250, 10000);
        AnadePlazas(rsResultasSolicitadas, 250, 20000);
    }
    f->tabPrincipal()->setCurrentIndex(1);
    f->tabPrincipal()->setCurrentIndex(0);
    return f;
}

// Desde "Imprimir" hasta el trabajo en manos de la impresora (simulada): el
// par guardado, las hojas con sus 15 códigos y la copia que se imprime.
void HaceDocumento500Plazas(benchmark::State& estado)
{
    frmSolicitudes* f = AbreSolicitudCompleta();
    for (auto _ : estado) {
        f->mnuP(1000)->trigger();
        esperaImpresiones();
        estado.PauseTiming();
        f->Timer1_Timer();
        estado.ResumeTiming();
    }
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
    frmSolicitudes* f = AbreSolicitudCompleta();
    const DatosCodBarras datos(*f);
    for (auto _ : estado)
        benchmark::DoNotOptimize(datos.GeneraDatosCodBarras());
    delete f;
}
BENCHMARK(DatosDelSolicitante)->Unit(benchmark::kMicrosecond);

// Un dibujo de primera hoja: texto normalizado, ajustes del control y mapa de bits en disco.
void DibujoPrimeraHoja(benchmark::State& estado)
{
    frmSolicitudes* f = AbreSolicitudCompleta();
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
