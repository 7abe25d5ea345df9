#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/xml/DocumentoXml.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace plataforma;

class TestXml : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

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
        QVERIFY(doc.loadXML("<x/>"));
        QVERIFY(!doc.load(escribe("malo.xml", contenido)));
        QVERIFY(doc.vacio());
        QVERIFY(doc.documentElement().isNull());
        QVERIFY(!doc.load(m_dir.filePath("no-existe.xml")));
    }

    void latin1EntraYSale()
    {
        const QString ruta = escribe("usuarios.xml",
                                     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                     "<Usuarios><Usuario><DNI>1</DNI><Nombre>Mu\xf1oz</Nombre></Usuario></Usuarios>");
        DocumentoXml doc;
        QVERIFY(doc.load(ruta));
        QCOMPARE(doc.selectSingleNode("//Nombre").text(), QStringLiteral("Muñoz"));

        const NodoXml usuario = doc.documentElement().appendChild("Usuario");
        usuario.appendChild("DNI").setText(QStringLiteral("2"));
        usuario.appendChild("Nombre").setText(QStringLiteral("Peña"));
        doc.documentElement().removeChild(doc.selectSingleNode("//Usuario[1]"));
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

    void consultaMalFormadaEsError()
    {
        DocumentoXml doc;
        QVERIFY(doc.loadXML("<a/>"));
        QVERIFY_THROWS_EXCEPTION(ErrorPrograma, doc.selectNodes("//a[["));
    }

    void guardarEnCarpetaInexistenteEsError()
    {
        DocumentoXml doc;
        QVERIFY(doc.loadXML("<a/>"));
        QVERIFY_THROWS_EXCEPTION(ErrorPrograma, doc.save(m_dir.filePath("no/hay/carpeta.xml")));
    }
};

QTEST_GUILESS_MAIN(TestXml)
#include "tst_xml.moc"
