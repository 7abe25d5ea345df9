// Imprimir la solicitud con un procesador simulado: las hojas de plazas, sus
// códigos de barras (leídos con un lector independiente), la tabla de
// documentos, el borrador, el final con Timer1 y el fallo al imprimir.
#include "GuionMensajes.h"
#include "HojasEsperadas.h"
#include "SolicitudPrueba.h"

#include "documents/CodigoBarras.h"
#include "documents/ImpresionSolicitud.h"
#include "documents/ModWord.h"
#include "form/DatosCodBarras.h"
#include "plataforma/formularios/EntradaCaja.h"

#include <QAction>
#include <QDir>
#include <QScopeGuard>

#include <ZXing/ReadBarcode.h>

using namespace plataforma;
using namespace solicitud_prueba;

namespace {

// Tests printing the application form through a simulated word processor, set to either routine
// ("W97" or "WXP") through the version text it reports. Each test registers a user, opens and
// fills a form, adds positions, courses or documents, enables the menu and triggers item 1000
// under a GuionMensajes script that must see each message box in order. The printed document is
// then read back with Lectura for tables, cells, fields and text. Its barcode images are decoded
// with ZXing and compared with strings built from hojasDeLista and textoHoja. ModWord::objWord and
// ModWord::strNumPlazasPorPag are static, so init and cleanup reset the processor, and a
// successful print needs a Timer1_Timer tick to release it.
const QString Doc = QStringLiteral("12345678Z_10101A1.doc");
const QString Prefijo = QStringLiteral("12345678Z10101A115/12/202614:05:09");
const QString Imprimiendo = QStringLiteral(
    "IMPORTANTE: Espere unos momentos, se está imprimiendo la solicitud. Cuando estén todas las hojas impresas, "
    "pulse el botón Aceptar.");

// Decodes one barcode bitmap. The image is first converted to 8-bit greyscale so that ZXing can
// view it as Lum, one byte per pixel. Decoding is limited to PDF417, and a failed read returns a
// placeholder text so that comparisons report a readable mismatch.
QString descifra(const QByteArray& bmp)
{
    const QImage imagen = QImage::fromData(bmp).convertToFormat(QImage::Format_Grayscale8);
    // bytesPerLine is passed as the row stride because QImage rows can be padded past width bytes.
    const ZXing::ImageView vista(imagen.constBits(), imagen.width(), imagen.height(), ZXing::ImageFormat::Lum,
                                 int(imagen.bytesPerLine()));
    const ZXing::Result r = ZXing::ReadBarcode(vista, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::PDF417));
    if (!r.isValid())
        return QStringLiteral("<sin leer>");
    // Latin-1 maps each decoded byte to exactly one character, so the result has as many
    // characters as the barcode has bytes.
    return QString::fromLatin1(reinterpret_cast<const char*>(r.bytes().data()), qsizetype(r.bytes().size()));
}

// Los códigos de barras del documento, en el orden en que se insertaron.
QStringList codigos(const QString& docx)
{
    // The bitmaps are read back from the document package itself, not from the program's folder,
    // so this checks what was actually embedded.
    const auto paquete = procesador::Paquete::lee(docx);
    QStringList textos;
    // Numbering starts at 1 and stops at the first index that is missing from the package, so
    // images after a gap would not be read.
    for (int i = 1; paquete.contiene(QStringLiteral("word/media/imagen%1.bmp").arg(i)); ++i)
        textos << descifra(paquete.parte(QStringLiteral("word/media/imagen%1.bmp").arg(i)));
    return textos;
}

// Lists only the .bmp files at the top level of the applications folder. Every test expects this
// list to be empty after printing, whether printing succeeded, failed or was refused.
QStringList mapasDeBits(const ProgramaPrueba& programa)
{
    return QDir(programa.solicitudes()).entryList({QStringLiteral("*.bmp")}, QDir::Files);
}

// Todas las cajas de datos a la vista (contestando que sí a todo) y llenas
// hasta su límite con el texto dado, repetido.
void llenaCajas(frmSolicitudes& f, const QString& texto)
{
    auto& d = f.datos;
    // These answers make the conditional boxes visible, so that they are also filled and encoded.
    d.optPetConyugeSi->setChecked(true);
    d.optDiscSi->setChecked(true);
    d.optOtras->setChecked(true);
    d.cboSituaciones->SetText(QStringLiteral("Otra"));
    d.optSSOtros->setChecked(true);
    d.txtDNIConyuge->setText(QStringLiteral("00000023T"));
    for (QLineEdit* caja : f.findChildren<QLineEdit*>()) {
        // Boxes with no Tag, the ID box and boxes limited to 10 characters or fewer keep their
        // valid data from rellenaDatos.
        if (caja->property("Tag").toString().isEmpty() || caja == d.txtDNI || LongitudMaxima(*caja) <= 10)
            continue;
        QString t = texto;
        // Repeats the text until it reaches the limit, then cuts it to exact length. For example,
        // the 6-letter "ÁÉÍÓÚÑ" in a 40-character box takes 7 copies (42 characters) and is cut to
        // 40.
        while (t.size() < LongitudMaxima(*caja))
            t += texto;
        caja->setText(t.left(LongitudMaxima(*caja)));
    }
}

// Un formulario nuevo con los datos obligatorios, que imprime con la rutina
// dada ("W97" o "WXP") y tantas plazas por hoja como se diga.
frmSolicitudes* abreParaImprimir(ProgramaPrueba& programa, const QString& rutina, const QString& porHoja)
{
    // The reported version chooses the routine: "8.0" gives the W97 path and anything else here
    // gives WXP.
    programa.procesador->textoVersion = rutina == QLatin1String("W97") ? QStringLiteral("8.0") : QStringLiteral("9.0");
    registraUsuario(programa, QStringLiteral("12345678Z"));
    frmSolicitudes* f = programa.abre();
    // strNumPlazasPorPag is static, so this setting stays in force for later tests in the same run
    // until it is set again.
    ModWord::strNumPlazasPorPag = porHoja;
    rellenaDatos(*f);
    return f;
}

// This prefix is shared by every refusal message that still saves the application; the specific
// reason follows the blank line.
const QString NoSeImprime = QStringLiteral("La solicitud se ha guardado, pero no se puede imprimir.\n\n");

} // namespace

// QTest runs each private slot as a test. Slots with a _data partner run once per row, with init
// before and cleanup after each run.
class TestImpresionSolicitud : public QObject {
    Q_OBJECT

private slots:
    // Every test starts with no processor object, which the later checks on ModWord::objWord rely
    // on.
    void init() { ModWord::objWord.reset(); }
    void cleanup()
    {
        // Closes the forms opened through programa.abre so that none of them outlive the test.
        ProgramaPrueba::cierraFormularios();
        ModWord::objWord.reset();
    }

    void hojas_data()
    {
        QTest::addColumn<QString>("rutina");
        QTest::addColumn<QString>("porHoja");
        QTest::addColumn<int>("vacantes");
        QTest::addColumn<int>("resultas");
        QTest::addColumn<int>("cursos");
        QTest::addColumn<int>("documentos");
        QTest::addColumn<bool>("borrador");
        // Rows vary the routine, positions per sheet, the number of vacancies and resultas, and
        // the course and document lists that add sheets before them. The last two rows take the
        // draft path.
        QTest::newRow("W97 35: 40 y 35") << "W97" << "35" << 40 << 35 << 0 << 0 << false;
        QTest::newRow("W97 35: 35 y 1") << "W97" << "35" << 35 << 1 << 2 << 3 << false;
        QTest::newRow("WXP 40: 75 y 34") << "WXP" << "40" << 75 << 34 << 0 << 0 << false;
        QTest::newRow("W97 40: 0 y 70 tras hojas de cursos y documentos") << "W97" << "40" << 0 << 70 << 36 << 36 << false;
        QTest::newRow("WXP 40: 36 y 0 tras hojas de cursos y documentos") << "WXP" << "40" << 36 << 0 << 71 << 70 << false;
        // A per-sheet value that is not a number must still print; N below comes from the same
        // ModWord::PlazasPorHoja parsing.
        QTest::newRow("WXP por hoja no válido: 36") << "WXP" << "x" << 36 << 0 << 0 << 0 << false;
        QTest::newRow("W97 borrador") << "W97" << "35" << 40 << 35 << 0 << 0 << true;
        QTest::newRow("WXP borrador") << "WXP" << "40" << 75 << 34 << 36 << 0 << true;
    }

    void hojas()
    {
        QFETCH(QString, rutina);
        QFETCH(QString, porHoja);
        QFETCH(int, vacantes);
        QFETCH(int, resultas);
        QFETCH(int, cursos);
        QFETCH(int, documentos);
        QFETCH(bool, borrador);
        ProgramaPrueba programa;
        RelojFijo reloj(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
        frmSolicitudes* f = abreParaImprimir(programa, rutina, porHoja);
        // Leaving the birth date empty triggers the missing-data prompt, and answering yes prints
        // a draft.
        if (borrador)
            f->datos.txtFecNacimiento->clear();
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, vacantes, 10000);
        anadePlazas(ModCargaFicheros::rsResultasSolicitadas, resultas, 20000);
        anadeCursos(cursos);
        anadeDocumentos(documentos);
        habilitaMenu(*f);
        {
            GuionMensajes guion;
            if (borrador) {
                guion.espera(QStringLiteral("El campo Fecha de nacimiento es obligatorio"));
                guion.espera(QStringLiteral("Faltan datos por rellenar. ¿Desea imprimir una copia borrador de la "
                                            "solicitud?"),
                             Respuesta::Si);
            }
            guion.espera(Imprimiendo, Respuesta::Aceptar, Icono::Informacion, QStringLiteral("Impresión"));
            // The script object is scoped, so its end is checked right after this trigger, before
            // any reading starts.
            f->mnuP(1000)->trigger();
        }
        QTemporaryDir dir;
        const QString impreso = ultimoImpreso(programa, dir.path());
        QCOMPARE(programa.procesador->impresos().size(), 1);
        Lectura doc(impreso);

        // Hojas esperadas: las de cursos y documentos empujan el número.
        const int N = ModWord::PlazasPorHoja(porHoja);
        // Sheet numbering starts at 2 and moves forward one sheet for every full 35 courses or
        // documents beyond the first 35. For example, 71 courses and 70 documents give 2 + 70/35 +
        // 69/35 = 2 + 2 + 1 = 5. With 0 of either, (0 - 1)/35 truncates to 0.
        int hoja = 2 + qMax(0, (cursos - 1) / 35) + qMax(0, (documentos - 1) / 35);
        const QList<Hoja> hojasV = hojasDeLista(vacantes, N, hoja);
        const QList<Hoja> hojasR = hojasDeLista(resultas, N, hoja);

        // Los códigos: primera hoja y una por hoja de plazas; el borrador, ninguno.
        QStringList esperados{ModWord::NormalizaTextoCodigo(Prefijo + QStringLiteral("P001")
                                                            + DatosCodBarras(*f).GeneraDatosCodBarras() + u'F')};
        for (const Hoja& h : hojasV)
            esperados << textoHoja(Prefijo, QStringLiteral("V"), h, 10000);
        for (const Hoja& h : hojasR)
            esperados << textoHoja(Prefijo, QStringLiteral("R"), h, 20000);
        if (borrador) {
            QCOMPARE(doc.imagenes(), 0);
            QVERIFY(doc.texto().contains(QStringLiteral("BORRADOR")));
        } else {
            // The decoded codes must match in count and order, and the image count must equal the
            // code count, so no stray image is allowed.
            QCOMPARE(codigos(impreso), esperados);
            QCOMPARE(doc.imagenes(), esperados.size());
            QVERIFY(!doc.texto().contains(QStringLiteral("BORRADOR")));
        }
        QVERIFY(mapasDeBits(programa).isEmpty());

        // Cada hoja de plazas en su tabla: la de la plantilla con dos filas de
        // títulos; las de continuación con una (vacantes) o dos (resultas).
        const int tablasCursos = qMax(1, (cursos + 34) / 35);
        const int tablasDocs = qMax(1, (documentos + 34) / 35);
        const int tablasV = qMax(1, int(hojasV.size()));
        const int tablasR = qMax(1, int(hojasR.size()));
        // Two leading tables, then courses, documents and vacancies, one box table, then resultas.
        QCOMPARE(doc.tablas(), 2 + tablasCursos + tablasDocs + tablasV + 1 + tablasR);
        // Table indexes start at 1, so the first vacancy table follows the two leading tables, the
        // course tables and the document tables.
        int t = 2 + tablasCursos + tablasDocs + 1;
        for (int i = 0; i < tablasV; ++i, ++t) {
            // The template vacancy table carries two title rows and each continuation carries one.
            // With no vacancies, only the template's titles remain.
            const int titulos = i == 0 ? 2 : 1;
            QCOMPARE(doc.filas(t), titulos + (hojasV.isEmpty() ? 0 : hojasV[i].cuantas));
            if (i > 0) {
                QCOMPARE(doc.celda(t, 1, 1), QStringLiteral("Orden\rpreferencia"));
                // Continuation headings differ between routines; "\r" separates paragraphs inside
                // a cell.
                QCOMPARE(doc.celda(t, 1, 3), rutina == QLatin1String("W97") ? QStringLiteral("Denominación")
                                                                            : QStringLiteral("Institución Sanitaria"));
                QCOMPARE(doc.celda(t, 1, 6), rutina == QLatin1String("W97") ? QStringLiteral("Área")
                                                                            : QStringLiteral("Demarcación"));
            }
            if (!hojasV.isEmpty()) {
                // The first data row of each sheet must start at that sheet's first order number,
                // with its code offset by 10000 and its generated centre name.
                QCOMPARE(doc.celda(t, titulos + 1, 1), QString::number(hojasV[i].desde));
                QCOMPARE(doc.celda(t, titulos + 1, 2), QString::number(10000 + hojasV[i].desde));
                QCOMPARE(doc.celda(t, titulos + 1, 3), QStringLiteral("Centro de Salud %1").arg(hojasV[i].desde));
                QCOMPARE(doc.celda(t, titulos + 1, 6), QStringLiteral("Norte"));
            }
        }
        // Skips the box table that sits between the vacancy and resultas tables, the "+ 1" counted
        // above.
        ++t; // el recuadro de las resultas
        for (int i = 0; i < tablasR; ++i, ++t) {
            // Resultas tables, continuations included, always have two title rows, so data starts
            // at row 3.
            QCOMPARE(doc.filas(t), 2 + (hojasR.isEmpty() ? 0 : hojasR[i].cuantas));
            if (i > 0) {
                QCOMPARE(doc.celda(t, 1, 1), QStringLiteral("Orden"));
                QCOMPARE(doc.celda(t, 1, 2), QStringLiteral("Código\r (5 Dígitos)"));
                QCOMPARE(doc.celda(t, 1, 3), QStringLiteral("PUESTO DE TRABAJO"));
                QCOMPARE(doc.celda(t, 2, 4), QStringLiteral("CONSEJERÍA"));
                QCOMPARE(doc.celda(t, 2, 5), QStringLiteral("Localidad y Provincia"));
                // Denominación, Consejería y Localidad, centradas en las dos rutinas.
                for (int columna : {1, 3, 4, 5}) {
                    // Alignment is read through the application's selection, so the cell is
                    // selected first. Row 3 is the first data row, and a continuation (i > 0)
                    // exists only when there are at least two resultas sheets.
                    doc.doc.Tables(t).Cell(3, columna).Select();
                    QCOMPARE(doc.app->Selection().ParagraphFormat().Alignment(),
                             columna == 1 ? procesador::Alineacion::Izquierda : procesador::Alineacion::Centro);
                }
            }
            if (!hojasR.isEmpty())
                QCOMPARE(doc.celda(t, 3, 1), QString::number(hojasR[i].desde));
        }

        // Documentos: numerados de seguido, 35 por hoja.
        int numero = 0;
        for (int d = 0; d < tablasDocs; ++d) {
            // Document tables come right after the two leading tables and the course tables.
            const int tabla = 2 + tablasCursos + 1 + d;
            const int titulos = d == 0 ? 2 : 1;
            // Each sheet holds up to 35 documents. For example, 36 documents give 35 rows on sheet
            // one and 1 on sheet two, plus their title rows.
            QCOMPARE(doc.filas(tabla), titulos + qMin(35, documentos - 35 * d));
            if (d > 0)
                QCOMPARE(doc.celda(tabla, 1, 1), QStringLiteral("NºDocumento"));
            for (int fila = titulos + 1; fila <= doc.filas(tabla); ++fila) {
                // The counter runs across sheets, so numbering continues on continuation tables
                // rather than restarting.
                ++numero;
                QCOMPARE(doc.celda(tabla, fila, 1), QString::number(numero));
                QCOMPARE(doc.celda(tabla, fila, 2), QStringLiteral("documento %1").arg(numero));
            }
        }
        // Confirms that every document was printed exactly once and none was dropped.
        QCOMPARE(numero, documentos);

        // En papel no queda ninguna marca; el documento guardado las conserva
        // y no lleva nada de lo impreso.
        Lectura guardado(programa.solicitudes() + Doc);
        for (const char* marca : {"-&C&-", "-&D&-", "-&V&-", "-&R&-"}) {
            QVERIFY(!doc.texto().contains(QLatin1String(marca)));
            // The saved W97 document keeps exactly one of each marker; the saved WXP document
            // keeps none.
            QCOMPARE(guardado.texto().count(QLatin1String(marca)), rutina == QLatin1String("W97") ? 1 : 0);
        }
        QCOMPARE(guardado.imagenes(), 0);
        // The saved document's last table holds only its two title rows.
        QCOMPARE(guardado.filas(guardado.tablas()), 2);

        // El procesador queda abierto con el documento hasta el tic de Timer1.
        QVERIFY(ModWord::objWord);
        // After a successful print, the processor object and the timer stay alive and both menu
        // items stay disabled.
        QVERIFY(f->Timer1().isActive());
        QVERIFY(!f->mnuP(1000)->isEnabled());
        QVERIFY(!f->mnuP(2000)->isEnabled());
        // Calling the timer slot directly stands in for one tick, with no wait for its real
        // interval.
        f->Timer1_Timer();
        QVERIFY(!ModWord::objWord);
        QVERIFY(!f->Timer1().isActive());
        QVERIFY(f->mnuP(1000)->isEnabled());
        QVERIFY(f->mnuP(2000)->isEnabled());
    }

    // Lo que el usuario escribe llega al código con los cambios de siempre;
    // lo que el control no puede cifrar se queda fuera.
    void textosRarosEnElCodigo()
    {
        ProgramaPrueba programa;
        registraUsuario(programa, QStringLiteral("12345678Z"));
        RelojFijo reloj(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        // The name mixes an ampersand, quotes, an inverted question mark, the number sign, the
        // euro sign and a letter outside Latin-1. The line below fills the second surname with ñ
        // up to its box limit.
        f->datos.txtNombre->setText(QStringLiteral("Peña & Cía. ¿\"Nº\"? € Ŵ"));
        const int largo = LongitudMaxima(*f->datos.txtApellido2);
        f->datos.txtApellido2->setText(QString(largo, u'ñ'));
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 1, 10000, QStringLiteral("<Hospital> & \"Cía\" |"));
        habilitaMenu(*f);
        GuionMensajes guion;
        guion.espera(Imprimiendo);
        f->mnuP(1000)->trigger();
        QTemporaryDir dir;
        const QString impreso = ultimoImpreso(programa, dir.path());
        const QStringList leidos = codigos(impreso);
        // One first-sheet code and one code for the single vacancy sheet.
        QCOMPARE(leidos.size(), 2);
        QVERIFY2(leidos[0].contains(QStringLiteral("|Pe&na   C&ia.  'N.'   ?|")), qPrintable(leidos[0]));
        // Each ñ becomes two characters, so a full box doubles its length inside the code while
        // staying within its pipe delimiters.
        QVERIFY(leidos[0].contains(u'|' + QStringLiteral("&n").repeated(largo) + u'|'));
        // The vacancy code carries no part of the odd hospital name, so those characters cannot
        // reach it.
        QCOMPARE(leidos[1], Prefijo + QStringLiteral("V003000110001F"));
        Lectura doc(impreso);
        // The document field keeps the typed text exactly, unlike the barcode.
        QCOMPARE(doc.campo(QStringLiteral("NOMBRE")), f->datos.txtNombre->text());
        // The vacancy table is third from last, followed by the box table and the resultas table.
        const int vacantes = doc.tablas() - 2;
        // The cell shows the given name with the position number after it, with its markup-like
        // characters written literally.
        QCOMPARE(doc.celda(vacantes, 3, 3), QStringLiteral("<Hospital> & \"Cía\" | 1"));
    }

    // La fecha y la hora se toman una vez: aunque el reloj avance, la
    // cabecera y todos los códigos llevan las mismas.
    void fechaYHoraUnaVezPorImpresion()
    {
        ProgramaPrueba programa;
        registraUsuario(programa, QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 40, 10000);
        anadePlazas(ModCargaFicheros::rsResultasSolicitadas, 3, 20000);
        habilitaMenu(*f);
        int llamadas = 0;
        // Each read of the clock returns one second later than the previous read, starting two
        // seconds before midnight. A third read would therefore fall in the next year, and any
        // code built from it would fail the prefix check.
        instalaReloj([&llamadas] {
            return QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58)).addSecs(llamadas++);
        });
        // The guard restores the default clock even when a failed QVERIFY returns early from this
        // function.
        const auto repone = qScopeGuard([] { instalaReloj({}); });
        GuionMensajes guion;
        guion.espera(Imprimiendo);
        f->mnuP(1000)->trigger();
        // Proves the clock really was read more than once, so matching stamps mean the first value
        // was reused.
        QVERIFY(llamadas > 1);
        QTemporaryDir dir;
        const QString impreso = ultimoImpreso(programa, dir.path());
        QVERIFY(Lectura(impreso).texto().contains(QStringLiteral("Fecha de impresión: 31/12/2026 23:59:58")));
        const QStringList leidos = codigos(impreso);
        // The first-sheet code plus three codes for the sheets of positions.
        QCOMPARE(leidos.size(), 4);
        for (const QString& codigo : leidos)
            QVERIFY2(codigo.startsWith(QStringLiteral("12345678Z10101A131/12/202623:59:58")), qPrintable(codigo));
    }

    // Datos que no caben en el código de la primera hoja ni ensanchándolo:
    // no se imprime nada, se dice qué campos acortar (los más largos en el
    // código, hasta que el resto cabe) y lo guardado se queda. Un texto más
    // largo que su caja solo lo trae una solicitud guardada.
    void primeraHojaQueNoCabe_data()
    {
        QTest::addColumn<QString>("rutina");
        QTest::addColumn<QString>("cajas");
        QTest::addColumn<QString>("domicilio");
        QTest::addColumn<QString>("campos");
        QString largo;
        // Each copy is 32 characters, so 38 copies give 1216 characters, at least 1200.
        while (largo.size() < 1200)
            largo += QStringLiteral("Avenida de la Constitución nº 5 ");
        const QString masLargos = QStringLiteral(
            "Primer apellido (Datos personales), Domicilio, Situación administrativa, Servicio de Salud, "
            "Institución (Puesto de trabajo actual)");
        // Filling every box with accented capitals overflows the first code in several fields at
        // once. The message names the five longest in the code, in order, until the rest fits.
        QTest::newRow("W97, todo en mayúsculas con tilde") << "W97" << "ÁÉÍÓÚÑ" << "" << masLargos;
        QTest::newRow("WXP, un domicilio muy pasado de su límite") << "WXP" << "" << largo << "Domicilio";
    }

    void primeraHojaQueNoCabe()
    {
        QFETCH(QString, rutina);
        QFETCH(QString, cajas);
        QFETCH(QString, domicilio);
        QFETCH(QString, campos);
        ProgramaPrueba programa;
        programa.procesador->textoVersion = rutina == QLatin1String("W97") ? QStringLiteral("8.0") : QStringLiteral("9.0");
        registraUsuario(programa, QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        if (!cajas.isEmpty())
            llenaCajas(*f, cajas);
        if (!domicilio.isEmpty()) {
            // Como lo deja la carga de una solicitud guardada: entero.
            f->datos.txtDomicilio->setText(domicilio);
            // Confirms the box accepted the whole text beyond its normal limit, as a saved
            // application loaded back would leave it.
            QCOMPARE(f->datos.txtDomicilio->text(), domicilio);
        }
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 3, 10000);
        habilitaMenu(*f);
        {
            GuionMensajes guion;
            // The full refusal text is the shared prefix, the reason, the list of fields and a
            // final period, shown with the exclamation icon.
            guion.espera(NoSeImprime + QStringLiteral("Los datos de la primera hoja no caben en su código de barras. "
                                                      "Acorte el texto de: ")
                             + campos + u'.',
                         Respuesta::Aceptar, Icono::Exclamacion, QStringLiteral("Impresión"));
            f->mnuP(1000)->trigger();
        }
        // Refusal leaves no print, no processor, no running timer and no bitmap, with both menu
        // items enabled.
        QVERIFY(programa.procesador->impresos().isEmpty());
        QVERIFY(!ModWord::objWord);
        QVERIFY(!f->Timer1().isActive());
        QVERIFY(f->mnuP(1000)->isEnabled());
        QVERIFY(f->mnuP(2000)->isEnabled());
        QVERIFY(mapasDeBits(programa).isEmpty());
        // The saved document and the .xml file still exist, and the saved domicile matches the
        // box.
        QCOMPARE(Lectura(programa.solicitudes() + Doc).campo(QStringLiteral("DOMICILIO")), f->datos.txtDomicilio->text());
        QVERIFY(QFile::exists(programa.solicitudes() + QStringLiteral("12345678Z_10101A1.xml")));

        // El borrador no lleva códigos: se imprime igual.
        f->datos.txtFecNacimiento->clear();
        {
            GuionMensajes guion;
            guion.espera(QStringLiteral("El campo Fecha de nacimiento es obligatorio"));
            guion.espera(QStringLiteral("Faltan datos por rellenar. ¿Desea imprimir una copia borrador de la solicitud?"),
                         Respuesta::Si);
            guion.espera(Imprimiendo);
            f->mnuP(1000)->trigger();
        }
        QCOMPARE(programa.procesador->impresos().size(), 1);
        // Releases the processor left open by the draft print.
        f->Timer1_Timer();
    }

    // Tantas plazas por hoja como caben en el código de una hoja (ensanchado)
    // se imprimen y se leen; una más, y no se imprime nada: el aviso dice
    // que la configuración pone demasiadas.
    void plazasPorHojaDelCodigo_data()
    {
        QTest::addColumn<QString>("rutina");
        QTest::addColumn<int>("porHoja");
        QTest::addColumn<int>("vacantes");
        QTest::addColumn<int>("resultas");
        QTest::addColumn<QString>("aviso");
        // Each row pairs a per-sheet count with a position list. An empty warning means printing
        // must succeed and every code must decode; otherwise the warning names the sheet and the
        // configured count.
        QTest::newRow("W97, 66 por hoja") << "W97" << 66 << 132 << 68 << "";
        QTest::newRow("WXP, 67 por hoja") << "WXP" << 67 << 10 << 67
                                          << "Las 67 plazas de la hoja 4 no caben en su código de barras: la "
                                             "configuración del programa pone 67 plazas por hoja (numPlazasPorPag, "
                                             "en conf.xml), más de las que caben en él.";
        QTest::newRow("W97, 200 por hoja") << "W97" << 200 << 200 << 0
                                           << "Las 200 plazas de la hoja 3 no caben en su código de barras: la "
                                              "configuración del programa pone 200 plazas por hoja (numPlazasPorPag, "
                                              "en conf.xml), más de las que caben en él.";
    }

    void plazasPorHojaDelCodigo()
    {
        QFETCH(QString, rutina);
        QFETCH(int, porHoja);
        QFETCH(int, vacantes);
        QFETCH(int, resultas);
        QFETCH(QString, aviso);
        ProgramaPrueba programa;
        RelojFijo reloj(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
        frmSolicitudes* f = abreParaImprimir(programa, rutina, QString::number(porHoja));
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, vacantes, 10000);
        anadePlazas(ModCargaFicheros::rsResultasSolicitadas, resultas, 20000);
        habilitaMenu(*f);
        {
            GuionMensajes guion;
            // Either the normal printing notice or the refusal built from the shared prefix and
            // this row's warning.
            guion.espera(aviso.isEmpty() ? Imprimiendo : NoSeImprime + aviso);
            f->mnuP(1000)->trigger();
        }
        // No bitmap may remain in either outcome.
        QVERIFY(mapasDeBits(programa).isEmpty());
        if (!aviso.isEmpty()) {
            QVERIFY(programa.procesador->impresos().isEmpty());
            QVERIFY(!ModWord::objWord);
            QVERIFY(!f->Timer1().isActive());
            // On refusal the application is still saved, and the test returns before reading any
            // codes.
            QVERIFY(QFile::exists(programa.solicitudes() + Doc));
            return;
        }
        QTemporaryDir dir;
        QStringList esperados{ModWord::NormalizaTextoCodigo(Prefijo + QStringLiteral("P001")
                                                            + DatosCodBarras(*f).GeneraDatosCodBarras() + u'F')};
        // With no courses or documents, the position sheets start at 2, and the same counter runs
        // on into the resultas.
        int hoja = 2;
        for (const Hoja& h : hojasDeLista(vacantes, porHoja, hoja))
            esperados << textoHoja(Prefijo, QStringLiteral("V"), h, 10000);
        for (const Hoja& h : hojasDeLista(resultas, porHoja, hoja))
            esperados << textoHoja(Prefijo, QStringLiteral("R"), h, 20000);
        QCOMPARE(codigos(ultimoImpreso(programa, dir.path())), esperados);
        f->Timer1_Timer();
    }

    // Si imprimir falla, se dice con las palabras del error, el documento
    // se cierra y todo queda como antes de imprimir; lo guardado, guardado.
    void falloAlImprimir_data()
    {
        QTest::addColumn<QString>("rutina");
        QTest::addColumn<bool>("rechazado");
        QTest::addColumn<QString>("mensaje");
        const QString sinImpresora = QStringLiteral("No hay ninguna impresora predeterminada.");
        const QString rechazo = QStringLiteral("La impresora no ha aceptado el documento.");
        QTest::newRow("W97, sin impresora") << "W97" << false << sinImpresora;
        QTest::newRow("WXP, sin impresora") << "WXP" << false << sinImpresora;
        // La impresora está, pero rechaza el trabajo ya convertido.
        QTest::newRow("W97, trabajo rechazado") << "W97" << true << rechazo;
        QTest::newRow("WXP, trabajo rechazado") << "WXP" << true << rechazo;
    }

    void falloAlImprimir()
    {
        QFETCH(QString, rutina);
        QFETCH(bool, rechazado);
        QFETCH(QString, mensaje);
        ProgramaPrueba programa;
        programa.procesador->textoVersion = rutina == QLatin1String("W97") ? QStringLiteral("8.0") : QStringLiteral("9.0");
        // Both flags follow the row. When false, there is no printer; when true, a printer exists
        // but the job is rejected after conversion.
        programa.procesador->hayImpresora = rechazado;
        programa.procesador->fallaImpresion = rechazado;
        registraUsuario(programa, QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        anadePlazas(ModCargaFicheros::rsResultasSolicitadas, 3, 20000);
        habilitaMenu(*f);
        GuionMensajes guion;
        // The error is shown in its own words, with no icon, under the application title.
        guion.espera(mensaje, Respuesta::Aceptar, Icono::Ninguno, TituloAplicacion);
        f->mnuP(1000)->trigger();
        // A failure must leave the same state as before printing: no processor, an idle timer,
        // enabled menus, no print and no bitmaps.
        QVERIFY(!ModWord::objWord);
        QVERIFY(!f->Timer1().isActive());
        QVERIFY(f->mnuP(1000)->isEnabled());
        QVERIFY(f->mnuP(2000)->isEnabled());
        QVERIFY(programa.procesador->impresos().isEmpty());
        QVERIFY(mapasDeBits(programa).isEmpty());
        // The saved document and the .xml file survive the failure with the form's data intact.
        QCOMPARE(Lectura(programa.solicitudes() + Doc).campo(QStringLiteral("NOMBRE")), QStringLiteral("María José"));
        QVERIFY(QFile::exists(programa.solicitudes() + QStringLiteral("12345678Z_10101A1.xml")));
    }
};

// Creates the application object and runs every test slot. The moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestImpresionSolicitud)
#include "tst_impresion_solicitud.moc"
