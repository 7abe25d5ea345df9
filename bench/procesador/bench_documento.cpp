// Lo que cuesta preparar el documento impreso de una solicitud grande, sin
// contar la conversión de LibreOffice: rellenar todos los campos de la
// plantilla, escribir 500 plazas hoja a hoja con sus tablas de continuación
// y 15 códigos de barras, y guardar.
#include "DocxPrueba.h"
#include "plataforma/procesador/Aplicacion.h"
#include "plataforma/procesador/ServicioProcesador.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace plataforma::procesador;

namespace {

// Built from a compile-time folder macro; every iteration opens this template, so it must exist
// there.
const QString Plantilla = QStringLiteral(ORMEDAL_CARPETA_PROGRAMA "/ficheros/DOT_11111/PlantillaW97.dot");

// Text form fields, each filled with "Valor de " followed by its own name.
const QStringList Textos{
    "NDNI", "NOMBRE", "PRIMERAPELLIDO", "SEGUNDOAPELLIDO", "FECHANACIMIENTO", "TELEFONO",
    "DOMICILIO", "LOCALIDAD", "CPOSTAL", "NDNICONYUGE", "CONYUPRIMERAPELLIDO",
    "CONYUSEGUNDOAPELLIDO", "CONYUNOMBRE", "TIPODISCAPACIDAD", "ADAPTACIONESPRECISAS",
    "NUMEROREGISTRO", "FECHAINGRESO", "FECHASIT", "CUALOTRAS", "SSCUALOTROS", "INSTITUCIONACT",
    "ZBSACT", "PROVINCIAACT", "DESTDEMARCACION", "DESTLOCALIDAD", "FECHAPOSESION",
    "CUERPOOESCALA", "GRUPO", "PROVINCIA", "AREAPREFERENCIA", "LOCALIDADPREFERENCIA",
    "ZBSPREFERENCIA", "AREA_PREFERENCIA", "PROVINCIAQel", "AREAQel", "LOCALIDADQel", "ZBSQel",
    "CUERPOOESCALA1", "GRUPO1", "PROVINCIA1", "AREAPREFERENCIA1", "LOCALIDADPREFERENCIA1",
    "ZBSPREFERENCIA1", "AREA_PREFERENCIA1", "PROVINCIAQel1", "AREAQel1", "LOCALIDADQel1", "ZBSQel1"};
// Check-box fields that are all set to true.
const QStringList Casillas{
    "ACTIVO", "OTRAS", "FORZOSO", "VOLUNTARIO", "DISCAPACIDADSI", "DISCAPACIDADNO",
    QStringLiteral("SEACOMPAÑAPETICIONSI"), QStringLiteral("SEACOMPAÑAPETICIONNO"), "REINGRESOSI",
    "REINGRESONO", "AREAPREFERENCIASI", "AREAPREFERENCIANO", "NORVA", "SSOTROS", "DEFINITIVO",
    "TEMPORAL"};

// Abre la línea del código de barras en la marca, como al cerrar una hoja.
void lineaEnMarca(Seleccion sel, const QString& marca)
{
    // Clears formatting and the replacement text so settings from an earlier search don't carry
    // over, then searches forward for the mark. Collapsing to the start puts the new line break
    // before the mark, and MoveUp leaves the cursor on the empty line where the caller inserts the
    // picture.
    Busqueda& f = sel.Find();
    f.ClearFormatting();
    f.Text = marca;
    f.Replacement.Text = QString();
    f.Forward = true;
    f.Wrap = Ajuste::Continuar;
    f.Execute();
    sel.Collapse(Colapso::AlInicio);
    sel.TypeText(QStringLiteral("\r\n"));
    sel.MoveUp(Unidad::Linea, 1);
}

// Each iteration starts a new application, fills the template, writes the places sheet by sheet,
// saves and closes.
void BM_DocumentoImpreso500Plazas(benchmark::State& state)
{
    QTemporaryDir dir;
    // A 400x78 bitmap written once, outside the loop; every barcode insertion reads this same
    // file.
    const QString imagen = dir.filePath(QStringLiteral("2026121514050905.bmp"));
    {
        QFile f(imagen);
        f.open(QIODevice::WriteOnly);
        f.write(docx_prueba::bmp(400, 78));
    }
    // The simulated processor answers every call, so no external conversion is timed; the empty
    // installation at the end removes it.
    instalaServicioProcesador(std::make_shared<ServicioProcesadorSimulado>());
    // A sheet closes at every multiple of 35 and at place 500. That gives 14 closes up to 490 plus
    // the last one, so 15 barcodes.
    const int porHoja = 35;
    for (auto _ : state) {
        auto app = Aplicacion::Nueva();
        Documento doc = app->Documents().Add(Plantilla);
        Seleccion sel = app->Selection();
        doc.Bookmarks(QStringLiteral("DNICAB")).Select();
        sel.TypeText(QStringLiteral("12345678Z"));
        for (const QString& tag : Textos)
            doc.FormFields(tag).setResult(QStringLiteral("Valor de ") + tag);
        for (const QString& tag : Casillas)
            doc.FormFields(tag).CheckBox().setValue(true);

        const int n = doc.Tables().Count();
        // The table at index n-2 acts as the model: the first sheet's places go into it, and
        // continuation tables copy its row-2 cell widths.
        Tabla modelo = doc.Tables(n - 2);
        Tabla actual = modelo;
        // Counts the rows already filled. On the model it starts at 2, so the row added for place
        // 1 is written at row 3. On a continuation table it restarts at 1, below the header row.
        int fila = 2;
        for (int orden = 1; orden <= 500; ++orden) {
            actual.Rows().Add();
            for (int c = 1; c <= 6; ++c) {
                actual.Cell(fila + 1, c).Select();
                sel.TypeText(c == 1 ? QString::number(orden) : QStringLiteral("Centro de salud %1").arg(orden));
            }
            ++fila;
            // Only a full sheet or the last place goes on to the barcode and page break.
            if (orden % porHoja != 0 && orden != 500)
                continue;
            lineaEnMarca(sel, QStringLiteral("-&V&-"));
            sel.InlineShapes().AddPicture(imagen, false, true);
            sel.TypeText(QStringLiteral("\r\n"));
            sel.InsertBreak(Salto::Pagina);
            // No continuation table follows the last place.
            if (orden == 500)
                break;
            // The continuation table gets one header row of six cells, borders, the model's widths
            // and an 8-point font.
            actual = doc.Tables().Add(sel.Range(), 1, 6);
            actual.Borders().setEnable(true);
            for (int c = 1; c <= 6; ++c)
                actual.Columns(c).setWidth(modelo.Cell(2, c).Width());
            actual.Select();
            sel.Font().setSize(8);
            for (int c = 1; c <= 6; ++c) {
                actual.Cell(1, c).Select();
                sel.TypeText(QStringLiteral("Cabecera"));
            }
            fila = 1;
        }
        doc.SaveAs(dir.filePath(QStringLiteral("impreso.doc")));
        doc.Close();
        app->Quit();
    }
    instalaServicioProcesador({});
}

} // namespace

BENCHMARK(BM_DocumentoImpreso500Plazas)->Unit(benchmark::kMillisecond);
