/*
 * Tests for DocumentoXml and NodoXml: loading from strings and files, path queries, walks over
 * element siblings, reading and replacing text, saving in a single encoding, and failures reported
 * as ErrorPrograma numbers through NumeroDeError. Fixtures are written by escribe into the class's
 * QTemporaryDir, which lasts for the whole run, so tests that reuse a name overwrite the earlier
 * file. The helpers in the anonymous namespace read a file back as bytes (lee), ask
 * QXmlStreamReader whether XML accepts a character (admiteXml), and run a step on a thread with a
 * 256 KB stack (conPilaPequena).
 */
#include "LimiteTamano.h"
#include "NumeroDeError.h"
#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/xml/CaracteresXml.h"
#include "plataforma/xml/DocumentoXml.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QXmlStreamReader>

#include <functional>

using namespace plataforma;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare the same.
QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ¿Admite XML 1.0 el carácter? Lo dice un analizador que no es el nuestro.
bool admiteXml(char32_t c)
{
    // The character goes in as a character reference inside an element, so the verdict comes from
    // QXmlStreamReader and not from TextoXml, which is the code under test.
    QXmlStreamReader lector(QStringLiteral("<a>&#%1;</a>").arg(c));
    // Reads to the end so that an error anywhere in the document is recorded before hasError is
    // asked.
    while (!lector.atEnd())
        lector.readNext();
    return !lector.hasError();
}

// Corre el paso en un hilo con una pila pequeña: lo que recorra el árbol
// llamándose a sí mismo por cada nivel la agota en vez de pasar por suerte.
bool conPilaPequena(const std::function<void()>& paso)
{
    // Stays false unless paso returns normally, so the caller can tell that the step ran to the
    // end.
    bool acabado = false;
    QThread* hilo = QThread::create([&] {
        paso();
        acabado = true;
    });
    // Must be set before start() to take effect; 256 KB is small enough that recursing once per
    // level over the deep fixture runs out of stack.
    hilo->setStackSize(256 * 1024);
    hilo->start();
    // wait() blocks until the lambda has ended, which keeps the references it captured (paso,
    // acabado) valid, and only then is the thread deleted.
    hilo->wait();
    delete hilo;
    return acabado;
}

} // namespace

class TestXml : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Creates or truncates the file and returns its path. qFatal stops the whole run, not just one
    // test, when a fixture cannot be written. The QFile closes when it goes out of scope, before
    // the path is used.
    QString escribe(const QString& nombre, const QByteArray& contenido)
    {
        const QString ruta = m_dir.filePath(nombre);
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("no se pudo escribir el fixture");
        f.write(contenido);
        return ruta;
    }

private slots:
    // The queries use //, @attribute and a 1-based position in brackets ([2] finds "Cursos"),
    // while item() is 0-based (item(0) is the first Tab). item() past the end (2 of 2) returns a
    // null node instead of throwing.
    void consultasSobreConfiguracion()
    {
        DocumentoXml doc;
        QVERIFY(doc.loadXML(QStringLiteral(
            "<Configuracion Nombre='Concurso' numPlazasPorPag='35'>"
            "<Tab><NombreTab>Datos</NombreTab><Visibilidad>S</Visibilidad></Tab>"
            "<Tab><NombreTab>Cursos</NombreTab><Visibilidad>N</Visibilidad></Tab>"
            "</Configuracion>")));
        QCOMPARE(doc.selectSingleNode("//Configuracion/@Nombre").text(), QStringLiteral("Concurso"));
        QCOMPARE(doc.selectSingleNode("//Tab[2]/NombreTab").text(), QStringLiteral("Cursos"));
        QCOMPARE(doc.selectNodes("//Tab").length(), 2);
        QCOMPARE(doc.selectNodes("//Tab").item(0).selectSingleNode("Visibilidad").text(), QStringLiteral("S"));
        QVERIFY(doc.selectNodes("//Tab").item(2).isNull());
        QCOMPARE(doc.documentElement().getAttribute("numPlazasPorPag"), QStringLiteral("35"));
    }

    // A query with no match returns a null node without error; the failure appears only when
    // text() is called on that node.
    void textoDeNodoNoEncontradoEsError91()
    {
        DocumentoXml doc;
        QVERIFY(doc.loadXML("<a><b>1</b></a>"));
        const NodoXml nodo = doc.selectSingleNode("//c");
        QVERIFY(nodo.isNull());
        try {
            (void)nodo.text();
            QFAIL("leer un nodo nulo debe fallar");
        } catch (const ErrorPrograma& error) {
            QCOMPARE(error.numero(), 91);
        }
    }

    // El recorrido de hermanos ve solo elementos (no texto, comentarios ni
    // instrucciones), filtra por nombre y acaba en un nodo nulo; seguir desde
    // ese nulo es el error 91.
    void recorridoDeHijosElemento()
    {
        DocumentoXml doc;
        QVERIFY(doc.loadXML(QStringLiteral("<L>texto<!-- nota --><P n='1'><c>x</c></P><?pi?><Q/>"
                                           "<P n='2'/>cola<P n='3'/></L>")));
        const NodoXml lista = doc.documentElement();
        QStringList todos;
        // Text, the comment and the processing instruction are skipped. Q has no n attribute and
        // getAttribute returns an empty string, so its entry is just "Q".
        for (NodoXml h = lista.firstChildElement(); !h.isNull(); h = h.nextSiblingElement())
            todos << h.nodeName() + h.getAttribute("n");
        QCOMPARE(todos, (QStringList{"P1", "Q", "P2", "P3"}));
        QStringList plazas;
        // Declared outside the loop so that, afterwards, h holds the null node that ended the
        // walk, which the last check uses.
        NodoXml h = lista.firstChildElement("P");
        for (; !h.isNull(); h = h.nextSiblingElement("P"))
            plazas << h.getAttribute("n");
        QCOMPARE(plazas, (QStringList{"1", "2", "3"}));
        QCOMPARE(lista.firstChildElement("P").firstChildElement("c").text(), QStringLiteral("x"));
        QVERIFY(lista.firstChildElement("Z").isNull());
        // Moving on from the null node at the end of a walk is an error, not another null node.
        QCOMPARE(NumeroDeError([&] { (void)h.nextSiblingElement(); }), 91);
    }

    // Three inputs that load() must reject: markup that is not well formed, no bytes at all, and a
    // declaration with no root element.
    void cargaFallidaDejaDocumentoVacio_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::newRow("mal formado") << QByteArray("<a><b></a>");
        QTest::newRow("vacío") << QByteArray();
        QTest::newRow("solo declaración") << QByteArray("<?xml version='1.0'?>");
    }

    void cargaFallidaDejaDocumentoVacio()
    {
        QFETCH(QByteArray, contenido);
        DocumentoXml doc;
        // A valid document is loaded first so the test proves that a failed load clears the
        // earlier content instead of keeping it.
        QVERIFY(doc.loadXML("<x/>"));
        QVERIFY(!doc.load(escribe("malo.xml", contenido)));
        QVERIFY(doc.vacio());
        QVERIFY(doc.documentElement().isNull());
        // A path that does not exist also makes load() return false rather than throw.
        QVERIFY(!doc.load(m_dir.filePath("no-existe.xml")));
    }

    void latin1EntraYSale()
    {
        // The file declares ISO-8859-1 and stores the name with one byte per character.
        const QString ruta = escribe("usuarios.xml",
                                     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                     "<Usuarios><Usuario><DNI>1</DNI><Nombre>Mu\xf1oz</Nombre></Usuario></Usuarios>");
        DocumentoXml doc;
        QVERIFY(doc.load(ruta));
        QCOMPARE(doc.selectSingleNode("//Nombre").text(), QStringLiteral("Muñoz"));

        // appendChild with a name creates the element and returns it, so calls can be chained to
        // fill it.
        const NodoXml usuario = doc.documentElement().appendChild("Usuario");
        usuario.appendChild("DNI").setText(QStringLiteral("2"));
        usuario.appendChild("Nombre").setText(QStringLiteral("Peña"));
        // Usuario[1] is the user that came from the file, so after this only the new user remains.
        doc.documentElement().removeChild(doc.selectSingleNode("//Usuario[1]"));
        // save keeps the encoding the file was read in: the new name is written as one byte per
        // character, and the removed name is gone.
        doc.save(ruta);

        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.contains("Pe\xf1" "a"));
        QVERIFY(!bytes.contains("Mu\xf1oz"));

        DocumentoXml otra;
        QVERIFY(otra.load(ruta));
        QCOMPARE(otra.selectNodes("//Usuario").length(), 1);
        QCOMPARE(otra.selectSingleNode("//Usuario/Nombre").text(), QStringLiteral("Peña"));
    }

    // text() joins all descendant text in document order ("uno" + "dos" + "tres"). setText
    // replaces every child with a single text node, and xml() escapes its markup characters.
    void textoJuntaDescendientesYSeSustituye()
    {
        DocumentoXml doc;
        QVERIFY(doc.loadXML("<a>uno<b>dos</b>tres</a>"));
        const NodoXml a = doc.documentElement();
        QCOMPARE(a.text(), QStringLiteral("unodostres"));
        a.setText("<&>");
        QCOMPARE(a.text(), QStringLiteral("<&>"));
        QCOMPARE(a.xml(), QStringLiteral("<a>&lt;&amp;&gt;</a>"));
    }

    // A document that starts empty takes its root through appendChild, and what it saves can be
    // read back with an absolute path.
    void documentoNuevoConRaiz()
    {
        DocumentoXml doc;
        QVERIFY(doc.vacio());
        doc.appendChild("Usuarios").appendChild("Usuario").setText("x");
        const QString ruta = m_dir.filePath("nuevo.xml");
        doc.save(ruta);
        DocumentoXml leido;
        QVERIFY(leido.load(ruta));
        QCOMPARE(leido.selectSingleNode("/Usuarios/Usuario").text(), QStringLiteral("x"));
    }

    // A query that cannot be parsed throws ErrorPrograma instead of returning an empty list.
    void consultaMalFormadaEsError()
    {
        DocumentoXml doc;
        QVERIFY(doc.loadXML("<a/>"));
        QVERIFY_THROWS_EXCEPTION(ErrorPrograma, doc.selectNodes("//a[["));
    }

    // Se guarda el documento tal como está: ni sangrado ni saltos de línea
    // añadidos, aunque el fichero leído los tuviera.
    void guardaSinBlancosAnadidos()
    {
        // The fixture has a newline after the declaration and tabs and newlines between elements;
        // the saved bytes contain none of them.
        const QString ruta = escribe("sangrado.xml",
                                     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Usuarios>\n"
                                     "\t<Usuario>\n\t\t<DNI>1</DNI>\n\t</Usuario>\n</Usuarios>\n");
        DocumentoXml doc;
        QVERIFY(doc.load(ruta));
        DocumentoXml nuevo;
        QVERIFY(nuevo.loadXML("<Usuario><DNI>2</DNI><Pwd>X</Pwd></Usuario>"));
        // The root of another document, selected with "*", is appended here.
        doc.documentElement().appendChild(nuevo.selectSingleNode("*"));
        doc.save(ruta);
        QCOMPARE(lee(ruta), QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Usuarios><Usuario><DNI>1</DNI>"
                                       "</Usuario><Usuario><DNI>2</DNI><Pwd>X</Pwd></Usuario></Usuarios>"));
        // xml() returns the same text that save writes, declaration included; the bytes are read
        // as Latin-1 to match the file's encoding.
        QCOMPARE(doc.xml(), QString::fromLatin1(lee(ruta)));
    }

    // Un fichero se lee y se escribe en una sola codificación, y la
    // declaración que se escribe dice cuál. Una marca de orden de bytes UTF-8
    // delante de una declaración ISO-8859-1 manda si lo que sigue es UTF-8; si
    // no lo es, la marca sobra y el fichero es ISO-8859-1.
    void unaSolaCodificacion_data()
    {
        // Each row gives the bytes of the file, the expected start of the file after one save, and
        // the expected Servicio value as UTF-8 bytes.
        QTest::addColumn<QByteArray>("fichero");
        QTest::addColumn<QByteArray>("principio");
        QTest::addColumn<QByteArray>("nombre");

        const QByteArray marca = "\xEF\xBB\xBF";
        // The body after the mark is UTF-8, so the save keeps the mark and rewrites the
        // declaration as UTF-8.
        QTest::newRow("marca UTF-8, declara ISO-8859-1, es UTF-8")
            << marca + "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Usuarios Servicio=\"Pe\xC3\xB1" "as\"/>"
            << marca + "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Usuarios Servicio=\"Pe\xC3\xB1" "as\">"
            << QByteArray("Pe\xC3\xB1" "as");
        // The body is single-byte, so the save drops the mark and keeps the ISO-8859-1
        // declaration.
        QTest::newRow("marca UTF-8, declara ISO-8859-1, es ISO-8859-1")
            << marca + "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Usuarios Servicio=\"Pe\xF1" "as\"/>"
            << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Usuarios Servicio=\"Pe\xF1" "as\">")
            << QByteArray("Pe\xC3\xB1" "as");
        // Single quotes and a lowercase encoding name: the save writes double quotes but keeps the
        // encoding name as the file spelled it.
        QTest::newRow("ISO-8859-1 sin marca")
            << QByteArray("<?xml version='1.0' encoding='iso-8859-1'?><Usuarios Servicio='Pe\xF1" "as'/>")
            << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><Usuarios Servicio=\"Pe\xF1" "as\">")
            << QByteArray("Pe\xC3\xB1" "as");
        // With no declaration the body is read as UTF-8, and the save adds a declaration that
        // carries only the version.
        QTest::newRow("UTF-8 sin declaración")
            << QByteArray("<Usuarios Servicio='Pe\xC3\xB1" "as'/>")
            << QByteArray("<?xml version=\"1.0\"?><Usuarios Servicio=\"Pe\xC3\xB1" "as\">")
            << QByteArray("Pe\xC3\xB1" "as");
        // 56 bytes are the 28 UTF-16 code units of the literal without its terminator, in host
        // byte order; after the FF FE mark that reads correctly on a little-endian host. The
        // expected start is the same mark plus "<?xml" in two-byte units, 2 + 10 = 12 bytes, so
        // the save stays UTF-16 and adds a declaration.
        QTest::newRow("UTF-16 con marca")
            << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(u"<Usuarios Servicio='Peñas'/>"), 56)
            << QByteArray("\xFF\xFE<\0?\0x\0m\0l\0", 12)
            << QByteArray("Pe\xC3\xB1" "as");
    }

    void unaSolaCodificacion()
    {
        QFETCH(QByteArray, fichero);
        QFETCH(QByteArray, principio);
        QFETCH(QByteArray, nombre);
        // All rows share one file name; escribe truncates it each time.
        const QString ruta = escribe("codificacion.xml", fichero);
        DocumentoXml doc;
        QVERIFY(doc.load(ruta));
        QCOMPARE(doc.documentElement().getAttribute("Servicio"), QString::fromUtf8(nombre));

        // Non-ASCII text is added so the save has to encode it in the file's own encoding.
        doc.documentElement().appendChild("Usuario").appendChild("DNI").setText(QStringLiteral("Muñoz"));
        doc.save(ruta);
        const QByteArray escrito = lee(ruta);
        // On failure the written bytes are printed.
        QVERIFY2(escrito.startsWith(principio), escrito.constData());

        // Y se lee igual, tantas veces como se guarde.
        for (int vez = 0; vez < 2; ++vez) {
            DocumentoXml leido;
            QVERIFY(leido.load(ruta));
            QCOMPARE(leido.documentElement().getAttribute("Servicio"), QString::fromUtf8(nombre));
            QCOMPARE(leido.selectSingleNode("//DNI").text(), QStringLiteral("Muñoz"));
            leido.save(ruta);
        }
        QCOMPARE(lee(ruta), escrito);
    }

    // Lo que no cabe en ISO-8859-1 va como referencia de carácter y se lee
    // igual; un nombre de elemento que no cabe no se escribe (error 5) y el
    // fichero de antes queda.
    void loQueNoCabeEnLatin1()
    {
        const QString ruta = escribe("latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>");
        DocumentoXml doc;
        QVERIFY(doc.load(ruta));
        // The euro sign, a character beyond U+FFFF and the Ω attribute value do not fit in
        // ISO-8859-1.
        doc.documentElement().appendChild("b").setText(QStringLiteral("5 € y \U0001F600"));
        doc.documentElement().setAttribute("c", QStringLiteral("Ω"));
        doc.save(ruta);
        // The euro sign is written as its decimal character reference.
        QVERIFY(lee(ruta).contains("&#8364;"));
        DocumentoXml leido;
        QVERIFY(leido.load(ruta));
        QCOMPARE(leido.selectSingleNode("//b").text(), QStringLiteral("5 € y \U0001F600"));
        QCOMPARE(leido.documentElement().getAttribute("c"), QStringLiteral("Ω"));

        const QByteArray antes = lee(ruta);
        // An element name cannot be written as a character reference, so this name makes the save
        // fail.
        leido.documentElement().appendChild(QStringLiteral("Č"));
        QCOMPARE(NumeroDeError([&] { leido.save(ruta); }), 5);
        // The failed save leaves the earlier file byte for byte.
        QCOMPARE(lee(ruta), antes);
    }

    // Un documento sin elemento raíz no se podría volver a leer.
    void documentoVacioNoSeGuarda()
    {
        const QString ruta = m_dir.filePath("vacio.xml");
        // The error comes before any file is created at the path.
        QCOMPARE(NumeroDeError([&] { DocumentoXml().save(ruta); }), 5);
        QVERIFY(!QFile::exists(ruta));
    }

    // El disco se llena a mitad del guardado: el fichero de antes queda entero.
    void discoLlenoDejaElAnterior()
    {
        const QByteArray antes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Usuarios/>";
        const QString ruta = escribe("lleno.xml", antes);
        DocumentoXml doc;
        QVERIFY(doc.load(ruta));
        // 100 elements of 64 characters each, at least 6400 bytes of text, well beyond the
        // 1024-byte limit set below.
        for (int i = 0; i < 100; ++i)
            doc.documentElement().appendChild("Usuario").setText(QString(64, QLatin1Char('A' + i % 26)));
        int numero = 0;
        {
            // Kept in its own block so that only the save runs under the limit and the checks
            // after it do not.
            LimiteTamano limite{1024};
            QVERIFY(limite.puesto());
            numero = NumeroDeError([&] { doc.save(ruta); });
        }
        QCOMPARE(numero, 61);
        QCOMPARE(lee(ruta), antes);
        // Among the files matching *lleno*, hidden ones included, only the original is left, so
        // nothing written during the failed save remains.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*lleno*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("lleno.xml")});
    }

    // Un fichero hecho a mano con cien mil elementos anidados (unos 700 KB):
    // leer su texto, sustituirlo y quitar el nodo no agotan la pila.
    void anidamientoProfundo()
    {
        // Each level adds "<a>" and "</a>", 3 + 4 bytes, so 100000 levels give about 700000 bytes.
        constexpr int niveles = 100000;
        QByteArray texto = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Plazas><Vacantes><Plaza><CodConvocatoria>";
        texto += QByteArray("<a>").repeated(niveles) + "x" + QByteArray("</a>").repeated(niveles);
        texto += "y</CodConvocatoria></Plaza></Vacantes></Plazas>";
        const QString ruta = escribe("profundo.xml", texto);

        QString leido;
        bool vaciado = false;
        // Everything runs on the small stack. If a load fails the lambda returns early, leido
        // stays empty and the comparison below fails.
        QVERIFY(conPilaPequena([&] {
            DocumentoXml doc;
            if (!doc.load(ruta))
                return;
            // text() joins the innermost "x" with the "y" that follows the nested chain, giving
            // "xy".
            leido = doc.selectSingleNode("//Vacantes/Plaza[1]/CodConvocatoria").text();
            const NodoXml vacantes = doc.selectSingleNode("//Vacantes");
            // Removing Plaza takes the whole nested chain with it, which the next line checks by
            // counting the remaining a elements.
            vacantes.removeChild(doc.selectSingleNode("//Vacantes/Plaza[1]"));
            vaciado = doc.selectNodes("//a").length() == 0;

            // A second copy is loaded so that setText also replaces a deep chain, rather than a
            // tree already emptied by the removal.
            DocumentoXml otro;
            if (!otro.load(ruta))
                return;
            otro.selectSingleNode("//CodConvocatoria").setText(QStringLiteral("z"));
        }));
        QCOMPARE(leido, QStringLiteral("xy"));
        QVERIFY(vaciado);
    }

    void textoXml_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("limpio");
        // Control characters that XML does not allow are removed; vertical tab and form feed
        // become a space; tab, LF and CR stay.
        QTest::newRow("campana") << QStringLiteral("Lu\acía") << QStringLiteral("Lucía");
        QTest::newRow("escape") << QStringLiteral("\x1b[1mPeña") << QStringLiteral("[1mPeña");
        QTest::newRow("nulo") << QString::fromUtf16(u"a\0b", 3) << QStringLiteral("ab");
        QTest::newRow("tabulador vertical") << QStringLiteral("Norte\vSur") << QStringLiteral("Norte Sur");
        QTest::newRow("salto de página") << QStringLiteral("Norte\fSur") << QStringLiteral("Norte Sur");
        QTest::newRow("tabulador y saltos de línea") << QStringLiteral("a\tb\nc\r\nd") << QStringLiteral("a\tb\nc\r\nd");
        // Removed along with unpaired surrogate halves, wherever they sit, while a valid pair
        // (U+1D11E) is kept.
        QTest::newRow("U+FFFE y U+FFFF") << QStringLiteral("a\uFFFEb\uFFFF") << QStringLiteral("ab");
        QTest::newRow("mitad alta suelta") << QStringLiteral("a") + QChar(0xD83D) + u'b' << QStringLiteral("ab");
        QTest::newRow("mitad baja suelta") << QChar(0xDE00) + QStringLiteral("ab") << QStringLiteral("ab");
        QTest::newRow("mitad alta al final") << QStringLiteral("ab") + QChar(0xD83D) << QStringLiteral("ab");
        QTest::newRow("par sustituto") << QStringLiteral("clave \U0001D11E") << QStringLiteral("clave \U0001D11E");
        // DEL and the C1 controls are allowed by XML 1.0, so they stay; markup characters are not
        // escaped here, and an empty string stays empty.
        QTest::newRow("supr y C1, que XML admite") << QStringLiteral("a\x7f\u0085\u009fb") << QStringLiteral("a\x7f\u0085\u009fb");
        QTest::newRow("sin nada que quitar") << QStringLiteral("5 € <y> & más") << QStringLiteral("5 € <y> & más");
        QTest::newRow("vacío") << QString() << QString();
    }

    void textoXml()
    {
        QFETCH(QString, texto);
        QFETCH(QString, limpio);
        QCOMPARE(TextoXml(texto), limpio);
    }

    // Carácter a carácter, contra un analizador ajeno: se queda todo lo que
    // XML admite y nada más.
    void textoXmlDejaLoQueXmlAdmite()
    {
        // Every code point up to U+FFFF except the surrogate range, plus three beyond it,
        // including the last, U+10FFFF.
        QList<char32_t> caracteres;
        for (char32_t c = 0; c <= 0xFFFF; ++c)
            if (c < 0xD800 || c > 0xDFFF)
                caracteres << c;
        caracteres << 0x10000 << 0x1F600 << 0x10FFFF;
        for (char32_t c : caracteres) {
            const QString texto = QString::fromUcs4(&c, 1);
            // Characters QXmlStreamReader accepts must come back unchanged, vertical tab and form
            // feed as a single space, and any other character must be removed.
            const QString esperado = admiteXml(c) ? texto : c == u'\v' || c == u'\f' ? QStringLiteral(" ") : QString();
            // On failure the code point is printed in hexadecimal.
            QVERIFY2(TextoXml(texto) == esperado, qPrintable(QString::number(uint(c), 16)));
        }
    }

    void guardarEnCarpetaInexistenteEsError()
    {
        DocumentoXml doc;
        QVERIFY(doc.loadXML("<a/>"));
        // A missing parent folder makes save throw ErrorPrograma.
        QVERIFY_THROWS_EXCEPTION(ErrorPrograma, doc.save(m_dir.filePath("no/hay/carpeta.xml")));
    }
};

QTEST_GUILESS_MAIN(TestXml)
#include "tst_xml.moc"
