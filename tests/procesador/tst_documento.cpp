/*
 * Exercises Documento and its collections against a simulated processor service. init installs a
 * fresh ServicioProcesadorSimulado and starts one Aplicacion, and cleanup drops them in the
 * reverse order. Most tests build a small docx from a body fragment with the DocxPrueba helpers
 * and open it through abre. They then drive it through Selection, Find, Tables, FormFields and
 * Bookmarks, save it and inspect the stored word/document.xml through Paquete. Other tests build
 * hostile packages (inflated parts, false sizes in the zip headers, deep nesting) or cap the file
 * size. They check that failures throw the expected number and leave no document open or file half
 * written.
 */
#include "NumeroDeError.h"
#include "DocxPrueba.h"
#include "LimiteTamano.h"

#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/procesador/Aplicacion.h"
#include "plataforma/procesador/Paquete.h"
#include "plataforma/procesador/ServicioProcesador.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QXmlStreamReader>
#include <functional>
#include <pugixml.hpp>

using namespace plataforma;
using namespace plataforma::procesador;
using namespace docx_prueba;

namespace {

// Cambia el tamaño sin comprimir que el zip declara de una parte, en su
// cabecera local y en el directorio central, como lo dejaría un fichero
// hecho para engañar.
bool declaraTamano(const QString& fichero, const QByteArray& parte, quint32 tamano)
{
    // Opened read-write so the patched bytes replace the archive in place. The size never changes,
    // so writing from offset 0 covers the whole file.
    QFile f(fichero);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray zip = f.readAll();
    int cambios = 0;
    // Visits every occurrence of a signature. The same four bytes can also appear inside
    // compressed data, so the name stored in the header is compared before anything is patched.
    const auto cambia = [&](const QByteArray& firma, int posTamano, int posNombre, int inicioNombre) {
        for (qsizetype i = zip.indexOf(firma); i >= 0; i = zip.indexOf(firma, i + 1)) {
            auto* d = reinterpret_cast<uchar*>(zip.data() + i);
            const int largo = qFromLittleEndian<quint16>(d + posNombre);
            if (zip.mid(i + inicioNombre, largo) != parte)
                continue;
            // Overwrites the 32-bit uncompressed-size field, little-endian as the zip format
            // stores it.
            qToLittleEndian<quint32>(tamano, d + posTamano);
            ++cambios;
        }
    };
    // Local file header: uncompressed size at byte 22, name length at 26, name from 30.
    cambia(QByteArray("PK\x03\x04"), 22, 26, 30);
    // Central directory entry: uncompressed size at 24, name length at 28, name from 46.
    cambia(QByteArray("PK\x01\x02"), 24, 28, 46);
    f.seek(0);
    // Succeeds only when exactly one local header and one central entry were patched. A part whose
    // name matched twice, or not at all, makes it return false.
    return cambios == 2 && f.write(zip) == zip.size();
}

} // namespace

class TestDocumento : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<ServicioProcesadorSimulado> m_servicio;
    // Shared by the helpers within one test. It is reset in cleanup before the service is
    // uninstalled.
    std::shared_ptr<Aplicacion> m_app;

    QString ruta(const QString& nombre) const { return m_dir.filePath(nombre); }

    Documento abre(const QString& cuerpo)
    {
        // Every call rewrites the same plantilla.dot, so each document opened through abre starts
        // from the latest body.
        const QString plantilla = ruta(QStringLiteral("plantilla.dot"));
        creaDocx(plantilla, cuerpo);
        return m_app->Documents().Add(plantilla);
    }

    QByteArray xmlGuardado(const QString& fichero)
    {
        return Paquete::lee(fichero).parte(QStringLiteral("word/document.xml"));
    }

    // El texto de cada celda de una tabla, por filas.
    static QList<QStringList> celdas(Documento& doc, int indice)
    {
        // The row count comes from Rows().Count(), but the cells of each row are found by
        // selecting columns until Select throws. A row with merged cells therefore yields fewer
        // strings, for example four for a five-column header whose cells 3 and 4 were merged.
        QList<QStringList> filas;
        Tabla t = doc.Tables(indice);
        for (int i = 1; i <= t.Rows().Count(); ++i) {
            QStringList fila;
            for (int j = 1;; ++j) {
                if (NumeroDeError([&] { t.Cell(i, j).Select(); }) != 0)
                    break;
                fila << doc.Selection().Text();
            }
            filas << fila;
        }
        return filas;
    }

private slots:
    void init()
    {
        m_servicio = std::make_shared<ServicioProcesadorSimulado>();
        instalaServicioProcesador(m_servicio);
        m_app = Aplicacion::Nueva();
    }

    void cleanup()
    {
        // The application is released before the service it was created against is removed.
        m_app.reset();
        instalaServicioProcesador({});
    }

    void marcadorSeleccionadoSeSustituyeAlEscribir()
    {
        Documento doc = abre(QStringLiteral(
            "<w:p><w:r><w:t xml:space=\"preserve\">DNI: </w:t></w:r><w:bookmarkStart w:id=\"0\" w:name=\"DNICAB\"/>"
            "<w:r><w:rPr><w:b/></w:rPr><w:t>XXXXXXXXX</w:t></w:r><w:bookmarkEnd w:id=\"0\"/>"
            "<w:r><w:t xml:space=\"preserve\"> fin</w:t></w:r></w:p>"
            "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"BORRADOR\"/><w:bookmarkEnd w:id=\"1\"/></w:p>"));
        // Selecting a bookmark that has content selects exactly that content. Typing replaces it,
        // and the bookmark still exists afterwards, because it is selected again below.
        doc.Bookmarks(QStringLiteral("DNICAB")).Select();
        QCOMPARE(m_app->Selection().Text(), QStringLiteral("XXXXXXXXX"));
        m_app->Selection().TypeText(QStringLiteral("12345678Z"));
        // Bookmark names are looked up without regard to case, so the BORRADOR bookmark is found
        // as borrador. It is empty, so typing inserts text at its position.
        m_app->ActiveDocument().Bookmarks(QStringLiteral("borrador")).Select();
        m_app->Selection().TypeText(QStringLiteral("BORRADOR"));
        // Content().Text() separates paragraphs with \r.
        QCOMPARE(doc.Content().Text(), QStringLiteral("DNI: 12345678Z fin\rBORRADOR"));
        // Lo escrito toma el formato de lo que sustituye.
        doc.Bookmarks(QStringLiteral("DNICAB")).Select();
        QVERIFY(m_app->Selection().Font().Bold());
    }

    void camposLeidosTrasGuardarYReabrir_data()
    {
        QTest::addColumn<QString>("valor");
        // The rows cover XML special characters, leading and trailing spaces, CR LF with a tab,
        // and a null QString. Each must come back unchanged after saving and reopening.
        QTest::newRow("sencillo") << QStringLiteral("García Núñez");
        QTest::newRow("caracteres de XML") << QStringLiteral("a < b & \"c\" > 'd'");
        QTest::newRow("espacios en los extremos") << QStringLiteral("  C/ Mayor, 5  ");
        QTest::newRow("varias líneas") << QStringLiteral("primera\r\nsegunda\tcon tabulador");
        QTest::newRow("vacío") << QString();
    }

    void camposLeidosTrasGuardarYReabrir()
    {
        QFETCH(QString, valor);
        // NOMBRE starts with five spaces as its result. ACTIVO starts unchecked and OTRAS checked,
        // and the test flips both.
        Documento doc = abre(QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">Nombre: </w:t></w:r>%1"
                                            "<w:r><w:t xml:space=\"preserve\"> Activo: </w:t></w:r>%2%3</w:p>")
                                 .arg(campoTexto(QStringLiteral("NOMBRE"), QStringLiteral("     ")),
                                      casilla(QStringLiteral("ACTIVO"), false),
                                      casilla(QStringLiteral("OTRAS"), true)));
        doc.FormFields(QStringLiteral("NOMBRE")).setResult(valor);
        doc.FormFields(QStringLiteral("ACTIVO")).CheckBox().setValue(true);
        doc.FormFields(QStringLiteral("OTRAS")).CheckBox().setValue(false);
        const QString guardado = ruta(QStringLiteral("000000000___123A1.doc"));
        doc.SaveAs(guardado);
        doc.Close();

        Documento otro = m_app->Documents().Add(guardado);
        QCOMPARE(otro.FormFields(QStringLiteral("NOMBRE")).Result(), valor);
        QCOMPARE(otro.FormFields(QStringLiteral("ACTIVO")).CheckBox().Value(), true);
        QCOMPARE(otro.FormFields(QStringLiteral("OTRAS")).CheckBox().Value(), false);
        // El texto del campo conserva el formato que tenía su resultado.
        QVERIFY(xmlGuardado(guardado).contains("<w:rPr><w:b /></w:rPr>")
                || xmlGuardado(guardado).contains("<w:rPr><w:b/></w:rPr>") || valor.isEmpty());
        // A document added from a saved file reports an empty FullName, so it is a new document
        // made from that file, not bound to it.
        QCOMPARE(otro.FullName(), QString());
    }

    // Lo que XML no admite (un dato de un catálogo, el texto que el programa
    // pone en una caja) no entra en el documento por ningún camino del
    // texto: el campo, lo que se escribe, una celda y lo que pone una
    // sustitución. El documento guardado se lee con cualquier analizador, lo
    // demás del texto queda y lo que se escribe detrás sigue en su sitio.
    void loQueXmlNoAdmiteNoEntraEnElDocumento_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("escrito");
        // Each row pairs an input with the text expected after reopening. Control characters,
        // U+FFFF and a lone surrogate are dropped, while a form feed becomes a space, as in
        // Norte\fSur to Norte Sur.
        QTest::newRow("campana") << QStringLiteral("Lu\acía") << QStringLiteral("Lucía");
        QTest::newRow("escape") << QStringLiteral("\x1b[1mPeña") << QStringLiteral("[1mPeña");
        QTest::newRow("nulo") << QString::fromUtf16(u"a\0b", 3) << QStringLiteral("ab");
        QTest::newRow("salto de página") << QStringLiteral("Norte\fSur") << QStringLiteral("Norte Sur");
        QTest::newRow("U+FFFF") << QStringLiteral("a\uFFFFb") << QStringLiteral("ab");
        QTest::newRow("mitad de un par sustituto") << QStringLiteral("a") + QChar(0xD800) + u'b' << QStringLiteral("ab");
        // A value made only of a disallowed character comes back empty. Next to a tab, only the
        // disallowed character goes and the tab stays.
        QTest::newRow("solo uno de control") << QStringLiteral("\x01") << QString();
        QTest::newRow("junto a un tabulador") << QStringLiteral("a\x02\tb") << QStringLiteral("a\tb");
    }

    void loQueXmlNoAdmiteNoEntraEnElDocumento()
    {
        QFETCH(QString, texto);
        QFETCH(QString, escrito);
        Documento doc = abre(QStringLiteral("<w:p>%1</w:p>").arg(campoTexto(QStringLiteral("DOMICILIO")))
                             + QStringLiteral("<w:p><w:r><w:t xml:space=\"preserve\">DNI: </w:t></w:r>"
                                              "<w:bookmarkStart w:id=\"0\" w:name=\"DNICAB\"/>"
                                              "<w:bookmarkEnd w:id=\"0\"/>"
                                              "<w:r><w:t xml:space=\"preserve\"> fin</w:t></w:r></w:p>")
                             + tabla({{"Demarcación"}, {""}}, {4000}) + parrafo("-&V&-"));
        // One selection is reused, so the same text goes through four paths: a field result,
        // typing at a bookmark, typing in a cell, and Replace All on the -&V&- paragraph.
        Seleccion sel = m_app->Selection();
        doc.FormFields(QStringLiteral("DOMICILIO")).setResult(texto);
        doc.Bookmarks(QStringLiteral("DNICAB")).Select();
        sel.TypeText(texto);
        // The | typed after each insertion must sit right after the cleaned text. This shows the
        // insertion point stays correct even when characters were dropped.
        sel.TypeText(QStringLiteral("|"));
        doc.Tables(1).Cell(2, 1).Select();
        sel.TypeText(texto);
        sel.TypeText(QStringLiteral("|"));
        Busqueda& f = sel.Find();
        f.ClearFormatting();
        f.Text = QStringLiteral("-&V&-");
        f.Replacement.Text = texto;
        f.Wrap = Ajuste::Continuar;
        QVERIFY(f.Execute(Reemplazo::Todos));

        const QString guardado = ruta(QStringLiteral("000000000___123A1.doc"));
        doc.SaveAs(guardado);
        doc.Close();
        // Reading the whole saved document.xml with a strict stream reader confirms it is well
        // formed after all four paths.
        QXmlStreamReader lector(xmlGuardado(guardado));
        while (!lector.atEnd())
            lector.readNext();
        QVERIFY2(!lector.hasError(), qPrintable(lector.errorString()));

        Documento otro = m_app->Documents().Add(guardado);
        QCOMPARE(otro.FormFields(QStringLiteral("DOMICILIO")).Result(), escrito);
        // The header cell is untouched, and the second cell holds the cleaned text followed by the
        // typed |.
        QCOMPARE(celdas(otro, 1), (QList<QStringList>{{"Demarcación"}, {escrito + u'|'}}));
        // Section 0 split on \r is the field paragraph, so section 1 is the DNI paragraph with the
        // bookmark text and its |.
        QCOMPARE(otro.Content().Text().section(u'\r', 1, 1), QStringLiteral("DNI: %1| fin").arg(escrito));
        // The marker was the last paragraph of the body, so Replace All leaves the cleaned text at
        // the very end.
        QVERIFY(otro.Content().Text().endsWith(u'\r' + escrito));
    }

    void miembroQueNoExisteEsError5941_data()
    {
        // Each row touches a missing member of a document with one 2×2 table: an unknown field or
        // bookmark, table 2 or 0, row 3, cell column 3, row 5 and column 3. Every row expects
        // 5941. The column-of-cell row fails in Cell itself, without Select.
        QTest::addColumn<std::function<void(Documento&)>>("paso");
        QTest::newRow("campo") << std::function<void(Documento&)>(
            [](Documento& d) { d.FormFields(QStringLiteral("NOEXISTE")).setResult(QStringLiteral("x")); });
        QTest::newRow("marcador") << std::function<void(Documento&)>(
            [](Documento& d) { d.Bookmarks(QStringLiteral("FECHAIMPR")).Select(); });
        QTest::newRow("tabla") << std::function<void(Documento&)>([](Documento& d) { d.Tables(2); });
        QTest::newRow("tabla 0") << std::function<void(Documento&)>([](Documento& d) { d.Tables(0); });
        QTest::newRow("celda") << std::function<void(Documento&)>([](Documento& d) { d.Tables(1).Cell(3, 1).Select(); });
        QTest::newRow("columna de celda") << std::function<void(Documento&)>(
            [](Documento& d) { d.Tables(1).Cell(1, 3); });
        QTest::newRow("fila") << std::function<void(Documento&)>([](Documento& d) { d.Tables(1).Rows(5); });
        QTest::newRow("columna") << std::function<void(Documento&)>([](Documento& d) { d.Tables(1).Columns(3); });
    }

    void miembroQueNoExisteEsError5941()
    {
        QFETCH(std::function<void(Documento&)>, paso);
        Documento doc = abre(tabla({{"a", "b"}, {"c", "d"}}, {2000, 3000}) + parrafo("x"));
        QCOMPARE(NumeroDeError([&] { paso(doc); }), 5941);
    }

    void filasAnadidasYCeldasEscritas()
    {
        // The table starts with only a header row. Each Rows().Add appends a row, and the loop
        // writes into row fila + 1.
        Documento doc = abre(parrafo("Cursos") + tabla({{"Curso", "N Horas", "Año", "Centro"}}, {4000, 1000, 1000, 3000})
                             + parrafo("-&C&-"));
        Tabla t = doc.Tables(1);
        const QStringList cursos{"Primeros auxilios", "Inglés"};
        int fila = 1;
        for (const QString& curso : cursos) {
            t.Rows().Add();
            t.Cell(fila + 1, 1).Select();
            m_app->Selection().TypeText(curso);
            t.Cell(fila + 1, 2).Select();
            m_app->Selection().TypeText(QStringLiteral("20"));
            ++fila;
        }
        // Two added rows plus the header make 3.
        QCOMPARE(t.Rows().Count(), 3);
        QCOMPARE(celdas(doc, 1),
                 (QList<QStringList>{{"Curso", "N Horas", "Año", "Centro"},
                                     {"Primeros auxilios", "20", "", ""},
                                     {"Inglés", "20", "", ""}}));
        // La fila nueva copia el formato de la última, pero no su texto en negrita.
        t.Cell(2, 1).Select();
        QVERIFY(!m_app->Selection().Font().Bold());
        // Widths are reported in points. Column 4 was 3000 twips, and 3000 / 20 = 150.
        QCOMPARE(t.Rows(3).Height(), 20.0);
        QCOMPARE(t.Cell(3, 4).Width(), 150.0);
    }

    void celdasUnidasEnLaCabecera()
    {
        // Five columns of 800, 1200, 2000, 2000 and 2000 twips.
        Documento doc = abre(tabla({{"", "", "", "", ""}}, {800, 1200, 2000, 2000, 2000}) + parrafo(""));
        Tabla t = doc.Tables(1);
        t.Rows().Add();
        t.Cell(1, 3).Select();
        // Extending one character right from cell 3 reaches cell 4, so the selection spans two
        // cells.
        m_app->Selection().MoveRight(Unidad::Caracter, 1, Extension::Extender);
        QCOMPARE(m_app->Selection().Cells().Count(), 2);
        m_app->Selection().Cells().Merge();
        m_app->Selection().TypeText(QStringLiteral("PUESTO DE TRABAJO"));
        // After the merge, row 1 has four cells and row 2 still has five. The merged cell is 2000
        // + 2000 = 4000 twips, or 200 points, and Columns().Count() still reports 5.
        QCOMPARE(celdas(doc, 1), (QList<QStringList>{{"", "", "PUESTO DE TRABAJO", ""}, {"", "", "", "", ""}}));
        QCOMPARE(t.Cell(1, 3).Width(), 200.0);
        QCOMPARE(t.Columns().Count(), 5);
    }

    // Una fila sin anchos propios toma los de la rejilla desde su gridBefore;
    // los números de un fichero tocado a mano no llevan fuera de la rejilla.
    void anchoDeRejillaConNumerosDeFuera_data()
    {
        // The grid columns are 1000, 2000 and 4000 twips, or 50, 100 and 200 points. gridBefore 1
        // starts at the second column and gives 100, and a gridBefore past the grid gives 0. A
        // huge gridSpan from column 2 stops at the end: 2000 + 4000 = 6000 twips, or 300. A
        // negative gridBefore counts as 0 and a negative gridSpan as one column, giving 50.
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("tramo");
        QTest::addColumn<double>("ancho");
        QTest::newRow("sin gridBefore") << QString() << QString() << 50.0;
        QTest::newRow("gridBefore 1") << QStringLiteral("1") << QString() << 100.0;
        QTest::newRow("gridBefore negativo cuenta como 0") << QStringLiteral("-3") << QString() << 50.0;
        QTest::newRow("gridBefore más allá de la rejilla") << QStringLiteral("2147483647") << QString() << 0.0;
        QTest::newRow("gridSpan enorme llega al final") << QStringLiteral("1") << QStringLiteral("2147483647") << 300.0;
        QTest::newRow("gridSpan negativo es una columna") << QStringLiteral("-1") << QStringLiteral("-5") << 50.0;
    }

    void anchoDeRejillaConNumerosDeFuera()
    {
        QFETCH(QString, antes);
        QFETCH(QString, tramo);
        QFETCH(double, ancho);
        // An empty antes or tramo leaves the trPr or tcPr element out entirely, not written with
        // an empty value.
        const QString trPr = antes.isEmpty() ? QString()
                                             : QStringLiteral("<w:trPr><w:gridBefore w:val=\"%1\"/></w:trPr>").arg(antes);
        const QString tcPr = tramo.isEmpty() ? QString()
                                             : QStringLiteral("<w:tcPr><w:gridSpan w:val=\"%1\"/></w:tcPr>").arg(tramo);
        Documento doc = abre(QStringLiteral("<w:tbl><w:tblGrid><w:gridCol w:w=\"1000\"/><w:gridCol w:w=\"2000\"/>"
                                            "<w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr>%1<w:tc>%2<w:p/></w:tc>"
                                            "</w:tr></w:tbl>")
                                 .arg(trPr, tcPr)
                             + parrafo(""));
        QCOMPARE(doc.Tables(1).Cell(1, 1).Width(), ancho);
        // Cambiar el ancho rehace la rejilla con los mismos números.
        doc.Tables(1).Cell(1, 1).setWidth(75.0);
        QCOMPARE(doc.Tables(1).Cell(1, 1).Width(), 75.0);
        doc.Close();
    }

    void continuacionEnElMarcadorConSaltoYTablaNueva()
    {
        // Table 1 has columns of 5000 and 1500 twips. The new table copies them, giving 250 and 75
        // points.
        Documento doc = abre(tabla({{"Curso", "N Horas"}, {"x", "y"}}, {5000, 1500})
                             + parrafo("Siguiente apartado") + parrafo("-&C&-") + parrafo("-&D&-"));
        Seleccion sel = m_app->Selection();
        Busqueda& f = sel.Find();
        f.ClearFormatting();
        f.Text = QStringLiteral("-&C&-");
        f.Replacement.Text = QString();
        f.Forward = true;
        f.Wrap = Ajuste::Continuar;
        // Execute without a replacement mode only selects the found marker.
        QVERIFY(f.Execute());
        QCOMPARE(sel.Text(), QStringLiteral("-&C&-"));
        // Collapsing to the start and typing CR LF pushes the marker into its own paragraph.
        // Moving up one line puts the cursor in the new empty paragraph, where the break and the
        // table go.
        sel.Collapse(Colapso::AlInicio);
        sel.TypeText(QStringLiteral("\r\n"));
        sel.MoveUp(Unidad::Linea, 1);
        sel.InsertBreak(Salto::Pagina);
        // The new table is inserted at the collapsed range, so it ends up before the marker
        // paragraph.
        Tabla nueva = doc.Tables().Add(sel.Range(), 1, 2);
        nueva.Borders().setEnable(true);
        const QStringList cabeceras{"Curso", "N Horas"};
        for (int j = 1; j <= 2; ++j) {
            nueva.Cell(1, j).Select();
            sel.TypeText(cabeceras[j - 1]);
            nueva.Columns(j).setWidth(doc.Tables(1).Cell(2, j).Width());
        }
        nueva.Select();
        sel.Font().setBold(false);

        QCOMPARE(doc.Tables().Count(), 2);
        QCOMPARE(celdas(doc, 2), (QList<QStringList>{{"Curso", "N Horas"}}));
        QCOMPARE(doc.Tables(2).Columns(1).Width(), 250.0);
        QCOMPARE(doc.Tables(2).Columns(2).Width(), 75.0);
        QVERIFY(doc.Tables(2).Borders().Enable());
        QVERIFY(!doc.Tables(1).Borders().Enable());
        // Orden del cuerpo: la tabla modelo, el salto, la tabla nueva y, tras
        // ella, el marcador en su párrafo.
        const QByteArray xml = [&] {
            doc.SaveAs(ruta(QStringLiteral("continuacion.doc")));
            return xmlGuardado(ruta(QStringLiteral("continuacion.doc")));
        }();
        const auto salto = xml.indexOf("w:type=\"page\"");
        // The second table is the first <w:tbl> after the first </w:tbl>. The & in the marker is
        // stored escaped as &amp;.
        const auto segunda = xml.indexOf("<w:tbl>", xml.indexOf("</w:tbl>"));
        const auto marcador = xml.indexOf("-&amp;C&amp;-");
        QVERIFY(xml.indexOf("</w:tbl>") < salto);
        QVERIFY(salto < segunda);
        QVERIFY(segunda < marcador);
        // Each cell appears as its text plus \r, and the page break appears as \f in a paragraph
        // of its own.
        QCOMPARE(doc.Content().Text(), QStringLiteral("Curso\rN Horas\rx\ry\rSiguiente apartado\r\f\r"
                                                      "Curso\rN Horas\r\r-&C&-\r-&D&-"));

        // Antes de imprimir, cada marcador queda en un blanco.
        for (const QString& marca : {QStringLiteral("-&C&-"), QStringLiteral("-&D&-")}) {
            f.ClearFormatting();
            f.Text = marca;
            f.Replacement.Text = QStringLiteral(" ");
            f.Wrap = Ajuste::Continuar;
            QVERIFY(f.Execute());
            QVERIFY(f.Execute(Reemplazo::Todos));
        }
        QVERIFY(!doc.Content().Text().contains(QLatin1String("-&")));
        QVERIFY(doc.Content().Text().endsWith(QLatin1String("Siguiente apartado\r\f\rCurso\rN Horas\r\r \r ")));
        // This body never contained -&R&-, so the search finds nothing and returns false.
        f.Text = QStringLiteral("-&R&-");
        QVERIFY(!f.Execute());
    }

    void continuacionSinMarcadorBajandoDesdeLaUltimaCelda()
    {
        Documento doc = abre(tabla({{"NºDocumento", "Documento"}, {"", ""}}, {1500, 6000}) + parrafo("")
                             + tabla({{"Orden", "Código"}}, {1000, 1000}) + parrafo(""));
        Tabla t = doc.Tables(1);
        t.Rows().Add();
        t.Cell(3, 2).Select();
        Seleccion sel = m_app->Selection();
        sel.TypeText(QStringLiteral("Título"));
        // From the last cell of the added row, moving down one line leaves table 1 and returns 1,
        // the number of units moved. The table added there lands between table 1 and the old
        // second table, which becomes table 3.
        QCOMPARE(sel.MoveDown(Unidad::Linea, 1), 1);
        sel.InsertBreak(Salto::Pagina);
        Tabla nueva = doc.Tables().Add(sel.Range(), 1, 2);
        nueva.Cell(1, 1).Select();
        sel.TypeText(QStringLiteral("NºDocumento"));
        QCOMPARE(doc.Tables().Count(), 3);
        QCOMPARE(celdas(doc, 2), (QList<QStringList>{{"NºDocumento", ""}}));
        QCOMPARE(celdas(doc, 3), (QList<QStringList>{{"Orden", "Código"}}));

        // Desde la última celda, un carácter a la derecha sale de la tabla.
        doc.Tables(3).Cell(1, 2).Select();
        sel.Collapse(Colapso::AlFinal);
        // From the collapsed end of the last cell of the last table, moving right one character
        // leaves the table and returns 1.
        QCOMPARE(sel.MoveRight(Unidad::Caracter, 1), 1);
        sel.TypeText(QStringLiteral("\r\nfin"));
        QVERIFY(doc.Content().Text().endsWith(QStringLiteral("\rOrden\rCódigo\r\rfin")));
    }

    void imagenEnLineaDesdeUnMapaDeBits()
    {
        const QString imagen = ruta(QStringLiteral("2026121514050905.bmp"));
        QFile f(imagen);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bmp(400, 78));
        f.close();
        Documento doc = abre(tabla({{""}}, {9000}) + parrafo(""));
        doc.Tables(2 - 1).Cell(1, 1).Select();
        Seleccion sel = m_app->Selection();
        sel.TypeText(QStringLiteral("\r\n"));
        // The picture's bytes are taken in when it is inserted. The file is deleted below, and the
        // saved package still holds an identical copy as word/media/imagen1.bmp.
        sel.InlineShapes().AddPicture(imagen, false, true);
        sel.ParagraphFormat().setAlignment(Alineacion::Centro);
        sel.TypeText(QStringLiteral("\r\n"));
        QVERIFY(QFile::remove(imagen));
        QCOMPARE(sel.ParagraphFormat().Alignment(), Alineacion::Centro);

        const QString guardado = ruta(QStringLiteral("imagen.doc"));
        doc.SaveAs(guardado);
        const Paquete p = Paquete::lee(guardado);
        QCOMPARE(p.parte(QStringLiteral("word/media/imagen1.bmp")), bmp(400, 78));
        QVERIFY(p.parte(QStringLiteral("[Content_Types].xml")).contains("Extension=\"bmp\""));
        QVERIFY(p.parte(QStringLiteral("word/_rels/document.xml.rels")).contains("media/imagen1.bmp"));
        const QByteArray xml = p.parte(QStringLiteral("word/document.xml"));
        // 400 × 78 píxeles a 96 ppp, en EMU.
        QVERIFY(xml.contains("cx=\"3810000\" cy=\"742950\""));
        QVERIFY(xml.contains("<w:jc w:val=\"center\""));
        QVERIFY(xml.contains("xmlns:wp="));

        // Adding the deleted file fails with 5152, and so does adding the saved .doc, which is not
        // an image.
        QCOMPARE(NumeroDeError([&] { sel.InlineShapes().AddPicture(imagen); }), 5152);
        QCOMPARE(NumeroDeError([&] { sel.InlineShapes().AddPicture(guardado); }), 5152);
    }

    void conservarConElSiguienteEnLasCeldasDeUnaFila()
    {
        Documento doc = abre(tabla({{"a", "b", "c"}, {"d", "e", "f"}}, {3000, 3000, 3000}) + parrafo("código"));
        Seleccion sel = m_app->Selection();
        doc.Tables(1).Cell(2, 1).Select();
        sel.ParagraphFormat().setAlignment(Alineacion::Centro);
        QVERIFY(!sel.ParagraphFormat().KeepWithNext());
        // Extending two characters right from cell (2,1) covers the row's three cells, so all
        // three paragraphs get keep-with-next. Setting it twice must still produce only one
        // keepNext per paragraph.
        sel.MoveRight(Unidad::Caracter, 2, Extension::Extender);
        sel.ParagraphFormat().setKeepWithNext(true);
        sel.ParagraphFormat().setKeepWithNext(true);
        QVERIFY(sel.ParagraphFormat().KeepWithNext());
        doc.Tables(1).Cell(1, 3).Select();
        // Row 1 was never selected, so its cells keep the default.
        QVERIFY(!sel.ParagraphFormat().KeepWithNext());

        const QString guardado = ruta(QStringLiteral("conserva.doc"));
        doc.SaveAs(guardado);
        const QByteArray xml = Paquete::lee(guardado).parte(QStringLiteral("word/document.xml"));
        // Una vez por párrafo de la fila, y delante de la alineación, como pide el esquema.
        QCOMPARE(xml.count("<w:keepNext/>"), 3);
        QVERIFY(xml.contains("<w:keepNext/><w:jc w:val=\"center\"/>"));

        doc.Tables(1).Cell(2, 2).Select();
        // Clearing keep-with-next with a single cell selected affects only that cell, so cell
        // (2,1) keeps it.
        sel.ParagraphFormat().setKeepWithNext(false);
        QVERIFY(!sel.ParagraphFormat().KeepWithNext());
        doc.Tables(1).Cell(2, 1).Select();
        QVERIFY(sel.ParagraphFormat().KeepWithNext());
    }

    void fuenteDeLaTablaYTextoEscritoDespues()
    {
        Documento doc = abre(parrafo("") );
        Seleccion sel = m_app->Selection();
        // The table is added at the range of the empty paragraph. Selecting the whole table and
        // setting size 8 applies to its cells, including text typed into them afterwards.
        Tabla t = doc.Tables().Add(sel.Range(), 1, 3);
        t.Select();
        sel.Font().setSize(8);
        t.Cell(1, 2).Select();
        // CR LF typed into a cell becomes a single \r, which is a new paragraph inside that cell.
        sel.TypeText(QStringLiteral("Orden\r\npreferencia"));
        t.Cell(1, 2).Select();
        QCOMPARE(sel.Font().Size(), 8.0);
        QCOMPARE(sel.Text(), QStringLiteral("Orden\rpreferencia"));
    }

    void guardarEnCarpetaInexistenteNoDejaFichero()
    {
        Documento doc = abre(parrafo("x"));
        // The folder no/existe does not exist, so SaveAs throws, no file appears and the document
        // stays without a name.
        const QString destino = ruta(QStringLiteral("no/existe/solicitud.doc"));
        QVERIFY(NumeroDeError([&] { doc.SaveAs(destino); }) != 0);
        QVERIFY(!QFile::exists(destino));
        QCOMPARE(doc.FullName(), QString());
        // Un documento sin guardar no se puede guardar sin nombre.
        QCOMPARE(NumeroDeError([&] { doc.Save(); }), 4248);
    }

    // El disco se llena a mitad del guardado, con un documento pequeño y con
    // uno de más de 16 KB: el documento de antes queda entero (se vuelve a
    // abrir con su texto), no queda ningún temporal y el error llega a quien
    // guarda con el número de disco lleno.
    void discoLlenoAMitadDejaElAnterior_data()
    {
        QTest::addColumn<int>("letras");
        QTest::newRow("pequeño") << 100;
        QTest::newRow("más de 16 KB") << 60000;
    }

    void discoLlenoAMitadDejaElAnterior()
    {
        QFETCH(int, letras);
        const QString guardado = ruta(QStringLiteral("000000000___123A1.doc"));
        // Removes the file left by the previous data row, so SaveAs starts from a fresh one.
        QFile::remove(guardado);
        Documento doc = abre(parrafo(QStringLiteral("anterior")));
        doc.SaveAs(guardado);
        QFile fichero(guardado);
        QVERIFY(fichero.open(QIODevice::ReadOnly));
        const QByteArray antes = fichero.readAll();
        fichero.close();

        // Letras al azar, que no se comprimen.
        QRandomGenerator azar(7);
        QString texto;
        for (int i = 0; i < letras; ++i)
            texto += QChar(u'a' + azar.bounded(26));
        m_app->Selection().TypeText(texto);
        int numero = 0;
        {
            // For 100 letters, the cap is half the earlier file, so the new write stops midway.
            // For 60000 incompressible letters, the new file outgrows the earlier one, so even the
            // earlier size plus 100 bytes cuts it short. The cap lives only in this block, and the
            // checks below run without it.
            LimiteTamano limite{rlim_t(letras < 1000 ? antes.size() / 2 : antes.size() + 100)};
            QVERIFY(limite.puesto());
            numero = NumeroDeError([&] { doc.Save(); });
        }
        // The listing includes hidden files, so a dot-prefixed temporary named after the document
        // would also show up and fail the comparison.
        QCOMPARE(numero, 61);
        QVERIFY(fichero.open(QIODevice::ReadOnly));
        QCOMPARE(fichero.readAll(), antes);
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*123A1*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("000000000___123A1.doc")});
        doc.Close();
        QCOMPARE(m_app->Documents().Add(guardado).Content().Text(), QStringLiteral("anterior"));
    }

    // Un documento hecho a mano con cien mil niveles anidados en el cuerpo:
    // abrirlo, recorrer sus párrafos y guardarlo no agotan la pila.
    void anidamientoProfundo()
    {
        constexpr int niveles = 100000;
        const QString cuerpo = parrafo(QStringLiteral("primero"))
            + QStringLiteral("<w:customXml w:element=\"x\">").repeated(niveles) + parrafo(QStringLiteral("hondo"))
            + QStringLiteral("</w:customXml>").repeated(niveles) + parrafo(QStringLiteral("último"));
        const QString plantilla = ruta(QStringLiteral("profunda.dot"));
        creaDocx(plantilla, cuerpo);

        QString texto;
        bool guardado = false;
        // Runs on a thread with a 256 KB stack, so processing that recursed once per nesting level
        // would run out of stack long before 100000 levels.
        QThread* hilo = QThread::create([&] {
            Documento doc = m_app->Documents().Add(plantilla);
            // The customXml wrappers add no text, so only the three paragraphs appear, separated
            // by \r.
            texto = doc.Content().Text();
            doc.SaveAs(ruta(QStringLiteral("profunda.doc")));
            doc.Close();
            guardado = true;
        });
        hilo->setStackSize(256 * 1024);
        hilo->start();
        hilo->wait();
        delete hilo;
        // guardado becomes true only if opening, reading, saving and closing all finished on the
        // small stack.
        QVERIFY(guardado);
        QCOMPARE(texto, QStringLiteral("primero\rhondo\rúltimo"));
    }

    // Lo que se imprime no lleva los saltos de página que solo darían una hoja
    // en blanco: el de un apartado cuando la hoja ya empezó con un salto y
    // solo hay blancos desde entonces (que se quitan), y uno tras el que ya no
    // hay nada. Los demás se quedan, y el documento no cambia.
    void imprimeSinHojasEnBlanco_data()
    {
        // Row one holds A, the page-ending paragraph, two blank paragraphs and the section
        // paragraph. The blanks go and the section loses its break, leaving 1 break, 0 sections
        // with a break and 3 paragraphs. With text or a table in between, the section keeps its
        // break. With only blanks after the last break, both the break and the blanks go, leaving
        // 2 paragraphs.
        const QString salto = QStringLiteral("<w:p><w:r><w:t>fin de hoja</w:t></w:r><w:r><w:br w:type=\"page\"/></w:r></w:p>");
        const QString apartado = QStringLiteral("<w:p><w:pPr><w:pageBreakBefore/></w:pPr><w:r><w:t>Apartado</w:t></w:r></w:p>");
        const QString blancos = parrafo(QString()) + parrafo(QStringLiteral("  "));
        QTest::addColumn<QString>("cuerpo");
        QTest::addColumn<int>("saltos");
        QTest::addColumn<int>("apartadosConSalto");
        QTest::addColumn<int>("parrafos");
        QTest::newRow("salto, blancos y apartado") << parrafo("A") + salto + blancos + apartado << 1 << 0 << 3;
        QTest::newRow("salto y apartado") << parrafo("A") + salto + apartado << 1 << 0 << 3;
        QTest::newRow("salto, texto y apartado") << parrafo("A") + salto + parrafo("B") + apartado << 1 << 1 << 4;
        QTest::newRow("salto, tabla y apartado")
            << parrafo("A") + salto + tabla({{"x"}}, {2000}) + apartado << 1 << 1 << 3;
        QTest::newRow("apartado sin salto antes") << parrafo("A") + blancos + apartado << 0 << 1 << 4;
        QTest::newRow("salto y blancos al final") << parrafo("A") + salto + blancos << 0 << 0 << 2;
        QTest::newRow("salto y texto al final") << parrafo("A") + salto + parrafo("B") << 1 << 0 << 3;
    }

    void imprimeSinHojasEnBlanco()
    {
        QFETCH(QString, cuerpo);
        QFETCH(int, saltos);
        QFETCH(int, apartadosConSalto);
        QFETCH(int, parrafos);
        Documento doc = abre(cuerpo);
        const QString antes = doc.Content().Text();
        // The cleanup of blank pages applies to what is printed only. The open document's text is
        // the same before and after.
        m_app->PrintOut(false);
        QCOMPARE(doc.Content().Text(), antes);

        QCOMPARE(m_servicio->impresos().size(), 1);
        const QString impreso = ruta(QStringLiteral("impreso.docx"));
        QFile f(impreso);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(m_servicio->impresos().constFirst());
        f.close();
        const QByteArray xml = Paquete::lee(impreso).parte(QStringLiteral("word/document.xml"));
        pugi::xml_document leido;
        QVERIFY(leido.load_buffer(xml.constData(), size_t(xml.size())));
        const pugi::xml_node cuerpoImpreso = leido.child("w:document").child("w:body");
        // The page breaks are counted anywhere in the body. The sections with a break and the
        // paragraph count only take paragraphs directly under the body, so paragraphs inside table
        // cells are not counted.
        QCOMPARE(int(cuerpoImpreso.select_nodes(".//w:br[@w:type='page']").size()), saltos);
        QCOMPARE(int(cuerpoImpreso.select_nodes("w:p[w:pPr/w:pageBreakBefore[not(@w:val='0')]]").size()),
                 apartadosConSalto);
        QCOMPARE(int(cuerpoImpreso.select_nodes("w:p").size()), parrafos);
        doc.Close();
    }

    // Un documento cuya parte se infla al descomprimirla no se abre: ni
    // cuando el zip lo declara ni cuando declara menos de lo que hay. La parte
    // que llega justo al máximo se abre.
    void parteQueSeInflaNoSeAbre_data()
    {
        QTest::addColumn<qsizetype>("tamano");
        QTest::addColumn<qint64>("declarado");
        QTest::addColumn<int>("error");
        // Exactly MaximoParte bytes opens, and one byte more fails with 5792. Declaring 1000 for a
        // larger part, 1 GB for a 1000-byte part, or one byte off either way also fails. So the
        // real size must both match the declaration and stay within the limit.
        QTest::newRow("justo el máximo") << Paquete::MaximoParte << qint64(-1) << 0;
        QTest::newRow("un byte más, declarado") << Paquete::MaximoParte + 1 << qint64(-1) << 5792;
        QTest::newRow("declara poco y se infla") << Paquete::MaximoParte + 1 << qint64(1000) << 5792;
        QTest::newRow("declara un gigabyte") << qsizetype(1000) << (qint64(1) << 30) << 5792;
        QTest::newRow("declara un byte de menos") << qsizetype(1000) << qint64(999) << 5792;
        QTest::newRow("declara un byte de más") << qsizetype(1000) << qint64(1001) << 5792;
    }

    void parteQueSeInflaNoSeAbre()
    {
        QFETCH(qsizetype, tamano);
        QFETCH(qint64, declarado);
        QFETCH(int, error);
        const QString fichero = ruta(QStringLiteral("inflada.doc"));
        creaDocx(fichero, parrafo(QStringLiteral("hola")));
        {
            Paquete p = Paquete::lee(fichero);
            // A part of zeros of the chosen size is added and the package rewritten before the
            // headers are patched.
            p.ponParte(QStringLiteral("word/relleno.bin"), QByteArray(tamano, '\0'));
            p.escribe(fichero);
        }
        // A declared value of -1 leaves the header sizes as the package wrote them.
        if (declarado >= 0)
            QVERIFY(declaraTamano(fichero, "word/relleno.bin", quint32(declarado)));
        // NumeroDeError returning 0 means nothing was thrown. After a failure, no document is left
        // open.
        QCOMPARE(NumeroDeError([&] { m_app->Documents().Add(fichero).Close(); }), error);
        QCOMPARE(m_app->Documents().Count(), 0);
    }

    // Muchas partes por debajo del máximo de una no se abren si juntas pasan
    // del máximo del documento, con el mismo aviso de archivo dañado: se ve
    // por lo que declaran, antes de descomprimir ninguna.
    void documentoQueSeInflaNoSeAbre()
    {
        const QString fichero = ruta(QStringLiteral("bomba.doc"));
        creaDocx(fichero, parrafo(QStringLiteral("hola")));
        {
            // Ceros: cada parte se queda en unos pocos kilobytes dentro del zip.
            const QByteArray ceros(qsizetype(60) << 20, '\0');
            Paquete p = Paquete::lee(fichero);
            // Five parts of 62914560 bytes make 314572800, which is over 268435456 (256 MB).
            for (int i = 1; i <= 5; ++i)
                p.ponParte(QStringLiteral("word/relleno%1.bin").arg(i), ceros);
            p.escribe(fichero);
        }
        // The archive stays under 1 MiB, so rejecting it has to rely on the declared sizes rather
        // than the file size.
        QVERIFY(QFileInfo(fichero).size() < (qint64(1) << 20));
        QString descripcion;
        // If Add does not throw, descripcion stays empty and the comparison below fails.
        try {
            m_app->Documents().Add(fichero).Close();
        } catch (const ErrorPrograma& e) {
            QCOMPARE(e.numero(), 5792);
            descripcion = e.descripcion();
        }
        QCOMPARE(descripcion,
                 QStringLiteral("El archivo parece estar dañado: sus partes pasan de 256 MB al descomprimirlas."));
        QCOMPARE(m_app->Documents().Count(), 0);
    }

    void plantillaQueNoExisteOQueNoEsDocumento()
    {
        // A missing template fails with 5174, a file that is not a zip fails with 5792, and
        // neither leaves a document open.
        QCOMPARE(NumeroDeError([&] { m_app->Documents().Add(ruta(QStringLiteral("falta.dot"))); }), 5174);
        QFile f(ruta(QStringLiteral("texto.dot")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("no soy un zip");
        f.close();
        QCOMPARE(NumeroDeError([&] { m_app->Documents().Add(f.fileName()); }), 5792);
        QCOMPARE(m_app->Documents().Count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDocumento)
#include "tst_documento.moc"
