/*
 * Checks that the two form templates, W97 and WXP, hold the fields, bookmarks, tables and markers
 * that the printing routines rely on. It also checks that filling them as those routines do gives
 * the expected tables and a PDF that LibreOffice lays out correctly. Every test shares one
 * Aplicacion, created in initTestCase over a simulated processor service. Tests that need real
 * rendering save a .doc, convert it with ServicioLibreOffice::convierteAPdf and read the result
 * back with pdftotext or pdfimages. Relleno repeats the routines' way of continuing a list on a
 * new sheet, and the layout tests skip themselves when soffice or pdftotext is not on the PATH.
 */
#include "DocxPrueba.h"

#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/procesador/Aplicacion.h"
#include "plataforma/procesador/ServicioProcesador.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace plataforma;
using namespace plataforma::procesador;

namespace {

// Base folder taken from the compile-time macro; the templates and the user manual are resolved
// against it.
const QString Programa = QStringLiteral(ORMEDAL_CARPETA_PROGRAMA);

// Full path of a template, e.g. "PlantillaW97.dot" gives Programa +
// "/ficheros/DOT_11111/PlantillaW97.dot".
QString plantilla(const QString& nombre)
{
    return Programa + QStringLiteral("/ficheros/DOT_11111/") + nombre;
}

// Los Tag de los controles del formulario que llevan su valor al documento.
const QStringList CuadrosDeTexto{
    "NDNI", "NOMBRE", "PRIMERAPELLIDO", "SEGUNDOAPELLIDO", "FECHANACIMIENTO", "TELEFONO",
    "DOMICILIO", "LOCALIDAD", "CPOSTAL", "NDNICONYUGE", "CONYUPRIMERAPELLIDO",
    "CONYUSEGUNDOAPELLIDO", "CONYUNOMBRE", "TIPODISCAPACIDAD", "ADAPTACIONESPRECISAS",
    "NUMEROREGISTRO", "FECHAINGRESO", "FECHASIT", "CUALOTRAS", "SSCUALOTROS", "INSTITUCIONACT",
    "ZBSACT", "PROVINCIAACT", "DESTDEMARCACION", "DESTLOCALIDAD", "FECHAPOSESION"};
// Check-box tags; every one must start unchecked.
const QStringList Opciones{
    "ACTIVO", "OTRAS", "FORZOSO", "VOLUNTARIO", "DISCAPACIDADSI", "DISCAPACIDADNO",
    QStringLiteral("SEACOMPAÑAPETICIONSI"), QStringLiteral("SEACOMPAÑAPETICIONNO"), "REINGRESOSI",
    "REINGRESONO", "AREAPREFERENCIASI", "AREAPREFERENCIANO", "NORVA", "SSOTROS", "DEFINITIVO",
    "TEMPORAL"};
// Each combo tag is checked together with its copy that has "1" appended, e.g. CUERPOOESCALA and
// CUERPOOESCALA1.
const QStringList Combos{
    "CUERPOOESCALA", "GRUPO", "PROVINCIA", "AREAPREFERENCIA", "LOCALIDADPREFERENCIA",
    "ZBSPREFERENCIA", "AREA_PREFERENCIA", "PROVINCIAQel", "AREAQel", "LOCALIDADQel", "ZBSQel"};
// One marker per list in the W97 template: courses, documents, vacancies and results, in the order
// the lista calls use them.
const QStringList Marcas{"-&C&-", "-&D&-", "-&V&-", "-&R&-"};

// Counts non-overlapping occurrences; the cast narrows qsizetype to int for QCOMPARE against plain
// literals.
int veces(const QString& texto, const QString& trozo)
{
    return static_cast<int>(texto.count(trozo));
}

QString textoDePdf(const QString& pdf)
{
    QProcess p;
    // -layout keeps each page's layout, and pdftotext separates pages with a form feed, which
    // callers split on; if the tool fails or times out the text is empty.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}


// Lo que hacen las rutinas de impresión para seguir una tabla en una hoja
// nueva: con marca (W97) o moviéndose desde la última celda escrita (WXP).
struct Relleno {
    // Shared application whose Selection is moved and typed into by every step.
    std::shared_ptr<Aplicacion> app;
    // Document being filled; its tables are looked up again on each call, so tables added earlier
    // are counted.
    Documento doc;
    // True for W97, which continues at markers; false for WXP, which moves from the cursor.
    bool conMarcas;

    // En las plazas, tras abrir la línea va el código de barras de la hoja:
    // la imagen, si se da, o un texto que ocupa su lugar.
    void abreLinea(const QString& marca, bool plazas, const QString& imagen = {})
    {
        // With markers, the search wraps around the whole document, collapses to the marker's
        // start, types a break and moves up. The cursor ends on a new empty line above the marker,
        // which stays in place for the next sheet. Without markers, a plazas list steps one
        // character out of the last written cell and opens a paragraph, while other lists just
        // move down one line out of the table. A failed QVERIFY only returns from this function.
        Seleccion sel = app->Selection();
        if (conMarcas) {
            Busqueda& f = sel.Find();
            f.ClearFormatting();
            f.Text = marca;
            f.Replacement.Text = QString();
            f.Forward = true;
            f.Wrap = Ajuste::Continuar;
            QVERIFY(f.Execute());
            sel.Collapse(Colapso::AlInicio);
            sel.TypeText(QStringLiteral("\r\n"));
            sel.MoveUp(Unidad::Linea, 1);
        } else if (plazas) {
            sel.MoveRight(Unidad::Caracter, 1);
            sel.TypeText(QStringLiteral("\r\n"));
        } else {
            sel.MoveDown(Unidad::Linea, 1);
        }
        // Every plazas sheet ends with either the placeholder text or the inline picture, each
        // followed by a paragraph.
        if (plazas && imagen.isEmpty()) {
            sel.TypeText(QStringLiteral("[código de barras]\r\n"));
        } else if (plazas) {
            sel.InlineShapes().AddPicture(imagen, false, true);
            sel.TypeText(QStringLiteral("\r\n"));
        }
    }

    // Una hoja completa de plazas con datos de longitud real (dos renglones
    // por plaza), cerrada por su código de barras y el salto de página.
    void hojaDePlazas(int desdeElFinal, const QString& marca, int primerCodigo, const QString& imagen)
    {
        // Texts for columns 3 onward, indexed by j - 3; four of them cover the six-column vacancy
        // table.
        const QStringList textos{QStringLiteral("FEA Anestesiología - Hospital de Día"),
                                 QStringLiteral("Complejo Hospitalario de Montecerro"),
                                 QStringLiteral("Villanueva de la Serena (Valdoria)"),
                                 QStringLiteral("Área de Salud Valdoria Norte")};
        // desdeElFinal 2 picks the vacancy table and 0 the last table (results), as the routines
        // count from the end.
        Tabla t = doc.Tables(doc.Tables().Count() - desdeElFinal);
        const int columnas = t.Columns().Count();
        // Thirty-five rows fill one sheet. Column 1 holds the order and column 2 primerCodigo +
        // orden, e.g. 10000 + 1 = 10001 up to 10035, which the tests later look for page by page.
        for (int orden = 1; orden <= 35; ++orden) {
            t.Rows().Add();
            // Rows().Add appends at the end, so the row count is the new row's index.
            const int fila = t.Rows().Count();
            for (int j = 1; j <= columnas; ++j) {
                t.Cell(fila, j).Select();
                app->Selection().TypeText(j == 1   ? QString::number(orden)
                                          : j == 2 ? QString::number(primerCodigo + orden)
                                                   : textos[j - 3]);
            }
        }
        // The barcode line and page break close the sheet exactly as a full list would.
        abreLinea(marca, true, imagen);
        app->Selection().InsertBreak(Salto::Pagina);
    }

    // Starts a continuation sheet: it opens the line (with barcode for plazas), breaks the page
    // and adds a one-row table of headers at the cursor. Each column width is copied from row 2 of
    // the model, so the model needs at least two rows and cabeceras.size() cells in row 2.
    Tabla continua(const QString& marca, bool plazas, Tabla modelo, const QStringList& cabeceras)
    {
        abreLinea(marca, plazas);
        Seleccion sel = app->Selection();
        sel.InsertBreak(Salto::Pagina);
        Tabla t = doc.Tables().Add(sel.Range(), 1, static_cast<int>(cabeceras.size()));
        t.Borders().setEnable(true);
        for (int j = 1; j <= cabeceras.size(); ++j) {
            t.Cell(1, j).Select();
            sel.TypeText(cabeceras[j - 1]);
            t.Columns(j).setWidth(modelo.Cell(2, j).Width());
        }
        return t;
    }

    // Escribe n filas de una lista, de porHoja en porHoja; la tabla se busca
    // como se busca al empezar la lista (desde el final).
    void lista(int desdeElFinal, int filaInicial, int n, int porHoja, const QString& marca, bool plazas,
               const QString& prefijo, const QStringList& cabeceras)
    {
        // The model is fixed at the start; later continuation tables only replace actual, so every
        // continuation copies the first table's widths.
        Tabla modelo = doc.Tables(doc.Tables().Count() - desdeElFinal);
        Tabla actual = modelo;
        // Index of the last filled row: 1 when the table has a single title row (courses), 2 for
        // lists with two title rows.
        int fila = filaInicial;
        for (int i = 1; i <= n; ++i) {
            actual.Rows().Add();
            actual.Cell(fila + 1, 1).Select();
            app->Selection().TypeText(prefijo + QString::number(i));
            // Como las rutinas, la última celda escrita es la de la última columna.
            actual.Cell(fila + 1, static_cast<int>(cabeceras.size())).Select();
            app->Selection().TypeText(QStringLiteral("fin"));
            ++fila;
            // After every porHoja rows a continuation opens, but only if rows remain. With n = 36
            // and porHoja = 35, rows 1–35 go to the first table and row 36 to a new one. With n =
            // 35 no empty continuation is added.
            if (i % porHoja == 0 && i < n) {
                actual = continua(marca, plazas, modelo, cabeceras);
                // A continuation has only its header row, so the next row lands at index 2.
                fila = 1;
            }
        }
        // A last sheet that is not full gets its closing line (and barcode placeholder) here; full
        // sheets got theirs in continua.
        if (plazas && n % porHoja != 0)
            abreLinea(marca, true);
    }
};

// Altura (en puntos, desde arriba) del borde superior o inferior de la
// primera palabra de la primera página que sea `palabra`; -1 si no está.
double alturaEnPrimeraPagina(const QString& pdf, const QString& palabra, bool abajo)
{
    QProcess p;
    // -bbox writes HTML with one <word> element per word and its box in points, y growing
    // downward; -f 1 -l 1 limit it to page one.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The word is escaped so characters such as ':' or '.' match literally; group 1 is yMin (top
    // edge) and group 2 is yMax (bottom edge).
    const QRegularExpression palabraConCaja(
        QStringLiteral(R"re(<word xMin="[^"]*" yMin="([^"]*)" xMax="[^"]*" yMax="([^"]*)">%1</word>)re")
            .arg(QRegularExpression::escape(palabra)));
    const auto encontrada = palabraConCaja.match(html);
    return encontrada.hasMatch() ? encontrada.captured(abajo ? 2 : 1).toDouble() : -1;
}

// Las páginas de un PDF que tienen alguna imagen; vacía sin pdfimages.
QList<int> paginasConImagen(const QString& pdf)
{
    QList<int> paginas;
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        return paginas;
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    p.waitForFinished(60000);
    const QStringList lineas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    // pdfimages -list prints two header lines, then one line per image whose first column is the
    // page. Lines whose first field is not a positive number, like the trailing empty one, are
    // dropped, and a page with several images appears several times.
    for (const QString& linea : lineas.mid(2))
        if (const int n = linea.section(u' ', 0, 0, QString::SectionSkipEmpty).toInt(); n > 0)
            paginas << n;
    return paginas;
}

} // namespace

class TestPlantillas : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Kept beside the installed service so a test can read the bytes captured for the last print
    // through impresos().
    std::shared_ptr<ServicioProcesadorSimulado> m_servicio;
    std::shared_ptr<Aplicacion> m_app;

    // Both tools are required: soffice renders the document and pdftotext reads the result.
    bool hayLibreOffice() const
    {
        return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    }

private slots:
    void initTestCase()
    {
        // The simulated service is installed before Aplicacion::Nueva, and the one application is
        // reused by every test in this class.
        m_servicio = std::make_shared<ServicioProcesadorSimulado>();
        instalaServicioProcesador(m_servicio);
        m_app = Aplicacion::Nueva();
    }

    // Reinstalls the default service so nothing after this class keeps the simulated one.
    void cleanupTestCase() { instalaServicioProcesador({}); }

    void contenidoQueEsperanLasRutinas_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("conMarcas");
        // W97 continues lists at its markers; WXP has none.
        QTest::newRow("W97") << QStringLiteral("PlantillaW97.dot") << true;
        QTest::newRow("WXP") << QStringLiteral("PlantillaWXP.dot") << false;
    }

    void contenidoQueEsperanLasRutinas()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, conMarcas);
        Documento doc = m_app->Documents().Add(plantilla(nombre));
        for (const char* marcador : {"DNICAB", "FECHAIMPR", "BORRADOR"})
            doc.Bookmarks(marcador).Select();
        for (const QString& tag : CuadrosDeTexto)
            QVERIFY2(doc.FormFields(tag).Result().trimmed().isEmpty(), qPrintable(tag));
        for (const QString& tag : Combos) {
            QVERIFY2(doc.FormFields(tag).Result().trimmed().isEmpty(), qPrintable(tag));
            QVERIFY2(doc.FormFields(tag + u'1').Result().trimmed().isEmpty(), qPrintable(tag));
        }
        for (const QString& tag : Opciones)
            QVERIFY2(!doc.FormFields(tag).CheckBox().Value(), qPrintable(tag));

        // Tablas: 2 código de barras, 3 cursos, 4 documentos, las dos últimas
        // de plazas con el recuadro de resultas entre ellas.
        Tablas tablas = doc.Tables();
        // Seven tables: data, barcode, courses, documents, vacancies, the results box and results.
        QCOMPARE(tablas.Count(), 7);
        QCOMPARE(doc.Tables(2).Rows().Count(), 1);
        QCOMPARE(doc.Tables(2).Columns().Count(), 1);
        QCOMPARE(doc.Tables(3).Rows().Count(), 1);
        QCOMPARE(doc.Tables(3).Columns().Count(), 4);
        // The later tables are indexed from the end, as the routines find them.
        const int n = tablas.Count();
        QCOMPARE(doc.Tables(n - 3).Rows().Count(), 2);
        QCOMPARE(doc.Tables(n - 3).Columns().Count(), 2);
        QCOMPARE(doc.Tables(n - 2).Rows().Count(), 2);
        QCOMPARE(doc.Tables(n - 2).Columns().Count(), 6);
        QCOMPARE(doc.Tables(n).Rows().Count(), 2);
        QCOMPARE(doc.Tables(n).Columns().Count(), 5);
        // Las continuaciones copian los anchos de la fila 2 de su tabla modelo.
        for (int j = 1; j <= 5; ++j)
            QVERIFY(doc.Tables(n).Cell(2, j).Width() > 0);
        // Los títulos, celda a celda, que repiten las hojas de continuación.
        const QList<std::tuple<int, int, QStringList>> titulos{
            {2, 1, {QString()}},
            {3, 1, {"Curso", "N Horas", QStringLiteral("Año"), "Centro"}},
            {n - 3, 2, {QStringLiteral("NºDocumento"), "Documento"}},
            {n - 2, 1, {"Orden\rpreferencia", QStringLiteral("Código\r(5 Dígitos)\rConvocatoria"),
                        QStringLiteral("Denominación"), QStringLiteral("Institución Sanitaria"),
                        "Localidad o Z.B.S.(Provincia)", QStringLiteral("Área")}},
            {n, 1, {"Orden", QStringLiteral("Código\r (5 Dígitos)"), "PUESTO DE TRABAJO", ""}},
            {n, 2, {"preferencia", "Convocatoria", QStringLiteral("DENOMINACIÓN"), QStringLiteral("CONSEJERÍA"),
                    "Localidad y Provincia"}}};
        for (const auto& [tabla, fila, textos] : titulos)
            for (int j = 1; j <= textos.size(); ++j) {
                doc.Tables(tabla).Cell(fila, j).Select();
                QCOMPARE(m_app->Selection().Text(), textos[j - 1]);
            }
        // Row 1 of the results table has only four cells, so asking for a fifth must raise
        // ErrorPrograma.
        QVERIFY_THROWS_EXCEPTION(ErrorPrograma, doc.Tables(n).Cell(1, 5));

        const QString texto = doc.Content().Text();
        for (const QString& marca : Marcas)
            QCOMPARE(veces(texto, marca), conMarcas ? 1 : 0);
        doc.Close();
    }

    void cadaListaEnSuTablaConHojasDeContinuacion_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("conMarcas");
        QTest::newRow("W97") << QStringLiteral("PlantillaW97.dot") << true;
        QTest::newRow("WXP") << QStringLiteral("PlantillaWXP.dot") << false;
    }

    void cadaListaEnSuTablaConHojasDeContinuacion()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, conMarcas);
        Relleno r{m_app, m_app->Documents().Add(plantilla(nombre)), conMarcas};
        const QStringList cabCursos{"Curso", "N Horas", QStringLiteral("Año"), "Centro"};
        const QStringList cabDocs{QStringLiteral("NºDocumento"), "Documento"};
        // Cursos en la tabla 3; documentos, la cuarta desde el final; vacantes,
        // la tercera; resultas, la última.
        r.lista(r.doc.Tables().Count() - 3, 1, 36, 35, "-&C&-", false, "curso ", cabCursos);
        r.lista(3, 2, 71, 35, "-&D&-", false, "documento ", cabDocs);
        r.lista(2, 2, 40, 35, "-&V&-", true, "vacante ", {"Orden", "Código", "a", "b", "c", "d"});
        r.lista(0, 2, 36, 35, "-&R&-", true, "resulta ", {"Orden", "Código", "a", "b", "c"});

        // Tablas: datos, código, cursos + 1, documentos + 2, vacantes + 1,
        // recuadro, resultas + 1.
        Documento& d = r.doc;
        // 12 = 7 + 1 continuation for 36 courses + 2 for 71 documents (35, 35, 1) + 1 for 40
        // vacancies + 1 for 36 results.
        QCOMPARE(d.Tables().Count(), 12);
        const auto primeraCelda = [&](int tabla, int fila) {
            d.Tables(tabla).Cell(fila, 1).Select();
            return m_app->Selection().Text();
        };
        const QList<std::tuple<int, int, int, QString>> esperado{
            // tabla, filas, columnas, texto de la última fila
            {3, 36, 4, "curso 35"},     {4, 2, 4, "curso 36"},
            {5, 37, 2, "documento 35"}, {6, 36, 2, "documento 70"}, {7, 2, 2, "documento 71"},
            {8, 37, 6, "vacante 35"},   {9, 6, 6, "vacante 40"},
            {10, 1, 1, QString()},
            {11, 37, 5, "resulta 35"},  {12, 2, 5, "resulta 36"}};
        for (const auto& [tabla, filas, columnas, ultima] : esperado) {
            QCOMPARE(d.Tables(tabla).Rows().Count(), filas);
            QCOMPARE(d.Tables(tabla).Columns().Count(), columnas);
            // The results box between the lists is checked only for size; its empty text is not
            // compared.
            if (!ultima.isEmpty())
                QCOMPARE(primeraCelda(tabla, filas), ultima);
        }
        QCOMPARE(primeraCelda(4, 1), QStringLiteral("Curso"));
        QCOMPARE(primeraCelda(6, 1), QStringLiteral("NºDocumento"));
        // Las continuaciones copian los anchos de la fila 2 de su modelo.
        QCOMPARE(d.Tables(9).Columns(3).Width(), d.Tables(8).Cell(2, 3).Width());
        QCOMPARE(d.Tables(12).Columns(5).Width(), d.Tables(11).Cell(2, 5).Width());
        d.Close();
    }

    void rellenaYSeAbreEnLibreOffice_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("conMarcas");
        QTest::newRow("W97") << QStringLiteral("PlantillaW97.dot") << true;
        QTest::newRow("WXP") << QStringLiteral("PlantillaWXP.dot") << false;
    }

    void rellenaYSeAbreEnLibreOffice()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, conMarcas);
        if (!hayLibreOffice())
            QSKIP("Sin LibreOffice o sin pdftotext");
        Documento doc = m_app->Documents().Add(plantilla(nombre));
        // mid(9, 3) takes the variant from the template name, e.g. "PlantillaW97.dot" gives "W97",
        // so the two rows write different files.
        const QString guardado = m_dir.filePath(QStringLiteral("12345678Z00123_A1_%1.doc").arg(nombre.mid(9, 3)));
        doc.SaveAs(guardado);
        doc.Bookmarks(QStringLiteral("DNICAB")).Select();
        m_app->Selection().TypeText(QStringLiteral("12345678Z"));
        doc.Bookmarks(QStringLiteral("FECHAIMPR")).Select();
        m_app->Selection().TypeText(QStringLiteral("15/12/2026 14:05:09"));
        doc.Bookmarks(QStringLiteral("BORRADOR")).Select();
        m_app->Selection().TypeText(QStringLiteral("BORRADOR"));
        doc.FormFields(QStringLiteral("PRIMERAPELLIDO")).setResult(QStringLiteral("Peña"));
        doc.FormFields(QStringLiteral("NOMBRE")).setResult(QStringLiteral("María José"));
        doc.FormFields(QStringLiteral("CUERPOOESCALA")).setResult(QStringLiteral("Enfermería"));
        doc.FormFields(QStringLiteral("CUERPOOESCALA1")).setResult(QStringLiteral("Enfermería"));
        doc.FormFields(QStringLiteral("ACTIVO")).CheckBox().setValue(true);
        Tabla cursos = doc.Tables(3);
        cursos.Rows().Add();
        cursos.Cell(2, 1).Select();
        m_app->Selection().TypeText(QStringLiteral("Soporte vital avanzado"));
        cursos.Cell(2, 2).Select();
        m_app->Selection().TypeText(QStringLiteral("40"));
        // La primera hoja de cada lista de plazas lleva sus 35 plazas y su
        // código de barras en una sola página.
        const QString imagen = m_dir.filePath(QStringLiteral("codigo.bmp"));
        QFile f(imagen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A 400×78 bitmap from docx_prueba::bmp is inserted as each sheet's barcode picture.
        f.write(docx_prueba::bmp(400, 78));
        f.close();
        Relleno r{m_app, doc, conMarcas};
        // Vacancy codes run 10001–10035 and result codes 20001–20035.
        r.hojaDePlazas(2, QStringLiteral("-&V&-"), 10000, imagen);
        r.hojaDePlazas(0, QStringLiteral("-&R&-"), 20000, imagen);
        // Saved before closing so the conversion reads the filled document.
        doc.Save();
        doc.Close();

        const QString pdf = ServicioLibreOffice::convierteAPdf(guardado, m_dir.path());
        const QString texto = textoDePdf(pdf);
        const QStringList paginas = texto.split(u'\f');
        // 1-based page holding the text, or 0 if no page has it.
        const auto paginaDe = [&](const QString& codigo) {
            for (int i = 0; i < paginas.size(); ++i)
                if (paginas[i].contains(codigo))
                    return i + 1;
            return 0;
        };
        const QList<int> conImagen = paginasConImagen(pdf);
        for (const char* lista : {"1", "2"}) {
            // "1" + "0001" is the first vacancy code, 10001. Its page must also hold 10035, so all
            // 35 rows and the barcode fit one sheet. Without pdfimages the list is empty and the
            // picture check is skipped.
            const int pagina = paginaDe(QLatin1String(lista) + QStringLiteral("0001"));
            QVERIFY(pagina > 0);
            QCOMPARE(paginaDe(QLatin1String(lista) + QStringLiteral("0035")), pagina);
            if (!conImagen.isEmpty())
                QVERIFY2(conImagen.contains(pagina), lista);
        }
        for (const char* esperado : {"12345678Z", "15/12/2026 14:05:09", "BORRADOR", "Peña",
                                        "María José", "Enfermería", "Soporte vital avanzado", "40",
                                        "Primer apellido", "NºDocumento",
                                        "DENOMINACIÓN", "PUESTO DE TRABAJO"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), qPrintable(QString::fromUtf8(esperado) + QStringLiteral(" en:\n") + texto));
        // Exactly twice, because both CUERPOOESCALA and its copy CUERPOOESCALA1 were set.
        QCOMPARE(veces(texto, QStringLiteral("Enfermería")), 2);
    }

    // Bajo la declaración queda sitio para fechar y firmar a mano (más de 2 cm)
    // antes del recuadro del código de barras, y todo cabe en la primera hoja.
    void sitioParaFirmar_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::newRow("W97") << QStringLiteral("PlantillaW97.dot");
        QTest::newRow("WXP") << QStringLiteral("PlantillaWXP.dot");
    }

    void sitioParaFirmar()
    {
        QFETCH(QString, nombre);
        if (!hayLibreOffice())
            QSKIP("Sin LibreOffice o sin pdftotext");
        Documento doc = m_app->Documents().Add(plantilla(nombre));
        // Only the empty template is converted; the layout under test is the template's own.
        const QString guardado = m_dir.filePath(QStringLiteral("firma-%1.doc").arg(nombre.mid(9, 3)));
        doc.SaveAs(guardado);
        doc.Close();
        const QString pdf = ServicioLibreOffice::convierteAPdf(guardado, m_dir.path());
        // Bottom edge of the signature line and top edge of the administration box, both searched
        // on page one only.
        const double firma = alturaEnPrimeraPagina(pdf, QStringLiteral("firma:"), true);
        const double administracion = alturaEnPrimeraPagina(pdf, QStringLiteral("Espacio"), false);
        // -1 means the word is not on the first page, so these also check that everything fits on
        // one sheet.
        QVERIFY(firma > 0);
        QVERIFY(administracion > 0);
        // Entre las dos, el recuadro del código de barras (1700 vigésimos de
        // punto: 85 puntos) y el sitio de la firma (2 cm: 56,7 puntos).
        QVERIFY2(administracion - firma >= 85 + 56.7, qPrintable(QString::number(administracion - firma)));
    }

    // Cuando una lista llena justo su última hoja, su salto de página y el
    // del apartado siguiente no dejan una hoja en blanco entre las vacantes y
    // las resultas, ni al final.
    void listaQueLlenaSuHojaSinHojaEnBlanco_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("conMarcas");
        QTest::newRow("W97") << QStringLiteral("PlantillaW97.dot") << true;
        QTest::newRow("WXP") << QStringLiteral("PlantillaWXP.dot") << false;
    }

    void listaQueLlenaSuHojaSinHojaEnBlanco()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, conMarcas);
        if (!hayLibreOffice())
            QSKIP("Sin LibreOffice o sin pdftotext");
        Documento doc = m_app->Documents().Add(plantilla(nombre));
        const QString imagen = m_dir.filePath(QStringLiteral("codigo.bmp"));
        QFile f(imagen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(docx_prueba::bmp(400, 78));
        f.close();
        Relleno r{m_app, doc, conMarcas};
        r.hojaDePlazas(2, QStringLiteral("-&V&-"), 10000, imagen);
        r.hojaDePlazas(0, QStringLiteral("-&R&-"), 20000, imagen);
        // Antes de imprimir, las marcas pasan a ser un blanco.
        if (conMarcas) {
            for (const QString& marca : Marcas) {
                Busqueda& busca = m_app->Selection().Find();
                busca.ClearFormatting();
                busca.Text = marca;
                busca.Replacement.Text = QStringLiteral(" ");
                busca.Wrap = Ajuste::Continuar;
                QVERIFY(busca.Execute(Reemplazo::Todos));
            }
        }
        const QString antes = doc.Content().Text();
        // In the foreground; the simulated service keeps the printed document's bytes, and the
        // last of them is this print.
        m_app->PrintOut(false);
        // Imprimir no cambia el documento.
        QCOMPARE(doc.Content().Text(), antes);
        doc.Close();

        // The captured bytes are written under a .docx name so convierteAPdf can render exactly
        // what was printed.
        const QString impreso = m_dir.filePath(QStringLiteral("impreso-%1.docx").arg(nombre.mid(9, 3)));
        QFile copia(impreso);
        QVERIFY(copia.open(QIODevice::WriteOnly));
        copia.write(m_servicio->impresos().constLast());
        copia.close();
        const QString pdf = ServicioLibreOffice::convierteAPdf(impreso, m_dir.path());
        const QString texto = textoDePdf(pdf);
        QStringList paginas = texto.split(u'\f');
        if (!paginas.isEmpty() && paginas.constLast().trimmed().isEmpty())
            paginas.removeLast(); // lo que sigue al último salto de pdftotext
        // Every remaining page must have some text, so no blank sheet is left between the lists or
        // at the end.
        for (int i = 0; i < paginas.size(); ++i)
            QVERIFY2(!paginas[i].trimmed().isEmpty(), qPrintable(QStringLiteral("la hoja %1 está en blanco").arg(i + 1)));
        const auto paginaDe = [&](const QString& trozo) {
            for (int i = 0; i < paginas.size(); ++i)
                if (paginas[i].contains(trozo))
                    return i + 1;
            return 0;
        };
        // The last vacancy fills its sheet exactly; the results heading and first result must
        // follow on the next page, not one later.
        const int ultimaVacante = paginaDe(QStringLiteral("10035"));
        QVERIFY(ultimaVacante > 0);
        QCOMPARE(paginaDe(QStringLiteral("Plazas solicitadas: resultas")), ultimaVacante + 1);
        QCOMPARE(paginaDe(QStringLiteral("20001")), ultimaVacante + 1);
        // The last result must be on the last page, so nothing empty follows it.
        QCOMPARE(paginaDe(QStringLiteral("20035")), paginas.size());
        // Y cada hoja sigue llevando su código de barras.
        const QList<int> conImagen = paginasConImagen(pdf);
        // Skipped when pdfimages is not found.
        if (!conImagen.isEmpty()) {
            QVERIFY(conImagen.contains(ultimaVacante));
            QVERIFY(conImagen.contains(ultimaVacante + 1));
        }
    }

    void elManualSeAbreEnLibreOffice()
    {
        if (!hayLibreOffice())
            QSKIP("Sin LibreOffice o sin pdftotext");
        const QString manual = Programa + QStringLiteral("/Manual de Usuario.doc");
        // The simulated application must read the manual's text before LibreOffice is asked to
        // render it.
        QVERIFY(m_app->Documents().Add(manual).Content().Text().contains(QStringLiteral("Manual de Usuario")));
        // The manual is converted from a copy in m_dir, so the PDF is written there and the
        // program folder stays untouched.
        const QString copia = m_dir.filePath(QStringLiteral("Manual de Usuario.doc"));
        QVERIFY(QFile::copy(manual, copia));
        const QString texto = textoDePdf(ServicioLibreOffice::convierteAPdf(copia, m_dir.path()));
        for (const char* esperado : {"Manual de Usuario", "Validación de usuario", "Insertar Todas",
                                        "Solicitud Nueva", "Cambiar contraseña", "BORRADOR"})
            QVERIFY2(texto.contains(QString::fromUtf8(esperado)), esperado);
    }
};

// Runs without a GUI; the .moc include is needed because a Q_OBJECT class is declared in this
// .cpp.
QTEST_GUILESS_MAIN(TestPlantillas)
#include "tst_plantillas.moc"
