/*
 * Checks that a request's lists of vacancies, resultas, courses and documents survive
 * GuardaSolicitudXML and CargaSolicitudXML through an ISO-8859-1 XML file in a temporary folder.
 * Helper functions fill recordsets row by row. The test class saves with guarda, then relee
 * rebuilds empty recordsets and loads the file into them, so every check runs against freshly read
 * data. Documents are not owned by the class: it aliases the module-wide
 * ModCargaFicheros::rsDocumentos. Failures are checked through the number or description of the
 * ErrorPrograma thrown.
 */
#include "catalogues/Catalogos.h"
#include "catalogues/ModCargaFicheros.h"
#include "GuionMensajes.h"
#include "LimiteTamano.h"

#include "documents/ModSolicitudXML.h"
#include "plataforma/nucleo/CodePage.h"
#include "plataforma/nucleo/ErrorPrograma.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstring>

using namespace plataforma;
using namespace ModSolicitudXML;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file shows up as a content
// mismatch in the caller rather than failing here.
QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Fills all eleven values of a place from orden. IdSolicitud is orden - 1, so orden 3 gets 2,
// which a test checks after reloading. Codes and names follow orden: orden 2 gives "A2", "Z2",
// "Área 2" and "Zona 2".
void anadePlaza(RecordsetPtr& rs, int orden, const QString& codigo, const QString& nombre)
{
    rs->AddNew();
    rs->SetValor("IdSolicitud", orden - 1);
    rs->SetValor("Orden", orden);
    rs->SetValor("CodConvocatoria", codigo);
    rs->SetValor("NomConvocatoria", nombre);
    rs->SetValor("Consejeria", QStringLiteral("Sanidad"));
    rs->SetValor("Localidad", QStringLiteral("Villanueva (Norva)"));
    rs->SetValor("CodArea", QStringLiteral("A%1").arg(orden));
    rs->SetValor("CodZona", QStringLiteral("Z%1").arg(orden));
    rs->SetValor("Area", QStringLiteral("Área %1").arg(orden));
    rs->SetValor("Zona", QStringLiteral("Zona %1").arg(orden));
    rs->SetValor("Demarcacion", QStringLiteral("Demarcación %1").arg(orden));
    rs->Update();
}

// The id is RecordCount() - 1 read after AddNew, so ids follow the order in which rows are added.
void anadeCurso(RecordsetPtr& rs, const QString& curso, const QString& centro)
{
    rs->AddNew();
    rs->SetValor("Curso", curso);
    rs->SetValor("NHoras", 20);
    rs->SetValor("Ano", 2024);
    rs->SetValor("Centro", centro);
    rs->SetValor("IdCurso", rs->RecordCount() - 1);
    rs->Update();
}

void anadeDocumento(RecordsetPtr& rs, const QString& documento, const QString& horas,
                    const QString& centro = QStringLiteral("Hospital General"))
{
    rs->AddNew();
    rs->SetValor("IdDocumento", rs->RecordCount() - 1);
    rs->SetValor("Documento", documento);
    rs->SetValor("Horas", horas);
    rs->SetValor("Fecha", QStringLiteral("01/02/2024"));
    rs->SetValor("Centro", centro);
    rs->Update();
}

// Copies every row as its values in field order, for comparing whole lists before saving and after
// reloading. It leaves the cursor at Eof.
QList<QVariantList> filas(RecordsetPtr& rs)
{
    QList<QVariantList> todas;
    // An empty recordset returns early so MoveFirst is never called on it.
    if (rs->RecordCount() == 0)
        return todas;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        QVariantList fila;
        for (int c = 0; c < rs->NumCampos(); ++c)
            fila << rs->Valor(c);
        todas << fila;
    }
    return todas;
}

// The exact declaration the saved file must start with. Its declared encoding is what the
// round-trip tests check byte by byte.
const QByteArray Cabecera = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";

} // namespace

// Needed so EstadoXml can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(ModSolicitudXML::EstadoXml)

class TestSolicitudXml : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Recreated empty by init before every test and again by relee before each load.
    RecordsetPtr m_vacantes, m_resultas, m_cursos;
    // Los documentos son siempre la lista del módulo.
    RecordsetPtr& m_documentos = ModCargaFicheros::rsDocumentos;

    // Ends in a separator because reads and writes build paths as carpeta() + fichero.
    QString carpeta() const { return m_dir.path() + u'/'; }

    // Uses the same default name as relee, so a save and a reload without arguments touch the same
    // file.
    void guarda(const QString& fichero = QStringLiteral("000000000___123A1.xml"))
    {
        // The argument order differs from CargaSolicitudXML: here it is file then folder, and
        // vacantes come before resultas. Swapping either would mix the lists. Documents are not
        // passed; they go through the module list.
        GuardaSolicitudXML(fichero, carpeta(), m_vacantes, m_resultas, m_cursos);
    }

    // Lee el fichero en listas nuevas y las deja en los miembros.
    EstadoXml relee(const QString& fichero = QStringLiteral("000000000___123A1.xml"))
    {
        // Loading into new, empty lists means every count afterwards reflects only what the file
        // held.
        ModCargaFicheros::CreaRSPlazasSolicitud(m_vacantes);
        ModCargaFicheros::CreaRSPlazasSolicitud(m_resultas);
        ModCargaFicheros::CreaRSCursos(m_cursos);
        ModCargaFicheros::CreaRSDocumentos(m_documentos);
        // Folder comes before file here, and resultas come before vacantes, the reverse of the
        // save call.
        return CargaSolicitudXML(carpeta(), fichero, m_resultas, m_vacantes, m_cursos);
    }

    // Writes raw bytes, so tests can build damaged or hand-made files. If the open fails, QVERIFY
    // returns from this function and marks the test failed.
    void escribe(const QString& fichero, const QByteArray& contenido)
    {
        QFile f(carpeta() + fichero);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }

private slots:
    // Qt Test runs this before each test function. Deleting the trace file lets later checks that
    // it does not exist see only what the current test's save wrote.
    void init()
    {
        ModCargaFicheros::CreaRSPlazasSolicitud(m_vacantes);
        ModCargaFicheros::CreaRSPlazasSolicitud(m_resultas);
        ModCargaFicheros::CreaRSCursos(m_cursos);
        ModCargaFicheros::CreaRSDocumentos(m_documentos);
        QFile::remove(RutaTraza());
    }

    // An empty save must be exactly the header plus four empty sections with no whitespace, and it
    // must read back as zero rows in all four lists.
    void listasVaciasDanElTextoMinimo()
    {
        GuionMensajes guion;
        guarda();
        QCOMPARE(lee(carpeta() + "000000000___123A1.xml"),
                 Cabecera + "<Plazas><Vacantes></Vacantes><Resultas></Resultas><Cursos></Cursos>"
                            "<Documentos></Documentos></Plazas>");
        relee();
        QCOMPARE(m_vacantes->RecordCount() + m_resultas->RecordCount() + m_cursos->RecordCount()
                     + m_documentos->RecordCount(),
                 0);
    }

    // Mixes three vacancies, one resulta, one course and one document. Course and document names
    // contain "&" so the rule for reading that character back is covered.
    void tresPlazasConSusOnceValores()
    {
        GuionMensajes guion;
        anadePlaza(m_vacantes, 1, "12345", QStringLiteral("Enfermería de urgencias"));
        anadePlaza(m_vacantes, 2, "00678", QStringLiteral("Quirófano"));
        anadePlaza(m_vacantes, 3, "99999", QStringLiteral("Atención primaria"));
        anadePlaza(m_resultas, 1, "55555", QStringLiteral("Pediatría"));
        anadeCurso(m_cursos, QStringLiteral("Calidad & seguridad"), QStringLiteral("Escuela & Centro"));
        anadeDocumento(m_documentos, QStringLiteral("Título & diploma"), "20", QStringLiteral("A&B"));
        // Captured before saving because relee replaces m_vacantes with a new recordset.
        const auto vacantes = filas(m_vacantes);
        guarda();
        // The save walks the lists to the end and leaves their cursors at Eof.
        QVERIFY(m_vacantes->Eof());
        QVERIFY(m_documentos->Eof());

        const QByteArray xml = lee(carpeta() + "000000000___123A1.xml");
        // Fixes the element order inside a Plaza: CodConvocatoria first, and Orden directly
        // followed by Localidad.
        QVERIFY(xml.contains("<Plaza><CodConvocatoria>12345</CodConvocatoria><NomConvocatoria>"));
        QVERIFY(xml.contains("<Orden>1</Orden><Localidad>"));

        relee();
        QCOMPARE(filas(m_vacantes), vacantes);
        QCOMPARE(m_vacantes->RecordCount(), 3);
        m_vacantes->MoveLast();
        // After loading, Orden is a 64-bit integer whatever type was stored before saving.
        QCOMPARE(m_vacantes->Valor("Orden").typeId(), QMetaType::LongLong);
        QCOMPARE(m_vacantes->Valor("IdSolicitud").toLongLong(), 2);
        QCOMPARE(m_resultas->RecordCount(), 1);
        // En el nombre y el centro de cursos y documentos, el "&" queda en blanco.
        m_cursos->MoveFirst();
        // Each "&" reads back as one space, so " & " becomes three spaces and "A&B" becomes "A B".
        QCOMPARE(m_cursos->Valor("Curso").toString(), QStringLiteral("Calidad   seguridad"));
        QCOMPARE(m_cursos->Valor("Centro").toString(), QStringLiteral("Escuela   Centro"));
        QCOMPARE(m_cursos->Valor("NHoras").toLongLong(), 20);
        m_documentos->MoveFirst();
        QCOMPARE(m_documentos->Valor("Documento").toString(), QStringLiteral("Título   diploma"));
        QCOMPARE(m_documentos->Valor("Centro").toString(), QStringLiteral("A B"));
    }

    // Covers markup characters, quotes, characters outside Latin-1, one outside the basic plane,
    // CR/LF and lone CR, whitespace only, and accented Latin-1 letters.
    void textoDelUsuarioIdaYVuelta_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("menor que") << QStringLiteral("a < b > c");
        QTest::newRow("ampersand") << QStringLiteral("I+D & más");
        QTest::newRow("comillas") << QStringLiteral("\"uno\" 'dos'");
        QTest::newRow("fuera de latin-1") << QStringLiteral("Precio 5 € — ok");
        QTest::newRow("fuera del plano básico") << QString::fromUtf8("clave \xF0\x9D\x84\x9E");
        QTest::newRow("saltos de línea") << QStringLiteral("línea\r\nsegunda\rtercera");
        QTest::newRow("solo blancos") << QStringLiteral("   ");
        QTest::newRow("acentos") << QStringLiteral("Peña, Ñ, ü");
    }

    // The file must stay pure Latin-1, yet every text, including characters outside Latin-1, must
    // come back unchanged. The same text also goes through a document's Horas field, cut to six
    // characters.
    void textoDelUsuarioIdaYVuelta()
    {
        QFETCH(QString, texto);
        GuionMensajes guion;
        anadePlaza(m_vacantes, 1, "12345", texto);
        anadeDocumento(m_documentos, QStringLiteral("Informe"), texto.left(6), QStringLiteral("C"));
        guarda();
        // For any of these texts, saving must write nothing to the trace file.
        QVERIFY(!QFile::exists(RutaTraza()));
        // Todo el fichero es ISO-8859-1: ningún byte de UTF-8 ni signos de sustitución.
        const QByteArray xml = lee(carpeta() + "000000000___123A1.xml");
        QVERIFY(xml.startsWith(Cabecera));
        QCOMPARE(QString::fromLatin1(xml).toLatin1(), xml);
        // 0xC3 is the UTF-8 lead byte of letters such as á and ñ. Its absence shows accented text
        // was not written as UTF-8.
        QVERIFY(!xml.contains("\xC3"));
        relee();
        m_vacantes->MoveFirst();
        QCOMPARE(m_vacantes->Valor("NomConvocatoria").toString(), texto);
        m_documentos->MoveFirst();
        QCOMPARE(m_documentos->Valor("Horas").toString(), texto.left(6));
    }

    // Lo que XML no admite (pegado en una caja, o en un dato de un catálogo)
    // no impide guardar ni llega al fichero, que se lee bien con cualquier
    // analizador; el resto del texto queda como estaba.
    void loQueXmlNoAdmiteNoLlegaAlFichero_data()
    {
        // Each row pairs the input with what should be read back. Control characters, U+FFFE and a
        // lone surrogate are dropped, a vertical tab becomes a space, and "&" and "<" are kept.
        // For example, "Norte\vSur" comes back as "Norte Sur" and "\x01" as an empty string.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("campana") << QStringLiteral("Norte\aSur") << QStringLiteral("NorteSur");
        QTest::newRow("escape") << QStringLiteral("\x1b[0mNorte") << QStringLiteral("[0mNorte");
        // The explicit length of 6 keeps the trailing NUL, which a plain literal would end at.
        QTest::newRow("nulo") << QString::fromUtf16(u"Norte\0", 6) << QStringLiteral("Norte");
        QTest::newRow("tabulador vertical") << QStringLiteral("Norte\vSur") << QStringLiteral("Norte Sur");
        QTest::newRow("U+FFFE") << QStringLiteral("Norte\uFFFE") << QStringLiteral("Norte");
        // 0xDC00 is a low surrogate with no high half before it, appended after the literal.
        QTest::newRow("mitad de un par sustituto") << QStringLiteral("Norte") + QChar(0xDC00) << QStringLiteral("Norte");
        QTest::newRow("solo un carácter de control") << QStringLiteral("\x01") << QString();
        QTest::newRow("solo un tabulador vertical") << QStringLiteral("\v") << QStringLiteral(" ");
        QTest::newRow("con & y <") << QStringLiteral("A&B\x02<C>") << QStringLiteral("A&B<C>");
    }

    // The bad text goes into both a place's Demarcacion and a course name, so both the plaza and
    // the course writers are exercised.
    void loQueXmlNoAdmiteNoLlegaAlFichero()
    {
        QFETCH(QString, texto);
        QFETCH(QString, guardado);
        GuionMensajes guion;
        anadePlaza(m_vacantes, 1, "12345", QStringLiteral("Plaza"));
        m_vacantes->MoveFirst();
        m_vacantes->SetValor("Demarcacion", texto);
        m_vacantes->Update();
        anadeCurso(m_cursos, texto, QStringLiteral("Centro"));
        guarda();
        QVERIFY(!QFile::exists(RutaTraza()));

        const QByteArray xml = lee(carpeta() + "000000000___123A1.xml");
        // An independent parser checks that the file is well-formed, not just readable by the
        // program's own loader. Decoding as Latin-1 matches the declared encoding.
        QXmlStreamReader lector(QString::fromLatin1(xml));
        while (!lector.atEnd())
            lector.readNext();
        QVERIFY2(!lector.hasError(), qPrintable(lector.errorString()));
        QCOMPARE(relee(), EstadoXml::Cargado);
        m_vacantes->MoveFirst();
        QCOMPARE(m_vacantes->Valor("Demarcacion").toString(), guardado);
        QCOMPARE(m_vacantes->Valor("NomConvocatoria").toString(), QStringLiteral("Plaza"));
        m_cursos->MoveFirst();
        // Course names also turn "&" into a space on reading, so "A&B<C>" is expected back as "A
        // B<C>".
        QCOMPARE(m_cursos->Valor("Curso").toString(), QString(guardado).replace(u'&', u' '));
    }

    // El disco se llena a mitad del guardado, con poco y con mucho que
    // escribir: el XML de antes queda entero y el error del sistema pasa a
    // quien guarda, en lugar de dejar un fichero vacío o cortado sin decir nada.
    void discoLlenoAMitad_data()
    {
        // The row names pick one small save and one that goes past 16 KB.
        QTest::addColumn<int>("plazas");
        QTest::newRow("una plaza, menos de 16 KB") << 1;
        QTest::newRow("trescientas plazas, más de 16 KB") << 300;
    }

    // A first save with one place sets the baseline. The larger save that follows must fail with
    // EFBIG, leave the old file byte-identical, and leave no extra file behind.
    void discoLlenoAMitad()
    {
        QFETCH(int, plazas);
        const QString fichero = QStringLiteral("000000000___123A1.xml");
        anadePlaza(m_vacantes, 1, QStringLiteral("00001"), QStringLiteral("Anterior"));
        {
            GuionMensajes guion;
            guarda(fichero);
        }
        const QByteArray antes = lee(carpeta() + fichero);
        QVERIFY(antes.contains("Anterior"));

        // Adds places 2 to plazas + 1, with codes padded to five digits, so 2 becomes "00002".
        for (int i = 2; i <= plazas + 1; ++i)
            anadePlaza(m_vacantes, i, QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')),
                       QStringLiteral("Plaza número %1 de la lista").arg(i));
        {
            // The size limit is only 8 bytes above the previous file, so the bigger save cannot
            // fit.
            LimiteTamano limite{rlim_t(antes.size() + 8)};
            QVERIFY(limite.puesto());
            GuionMensajes guion;
            try {
                guarda(fichero);
                QFAIL("el guardado no ha fallado");
            } catch (const ErrorPrograma& error) {
                // The message is the native path, a colon and a space, then the system's text for
                // EFBIG.
                QCOMPARE(error.descripcion(), QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(carpeta() + fichero),
                                                                           QString::fromLocal8Bit(std::strerror(EFBIG))));
            }
        }
        QCOMPARE(lee(carpeta() + fichero), antes);
        // Hidden files are listed too, so any temporary file left by the failed save would appear
        // here.
        QCOMPARE(QDir(carpeta()).entryList(QDir::Files | QDir::Hidden), QStringList{fichero});
        relee(fichero);
        QCOMPARE(m_vacantes->RecordCount(), 1);
    }

    // The second place lacks Zona. The load must throw error 91, yet keep both places read up to
    // that point, with the first one's Zona intact.
    void hijoQueFaltaPasaElErrorConLoLeidoHastaAhi()
    {
        escribe(QStringLiteral("incompleta.xml"),
                Cabecera + "<Plazas><Vacantes>"
                           "<Plaza><CodConvocatoria>11111</CodConvocatoria><NomConvocatoria>A</NomConvocatoria>"
                           "<Orden>1</Orden><Localidad>L</Localidad><Consejeria>C</Consejeria>"
                           "<IdSolicitud>0</IdSolicitud><CodArea>1</CodArea><CodZona>2</CodZona>"
                           "<Demarcacion>D</Demarcacion><Area>Ar</Area><Zona>Z</Zona></Plaza>"
                           "<Plaza><CodConvocatoria>22222</CodConvocatoria><NomConvocatoria>B</NomConvocatoria>"
                           "<Orden>2</Orden><Localidad>L</Localidad><Consejeria>C</Consejeria>"
                           "<IdSolicitud>1</IdSolicitud><CodArea>1</CodArea><CodZona>2</CodZona>"
                           "<Demarcacion>D</Demarcacion><Area>Ar</Area></Plaza>"
                           "</Vacantes><Resultas></Resultas><Cursos></Cursos><Documentos></Documentos></Plazas>");
        try {
            relee(QStringLiteral("incompleta.xml"));
            QFAIL("un hijo que falta debe ser un error");
        } catch (const ErrorPrograma& e) {
            QCOMPARE(e.numero(), 91);
        }
        QCOMPARE(m_vacantes->RecordCount(), 2);
        m_vacantes->MoveFirst();
        QCOMPARE(m_vacantes->Valor("Zona").toString(), QStringLiteral("Z"));
    }

    // NHoras is an integer field. An empty element there must raise error 13 instead of reading as
    // zero.
    void elementoVacioEnCampoEnteroEsError13()
    {
        escribe(QStringLiteral("vacio.xml"),
                Cabecera + "<Plazas><Vacantes></Vacantes><Resultas></Resultas><Cursos><CursoRealizado>"
                           "<Curso>X</Curso><NHoras></NHoras><Ano>2020</Ano><Centro>C</Centro><IdCurso>0</IdCurso>"
                           "</CursoRealizado></Cursos><Documentos></Documentos></Plazas>");
        try {
            relee(QStringLiteral("vacio.xml"));
            QFAIL("un número vacío debe ser un error");
        } catch (const ErrorPrograma& e) {
            QCOMPARE(e.numero(), 13);
        }
    }

    // Un fichero que falta no es un error; uno que está pero no es el XML de
    // una solicitud tampoco, pero se dice, para que guardar no lo pise sin
    // preguntar. Ninguno de los dos añade nada.
    void ficheroQueFaltaOMalFormadoNoCargaNada_data()
    {
        // A null array means no file is written (NoExiste). Any file present but not a complete
        // request is Danado.
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<EstadoXml>("estado");
        const QByteArray entero = Cabecera + "<Plazas><Vacantes></Vacantes><Resultas></Resultas><Cursos></Cursos>"
                                             "<Documentos></Documentos></Plazas>";
        QTest::newRow("falta") << QByteArray() << EstadoXml::NoExiste;
        // Non-null but empty, so a zero-byte file is written.
        QTest::newRow("vacío") << QByteArray("") << EstadoXml::Danado;
        QTest::newRow("mal formado") << QByteArray("<Plazas><Vacantes></Plazas>") << EstadoXml::Danado;
        // Dropping the last three bytes breaks the closing </Plazas> tag.
        QTest::newRow("cortado") << entero.left(entero.size() - 3) << EstadoXml::Danado;
        QTest::newRow("no es XML") << QByteArray("PK\x03\x04 esto es otra cosa") << EstadoXml::Danado;
        QTest::newRow("otro XML") << QByteArray("<Vacantes><Plaza/></Vacantes>") << EstadoXml::Danado;
        QTest::newRow("entero") << entero << EstadoXml::Cargado;
    }

    void ficheroQueFaltaOMalFormadoNoCargaNada()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(EstadoXml, estado);
        GuionMensajes guion;
        // isNull rather than isEmpty, so the empty row still writes its zero-byte file.
        if (!contenido.isNull())
            escribe(QStringLiteral("roto.xml"), contenido);
        QCOMPARE(relee(QStringLiteral("roto.xml")), estado);
        QCOMPARE(m_vacantes->RecordCount() + m_cursos->RecordCount(), 0);
    }

    // Una lista que está dos veces no se lee solo la primera: el guardado
    // siguiente perdería lo de la segunda. Es un error que dice qué lista es,
    // y no añade nada.
    void listaDosVecesEsUnError_data()
    {
        // One row per section name, each duplicated in turn.
        QTest::addColumn<QString>("seccion");
        for (const char* nombre : {"Vacantes", "Resultas", "Cursos", "Documentos"})
            QTest::newRow(nombre) << QString::fromLatin1(nombre);
    }

    // Saves one item in each list, then copies the chosen section right after itself.
    void listaDosVecesEsUnError()
    {
        QFETCH(QString, seccion);
        GuionMensajes guion;
        anadePlaza(m_vacantes, 1, QStringLiteral("11111"), QStringLiteral("A"));
        anadePlaza(m_resultas, 1, QStringLiteral("22222"), QStringLiteral("B"));
        anadeCurso(m_cursos, QStringLiteral("Curso"), QStringLiteral("Centro"));
        anadeDocumento(m_documentos, QStringLiteral("Doc"), QStringLiteral("1"));
        guarda();
        const QString fichero = QStringLiteral("000000000___123A1.xml");
        QByteArray xml = lee(carpeta() + fichero);
        // For "Cursos", desde is where "<Cursos>" starts and hasta is just past "</Cursos>". The
        // slice between them is the whole section, inserted right after the original.
        const QByteArray cierre = "</" + seccion.toLatin1() + '>';
        const qsizetype desde = xml.indexOf('<' + seccion.toLatin1() + '>');
        const qsizetype hasta = xml.indexOf(cierre) + cierre.size();
        xml.insert(hasta, xml.mid(desde, hasta - desde));
        escribe(fichero, xml);

        try {
            relee(fichero);
            QFAIL("una lista dos veces debe ser un error");
        } catch (const ErrorPrograma& e) {
            QCOMPARE(e.descripcion(), QStringLiteral("La lista de %1 está más de una vez en %2.").arg(seccion, fichero));
        }
        // Nothing is added to any list, including lists that come before the duplicated section.
        QCOMPARE(m_vacantes->RecordCount() + m_resultas->RecordCount() + m_cursos->RecordCount()
                     + m_documentos->RecordCount(),
                 0);
    }

    // La cuenta de cada lista es de 16 bits: una más larga no se lee vacía,
    // es un error de desbordamiento que dice qué lista es, y no añade nada.
    void listaDeMasDe32767Elementos_data()
    {
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<int>("elementos");
        QTest::newRow("40000 vacantes") << QStringLiteral("Vacantes") << 40000;
        QTest::newRow("32768 resultas") << QStringLiteral("Resultas") << 32768;
        QTest::newRow("32768 documentos") << QStringLiteral("Documentos") << 32768;
        QTest::newRow("32767 resultas se leen") << QStringLiteral("Resultas") << 32767;
    }

    void listaDeMasDe32767Elementos()
    {
        QFETCH(QString, seccion);
        QFETCH(int, elementos);
        // Documents use the <Doc> record; vacancies and resultas share the <Plaza> record.
        const QByteArray registro = seccion == QLatin1String("Documentos")
            ? QByteArray("<Doc><Documento>D</Documento><IdDocumento>0</IdDocumento><Horas>1</Horas>"
                         "<Fecha>F</Fecha><Centro>C</Centro></Doc>")
            : QByteArray("<Plaza><CodConvocatoria>1</CodConvocatoria><NomConvocatoria>N</NomConvocatoria>"
                         "<Orden>1</Orden><Localidad>L</Localidad><Consejeria>C</Consejeria>"
                         "<IdSolicitud>0</IdSolicitud><CodArea>A</CodArea><CodZona>Z</CodZona>"
                         "<Demarcacion>D</Demarcacion><Area>Ar</Area><Zona>Zo</Zona></Plaza>");
        QByteArray xml = Cabecera + "<Plazas>";
        // All four sections are always written in the same order, and only the chosen one is
        // filled.
        for (const char* nombre : {"Vacantes", "Resultas", "Cursos", "Documentos"}) {
            xml += QByteArray("<") + nombre + '>';
            if (seccion == QLatin1String(nombre))
                xml += registro.repeated(elementos);
            xml += QByteArray("</") + nombre + '>';
        }
        escribe(QStringLiteral("larga.xml"), xml + "</Plazas>");

        // A reference to the member list, so it sees the recordset that relee creates.
        RecordsetPtr& lista = seccion == QLatin1String("Documentos") ? m_documentos
            : seccion == QLatin1String("Resultas")                   ? m_resultas
                                                                     : m_vacantes;
        // 32767 is the largest count allowed, and that many rows must load.
        if (elementos <= 32767) {
            QCOMPARE(relee(QStringLiteral("larga.xml")), EstadoXml::Cargado);
            QCOMPARE(lista->RecordCount(), elementos);
            return;
        }
        try {
            relee(QStringLiteral("larga.xml"));
            QFAIL("una lista de más de 32767 elementos debe ser un error");
        } catch (const ErrorPrograma& e) {
            // Overflow is error 6, and its text names the section, the file and the actual count.
            QCOMPARE(e.numero(), 6);
            QCOMPARE(e.descripcion(), QStringLiteral("La lista de %1 de larga.xml tiene %2 elementos y no puede "
                                                     "tener más de 32767.")
                                          .arg(seccion)
                                          .arg(elementos));
        }
        // Courses are never filled in this test, so they are left out of the count.
        QCOMPARE(m_vacantes->RecordCount() + m_resultas->RecordCount() + m_documentos->RecordCount(), 0);
    }
};

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestSolicitudXml)
#include "tst_solicitud_xml.moc"
