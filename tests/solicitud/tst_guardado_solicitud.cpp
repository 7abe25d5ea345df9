// Guardar la solicitud: lo que queda en el documento y en el XML guardados,
// con las dos plantillas, y que un guardado que falla no estropea el par que
// ya estaba.
#include "GuionMensajes.h"
#include "SolicitudPrueba.h"

#include "catalogues/Catalogos.h"
#include "documents/ModSolicitudXML.h"
#include "documents/ModWord.h"
#include "documents/ParSolicitud.h"
#include "users/frmCreaPwd.h"
#include "LimiteTamano.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace plataforma;
using namespace solicitud_prueba;

namespace {

// Lo que Qt añade según quién ejecuta la prueba (al administrador, todo).
constexpr QFile::Permissions ParaEsteUsuario{QFile::ReadUser | QFile::WriteUser | QFile::ExeUser};

const QString Doc = QStringLiteral("12345678Z_10101A1.doc");
const QString Xml = QStringLiteral("12345678Z_10101A1.xml");

// Returns the SHA-256 of the whole file, or an empty array when the file cannot be opened, so a
// missing file only equals another missing file.
QByteArray huella(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Fingerprint of the saved pair; the defaulted comparison is true only when both the document hash
// and the XML hash match.
struct Par {
    QByteArray doc, xml;
    bool operator==(const Par&) const = default;
};

// programa.solicitudes() is joined directly to the file name, so it must already end with a
// separator.
Par parGuardado(const ProgramaPrueba& programa)
{
    return {huella(programa.solicitudes() + Doc), huella(programa.solicitudes() + Xml)};
}

// Todo lo que hay, oculto o no, salvo el fichero vacío del bloqueo, que se queda.
QStringList sinTemporales(const ProgramaPrueba& programa)
{
    // Hidden entries are included so that a hidden working folder left behind by a save shows up;
    // sorting by name makes the expected list {Doc, Xml} come out in that order.
    QStringList todo =
        QDir(programa.solicitudes()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    todo.removeOne(QStringLiteral(".bloqueo"));
    return todo;
}

// Las listas de un XML guardado, leídas como las lee la carga de una solicitud.
struct ListasLeidas {
    // Vacancies and "resultas" are read into separate recordsets; the documents list is not a
    // member but the global ModCargaFicheros::rsDocumentos, which the tests read directly.
    RecordsetPtr vacantes, resultas, cursos;
    explicit ListasLeidas(const QString& carpeta)
    {
        // Each recordset is created with the layout the load expects before CargaSolicitudXML
        // fills it.
        ModCargaFicheros::CreaRSPlazasSolicitud(vacantes);
        ModCargaFicheros::CreaRSPlazasSolicitud(resultas);
        ModCargaFicheros::CreaRSCursos(cursos);
        ModCargaFicheros::CreaRSDocumentos(ModCargaFicheros::rsDocumentos);
        // The load takes resultas before vacantes, the reverse of the member order.
        ModSolicitudXML::CargaSolicitudXML(carpeta, Xml, resultas, vacantes, cursos);
    }
};

// Prefix of every save-failure message: the full path of the document followed by a blank line,
// with the reason appended by the caller.
QString noGuardada(const QString& carpeta)
{
    return QStringLiteral("No se ha guardado la solicitud «%1».\n\n").arg(carpeta + Doc);
}

// Builds "path: description" from the C library's strerror text, converted from the local 8-bit
// encoding, so the expected text follows the C library's current language.
QString errorDelSistema(const QString& ruta, int e)
{
    return ruta + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e));
}

// Contesta a la ventana de contraseña en cuanto se abra.
void creaContrasena(const QString& clave)
{
    // The dialog is modal and opens inside the save call, so it cannot be answered after trigger()
    // returns; a timer owned by qApp polls for it instead.
    auto* sondeo = new QTimer(qApp);
    QObject::connect(sondeo, &QTimer::timeout, sondeo, [sondeo, clave] {
        auto* ventana = qobject_cast<frmCreaPwd*>(QApplication::activeModalWidget());
        // Ticks before the password dialog is the active, visible modal widget do nothing.
        if (!ventana || !ventana->isVisible())
            return;
        // The timer deletes itself on the first answer, so the dialog is filled and accepted
        // exactly once.
        sondeo->deleteLater();
        // The same key goes into both boxes so the confirmation matches.
        for (const char* casilla : {"txtPwd_0", "txtPwd_1"})
            ventana->findChild<QLineEdit*>(QLatin1String(casilla))->setText(clave);
        ventana->findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->click();
    });
    sondeo->start(5);
}

// "W97" makes the fake processor report version "7.4"; any other routine reports "16.0", and the
// reported version is what sends the save down the W97 or WXP path.
void usaVersion(ProgramaPrueba& programa, const QString& rutina)
{
    programa.procesador->textoVersion = rutina == QLatin1String("W97") ? QStringLiteral("7.4") : QStringLiteral("16.0");
}

} // namespace

class TestGuardadoSolicitud : public QObject {
    Q_OBJECT

private slots:
    // Each test starts without a processor object, because several tests check that saving leaves
    // it null.
    void init() { ModWord::objWord.reset(); }
    void cleanup()
    {
        ProgramaPrueba::cierraFormularios();
        ModWord::objWord.reset();
    }

    // Each routine runs twice, with and without OptNo checked.
    void cadaControlConTagEnSuCampo_data()
    {
        QTest::addColumn<QString>("rutina");
        QTest::addColumn<bool>("optNo");
        QTest::newRow("W97") << "W97" << false;
        QTest::newRow("WXP") << "WXP" << false;
        QTest::newRow("W97 con OptNo") << "W97" << true;
        QTest::newRow("WXP con OptNo") << "WXP" << true;
    }

    // Cada uno de los 53 controles con Tag deja su valor en su campo; los
    // combos, también en el campo de su Tag con "1". Con OptNo, WXP deja sin
    // marcar las casillas del servicio de salud y del carácter del destino.
    void cadaControlConTagEnSuCampo()
    {
        QFETCH(QString, rutina);
        QFETCH(bool, optNo);
        ProgramaPrueba programa;
        usaVersion(programa, rutina);
        registraUsuario(programa, QStringLiteral("12345678Z"));
        // The clock is fixed so that the print date in the header can be compared exactly.
        RelojFijo reloj(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        // These three options are checked so that the health-service and destination boxes have a
        // marked value to lose when OptNo is set.
        f->datos.optSSNorva->setChecked(true);
        f->datos.optDefinitivo->setChecked(true);
        f->datos.optOtras->setChecked(true);
        int textos = 0, opciones = 0, combos = 0;
        for (const ControlFormulario& c : f->Controles()) {
            if (c.Tag.isEmpty())
                continue;
            // NDNI is skipped because the program fills it with the registered user's identifier,
            // checked separately after the save.
            if (c.tipo == TipoControl::CuadroTexto && c.Tag != QLatin1String("NDNI")) {
                static_cast<QLineEdit*>(c.control)->setText(QStringLiteral("texto de ") + c.Tag);
                ++textos;
            } else if (c.tipo == TipoControl::ComboDatos && c.Tag != QLatin1String("CUERPOOESCALA")
                       && c.Tag != QLatin1String("GRUPO")) {
                static_cast<DataCombo*>(c.control)->SetValue(QStringLiteral("combo ") + c.Tag);
                ++combos;
            } else if (c.tipo == TipoControl::BotonOpcion) {
                ++opciones;
            }
        }
        // 25 boxes written plus NDNI make 26 text boxes, 9 combos written plus the 2 skipped make
        // 11, and there are 16 option buttons: 26 + 11 + 16 = 53 controls with a Tag.
        QCOMPARE(textos + 1, 26);
        QCOMPARE(combos + 2, 11);
        QCOMPARE(opciones, 16);
        if (optNo)
            f->datos.OptNo->setChecked(true);
        habilitaMenu(*f);
        GuionMensajes guion; // ni un aviso
        // Action 2000 is the save entry; the script above has no expected messages, so any message
        // during the save is unexpected.
        f->mnuP(2000)->trigger();

        // The document is opened after the save, and every field is compared with what the control
        // holds now.
        Lectura guardado(programa.solicitudes() + Doc);
        for (const ControlFormulario& c : f->Controles()) {
            if (c.Tag.isEmpty())
                continue;
            switch (c.tipo) {
            case TipoControl::CuadroTexto:
                QCOMPARE(guardado.campo(c.Tag), static_cast<QLineEdit*>(c.control)->text());
                break;
            case TipoControl::ComboDatos:
                QCOMPARE(guardado.campo(c.Tag), static_cast<DataCombo*>(c.control)->Text());
                // Each combo's text is also expected in a second field whose name is its Tag
                // followed by "1".
                QCOMPARE(guardado.campo(c.Tag + u'1'), static_cast<DataCombo*>(c.control)->Text());
                break;
            case TipoControl::BotonOpcion: {
                // Only for WXP with OptNo do these four boxes lose their mark; in every other case
                // a box is marked exactly when its option button is checked.
                const bool sinValor = optNo && rutina == QLatin1String("WXP")
                                      && QStringList{"NORVA", "SSOTROS", "DEFINITIVO", "TEMPORAL"}.contains(c.Tag);
                QCOMPARE(guardado.casilla(c.Tag), !sinValor && static_cast<QRadioButton*>(c.control)->isChecked());
                break;
            }
            case TipoControl::Otro:
                QFAIL(qPrintable(QStringLiteral("control con Tag de otra clase: ") + c.Tag));
            }
        }
        QCOMPARE(guardado.campo(QStringLiteral("NDNI")), QStringLiteral("12345678Z"));
        QCOMPARE(guardado.casilla(QStringLiteral("NORVA")), !(optNo && rutina == QLatin1String("WXP")));
        // The DNICAB bookmark is selected before the header text is searched.
        guardado.doc.Bookmarks(QStringLiteral("DNICAB")).Select();
        QVERIFY(guardado.texto().contains(QStringLiteral("DNI: 12345678Z")));
        QVERIFY(guardado.texto().contains(QStringLiteral("Fecha de impresión: 15/12/2026 14:05:09")));
        QVERIFY(!guardado.texto().contains(QStringLiteral("BORRADOR")));
        // Guardar no imprime y deja el procesador cerrado.
        QVERIFY(programa.procesador->impresos().isEmpty());
        // After saving, the processor object is released, the form's timer is stopped and action
        // 1000 is enabled again.
        QVERIFY(!ModWord::objWord);
        QVERIFY(!f->Timer1().isActive());
        QVERIFY(f->mnuP(1000)->isEnabled());
        // Only the document and the XML remain, apart from the lock file.
        QCOMPARE(sinTemporales(programa), QStringList({Doc, Xml}));
    }

    void tablaDeCursos_data()
    {
        QTest::addColumn<QString>("rutina");
        QTest::addColumn<int>("n");
        // Row counts include the header row: 35 courses fill one table (36 rows), the 36th starts
        // a second table with a header and one course (2 rows), and 70 fill two tables of 36.
        QTest::addColumn<QList<int>>("filas"); // de cada tabla de cursos, títulos incluidos
        for (const char* rutina : {"W97", "WXP"}) {
            const QString r = QLatin1String(rutina);
            // Zero courses still leave the template table with only its header row.
            QTest::addRow("%s sin cursos", rutina) << r << 0 << QList<int>{1};
            QTest::addRow("%s 35", rutina) << r << 35 << QList<int>{36};
            QTest::addRow("%s 36", rutina) << r << 36 << QList<int>{36, 2};
            QTest::addRow("%s 70", rutina) << r << 70 << QList<int>{36, 36};
        }
    }

    // 35 cursos por hoja: la tabla de la plantilla y, detrás, una tabla con
    // sus títulos por cada hoja más. Las listas y las marcas se guardan.
    void tablaDeCursos()
    {
        QFETCH(QString, rutina);
        QFETCH(int, n);
        QFETCH(QList<int>, filas);
        ProgramaPrueba programa;
        usaVersion(programa, rutina);
        registraUsuario(programa, QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        anadeCursos(n);
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 3, 10000);
        anadePlazas(ModCargaFicheros::rsResultasSolicitadas, 2, 20000);
        anadeDocumentos(4);
        habilitaMenu(*f);
        f->mnuP(2000)->trigger();

        Lectura guardado(programa.solicitudes() + Doc);
        // The template has 7 tables; every extra sheet adds one, e.g. 70 courses give 2 course
        // tables and 8 tables in all.
        QCOMPARE(guardado.tablas(), 7 + filas.size() - 1);
        int curso = 0;
        for (int t = 0; t < filas.size(); ++t) {
            // Course tables start at table 3 and follow one another, and the course number keeps
            // counting across tables.
            QCOMPARE(guardado.filas(3 + t), filas[t]);
            QCOMPARE(guardado.celda(3 + t, 1, 1), QStringLiteral("Curso"));
            QCOMPARE(guardado.celda(3 + t, 1, 3), QStringLiteral("Año"));
            for (int fila = 2; fila <= filas[t]; ++fila) {
                ++curso;
                QCOMPARE(guardado.celda(3 + t, fila, 1), QStringLiteral("curso %1").arg(curso));
                // Course number i is expected to have 10 + i in the second column, as anadeCursos
                // fills it.
                QCOMPARE(guardado.celda(3 + t, fila, 2), QString::number(10 + curso));
                QCOMPARE(guardado.celda(3 + t, fila, 4), QStringLiteral("Escuela %1").arg(curso));
            }
        }
        QCOMPARE(curso, n);
        // Las plazas y los documentos solo se escriben al imprimir.
        QCOMPARE(guardado.filas(guardado.tablas()), 2);
        for (const char* marca : {"-&C&-", "-&D&-", "-&V&-", "-&R&-"})
            QCOMPARE(guardado.texto().count(QLatin1String(marca)), rutina == QLatin1String("W97") ? 1 : 0);

        // The XML is read back with the same routine the program uses when loading a request, and
        // every list keeps its count.
        ListasLeidas listas(programa.solicitudes());
        QCOMPARE(listas.cursos->RecordCount(), n);
        QCOMPARE(listas.vacantes->RecordCount(), 3);
        QCOMPARE(listas.resultas->RecordCount(), 2);
        QCOMPARE(ModCargaFicheros::rsDocumentos->RecordCount(), 4);
    }

    // Lo que tengan las cajas se guarda y se lee igual, también más allá de
    // lo que deja escribir su longitud máxima; en los nombres de cursos y
    // documentos el "&" se guarda como un blanco.
    void textosDelUsuario_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("comillas y marcas") << "O'Neill \"el <mayor>\" & Cía | 1º ¿sí?";
        QTest::newRow("acentos y eñes") << "Núñez Ibáñez, Çà ÿ";
        QTest::newRow("fuera de Latin-1") << "€ Ŵ 中文 😀";
        // 100 characters is more than some boxes allow the user to type.
        QTest::newRow("100 caracteres") << QString(100, u'ñ');
        QTest::newRow("blancos") << "  dos  ";
    }

    void textosDelUsuario()
    {
        QFETCH(QString, texto);
        ProgramaPrueba programa;
        registraUsuario(programa, QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        f->datos.txtNombre->setText(texto);
        f->datos.txtDomicilio->setText(texto);
        auto& cursos = ModCargaFicheros::rsCursos;
        cursos->AddNew();
        cursos->SetValor(QStringLiteral("Curso"), texto);
        cursos->SetValor(QStringLiteral("Centro"), texto);
        cursos->SetValor(QStringLiteral("NHoras"), 20);
        cursos->SetValor(QStringLiteral("Ano"), 2020);
        cursos->SetValor(QStringLiteral("IdCurso"), 1);
        cursos->Update();
        // The convocation name is cut to 40 characters; the expected name read back is that text
        // followed by " 1".
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 1, 10000, texto.left(40));
        habilitaMenu(*f);
        GuionMensajes guion;
        f->mnuP(2000)->trigger();

        Lectura guardado(programa.solicitudes() + Doc);
        QCOMPARE(guardado.campo(QStringLiteral("NOMBRE")), texto);
        QCOMPARE(guardado.campo(QStringLiteral("DOMICILIO")), texto);
        // Table 3, row 2 holds the only course: column 1 is its name and column 4 its centre.
        QCOMPARE(guardado.celda(3, 2, 1), texto);
        QCOMPARE(guardado.celda(3, 2, 4), texto);
        ListasLeidas listas(programa.solicitudes());
        listas.cursos->MoveFirst();
        // Only the course name read back from the XML has "&" turned into a blank; the document
        // cell keeps it.
        QCOMPARE(listas.cursos->Valor(QStringLiteral("Curso")).toString(), QString(texto).replace(u'&', u' '));
        listas.vacantes->MoveFirst();
        QCOMPARE(listas.vacantes->Valor(QStringLiteral("NomConvocatoria")).toString(),
                 QStringLiteral("%1 1").arg(texto.left(40)));
    }

    // Caracteres de control en los datos (en una caja a la que el programa
    // pone el texto, en la demarcación de una plaza o en un curso, que vienen
    // de los catálogos y de las listas): el guardado sigue sin avisos y ni el
    // documento ni el XML llevan nada que XML no admita.
    void caracteresDeControlNoImpidenGuardar_data()
    {
        QTest::addColumn<QString>("rutina");
        QTest::newRow("W97") << "W97";
        QTest::newRow("WXP") << "WXP";
    }

    void caracteresDeControlNoImpidenGuardar()
    {
        QFETCH(QString, rutina);
        ProgramaPrueba programa;
        usaVersion(programa, rutina);
        registraUsuario(programa, QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        rellenaDatos(*f);
        // The bell and escape characters are expected to be dropped, giving "CalleMayor, 3".
        f->datos.txtDomicilio->setText(QStringLiteral("Calle\aMayor\x1b, 3"));
        anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 2, 10000);
        ModCargaFicheros::rsVacantesSolicitadas->MoveFirst();
        // The noncharacter U+FFFE is dropped as well as the bell, so "NorteSur" is read back.
        ModCargaFicheros::rsVacantesSolicitadas->SetValor(QStringLiteral("Demarcacion"), QStringLiteral("Norte\aSur\uFFFE"));
        ModCargaFicheros::rsVacantesSolicitadas->Update();
        anadeCursos(1);
        ModCargaFicheros::rsCursos->MoveFirst();
        ModCargaFicheros::rsCursos->SetValor(QStringLiteral("Curso"), QStringLiteral("Curso\x01 de calidad\x1f"));
        ModCargaFicheros::rsCursos->Update();
        habilitaMenu(*f);
        {
            // The script is scoped so that it ends right after the save.
            GuionMensajes guion;
            f->mnuP(2000)->trigger();
        }
        const QString carpeta = programa.solicitudes();
        QCOMPARE(sinTemporales(programa), QStringList({Doc, Xml}));
        // Reads the whole text and returns the parser's error message, or an empty string when the
        // XML is well formed.
        const auto bienFormado = [](const QString& xml) {
            QXmlStreamReader lector(xml);
            while (!lector.atEnd())
                lector.readNext();
            return lector.hasError() ? lector.errorString() : QString();
        };
        Lectura guardado(carpeta + Doc);
        // Checks the saved document's XML content, not just its fields.
        QCOMPARE(bienFormado(guardado.xml), QString());
        QCOMPARE(guardado.campo(QStringLiteral("DOMICILIO")), QStringLiteral("CalleMayor, 3"));
        QCOMPARE(guardado.celda(3, 2, 1), QStringLiteral("Curso de calidad"));
        QFile xml(carpeta + Xml);
        QVERIFY(xml.open(QIODevice::ReadOnly));
        // The saved XML file is decoded as Latin-1 before it is parsed.
        QCOMPARE(bienFormado(QString::fromLatin1(xml.readAll())), QString());
        ListasLeidas listas(carpeta);
        listas.vacantes->MoveFirst();
        QCOMPARE(listas.vacantes->Valor(QStringLiteral("Demarcacion")).toString(), QStringLiteral("NorteSur"));
        listas.cursos->MoveFirst();
        QCOMPARE(listas.cursos->Valor(QStringLiteral("Curso")).toString(), QStringLiteral("Curso de calidad"));
    }

    // Cada fallo del guardado se cuenta con su descripción, el par anterior
    // queda entero y no queda ningún fichero a medias; "Sí" al cerrar no
    // cierra el formulario si no se pudo guardar.
    void falloAlGuardar_data()
    {
        QTest::addColumn<QString>("rutina");
        QTest::addColumn<QString>("fallo");
        // Each of the two routines is combined with each of the four failures, eight rows in all.
        for (const char* rutina : {"W97", "WXP"})
            for (const char* fallo : {"plantilla", "carpeta", "procesador", "xml"})
                QTest::addRow("%s %s", rutina, fallo) << QString::fromLatin1(rutina) << QString::fromLatin1(fallo);
    }

    void falloAlGuardar()
    {
        QFETCH(QString, rutina);
        QFETCH(QString, fallo);
        ProgramaPrueba programa;
        usaVersion(programa, rutina);
        registraUsuario(programa, QStringLiteral("12345678Z"));
        // A QPointer lets the end of the test detect whether closing deleted the form.
        QPointer<frmSolicitudes> f = programa.abre();
        rellenaDatos(*f);
        anadeCursos(2);
        habilitaMenu(*f);
        // A first save that succeeds creates the pair that every failure must leave intact.
        f->mnuP(2000)->trigger();
        const Par anterior = parGuardado(programa);
        QVERIFY(!anterior.doc.isEmpty() && !anterior.xml.isEmpty());
        f->datos.txtNombre->setText(QStringLiteral("Cambiado"));

        const QString carpeta = programa.solicitudes();
        // The guard clears the immutable flag and gives the owner full rights again on every way
        // out, including a skip, so the folder can be removed afterwards.
        const auto repone = qScopeGuard([&] {
            // Permission bits do not stop root from writing, so for root the folder is also made
            // immutable.
            if (geteuid() == 0)
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), carpeta});
            QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        QStringList avisos;
        std::optional<LimiteTamano> limite;
        if (fallo == QLatin1String("plantilla")) {
            QVERIFY(QFile::remove(programa.carpeta() + QStringLiteral("/ficheros/DOT_11111/Plantilla") + rutina
                                  + QStringLiteral(".dot")));
            avisos << QStringLiteral("No se encuentra este archivo.");
        } else if (fallo == QLatin1String("carpeta")) {
            QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner);
            if (geteuid() == 0)
                QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), carpeta});
            // If a file can still be created in the folder, the failure cannot be produced and the
            // row is skipped.
            if (QFile(carpeta + QStringLiteral("prueba")).open(QIODevice::WriteOnly))
                QSKIP("No se puede dejar la carpeta de solo lectura");
            avisos << carpeta + QStringLiteral(": Permiso denegado");
        } else if (fallo == QLatin1String("procesador")) {
            programa.procesador->hayProcesador = false;
            avisos << QStringLiteral("No se puede iniciar el procesador de textos: LibreOffice no está instalado.");
        } else {
            // El XML no cabe en el disco y el documento, más pequeño, sí: el
            // aviso da lo que impidió escribirlo, no un error de E/S cualquiera.
            anadePlazas(ModCargaFicheros::rsVacantesSolicitadas, 300, 10000);
            const qint64 doc = QFileInfo(carpeta + Doc).size();
            // A file size limit of twice the document's size lets the document be written but not
            // the XML, so the expected reason is EFBIG for the XML path.
            limite.emplace(rlim_t(doc * 2));
            QVERIFY(limite->puesto());
            avisos << errorDelSistema(carpeta + Xml, EFBIG);
        }
        // El aviso del guardado nombra la solicitud guardada.
        avisos.last() = noGuardada(carpeta) + avisos.last();
        {
            GuionMensajes guion;
            for (const QString& aviso : avisos)
                guion.espera(aviso, Respuesta::Aceptar,
                             aviso.startsWith(QLatin1String("Formato")) ? Icono::Exclamacion : Icono::Ninguno);
            f->mnuP(2000)->trigger();
        }
        QVERIFY(parGuardado(programa) == anterior);
        QVERIFY(!ModWord::objWord);
        {
            GuionMensajes guion;
            // Answering "Yes" to the close question saves again, so the same messages are expected
            // a second time and the close is refused.
            guion.espera(QStringLiteral("La aplicación se cerrará, ¿desea guardar los cambios?"), Respuesta::Si);
            for (const QString& aviso : avisos)
                guion.espera(aviso);
            QVERIFY(!f->close());
        }
        QVERIFY(f && f->isVisible());
        QCOMPARE(f->datos.txtNombre->text(), QStringLiteral("Cambiado"));
        QVERIFY(parGuardado(programa) == anterior);
        // The size limit is lifted before anything else is written.
        limite.reset();
        // The read-only folder case stops here, leaving the scope guard to restore the folder.
        if (fallo == QLatin1String("carpeta"))
            return;
        QCOMPARE(sinTemporales(programa), QStringList({Doc, Xml}));
        // Arreglado el fallo, el mismo formulario guarda.
        programa.procesador->hayProcesador = true;
        // Only one template was removed, so the version is switched to make the save use the other
        // routine, whose template is still present.
        if (fallo == QLatin1String("plantilla")) // la de la otra rutina sigue ahí
            ModWord::strVersionWord = rutina == QLatin1String("W97") ? QStringLiteral("16") : QStringLiteral("7");
        GuionMensajes guion;
        f->mnuP(2000)->trigger();
        // The pair now differs from the previous one and holds the changed name.
        QVERIFY(!(parGuardado(programa) == anterior));
        QCOMPARE(Lectura(carpeta + Doc).campo(QStringLiteral("NOMBRE")), QStringLiteral("Cambiado"));
    }

    // Un guardado que no puede escribir el par: el aviso nombra la solicitud
    // guardada (nunca la carpeta oculta en la que se escribía), dice que no
    // se ha guardado y da la descripción del sistema; el par de antes queda
    // igual, con sus permisos, y no queda nada oculto.
    void avisoDeGuardadoFallido_data()
    {
        QTest::addColumn<QString>("fallo");
        QTest::newRow("documento de solo lectura") << "doc";
        QTest::newRow("XML de solo lectura") << "xml";
        QTest::newRow("disco lleno") << "disco";
        QTest::newRow("otra ventana guardando") << "otra";
    }

    void avisoDeGuardadoFallido()
    {
        QFETCH(QString, fallo);
        ProgramaPrueba programa;
        registraUsuario(programa, QStringLiteral("12345678Z"));
        QPointer<frmSolicitudes> f = programa.abre();
        rellenaDatos(*f);
        habilitaMenu(*f);
        f->mnuP(2000)->trigger();
        const Par anterior = parGuardado(programa);
        f->datos.txtNombre->setText(QStringLiteral("Cambiado"));

        const QString carpeta = programa.solicitudes();
        // Read permission for everyone and no write permission for anyone.
        const auto soloLectura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QString aviso;
        std::optional<LimiteTamano> limite;
        std::optional<ParSolicitud> otra;
        if (fallo == QLatin1String("doc") || fallo == QLatin1String("xml")) {
            const QString ruta = carpeta + (fallo == QLatin1String("doc") ? Doc : Xml);
            QVERIFY(QFile::setPermissions(ruta, soloLectura));
            aviso = noGuardada(carpeta) + errorDelSistema(ruta, EACCES);
        } else if (fallo == QLatin1String("disco")) {
            // 2000 bytes is below the size of the document, so the first file written fails with
            // EFBIG.
            limite.emplace(rlim_t(2000));
            QVERIFY(limite->puesto());
            aviso = noGuardada(carpeta) + errorDelSistema(carpeta + Doc, EFBIG);
        } else {
            // A second ParSolicitud on the same folder and file starts its own save folder, so the
            // form finds another save in progress.
            otra.emplace(carpeta, Doc);
            otra->CarpetaNueva();
            aviso = QStringLiteral("La solicitud se está guardando desde otra ventana. No se ha guardado; vuelva a "
                                   "intentarlo dentro de unos momentos.");
        }
        {
            GuionMensajes guion;
            guion.espera(aviso, Respuesta::Aceptar,
                         fallo == QLatin1String("otra") ? Icono::Exclamacion : Icono::Ninguno);
            f->mnuP(2000)->trigger();
        }
        // The limit and the second save are released before the pair and the folder are checked.
        limite.reset();
        otra.reset();
        QVERIFY(parGuardado(programa) == anterior);
        QVERIFY(!ModWord::objWord);
        QCOMPARE(sinTemporales(programa), QStringList({Doc, Xml}));
        if (fallo == QLatin1String("doc") || fallo == QLatin1String("xml")) {
            const QString ruta = carpeta + (fallo == QLatin1String("doc") ? Doc : Xml);
            // The user bits Qt adds for whoever runs the test are masked out, so the check is that
            // the permissions set before the save were kept.
            QCOMPARE(QFile::permissions(ruta) & ~ParaEsteUsuario, soloLectura);
            // Write permission is given back so that the final save can replace the file.
            QVERIFY(QFile::setPermissions(ruta, soloLectura | QFile::WriteOwner | QFile::WriteUser));
        }
        // Sin el fallo, el mismo formulario guarda.
        GuionMensajes guion;
        f->mnuP(2000)->trigger();
        QCOMPARE(Lectura(carpeta + Doc).campo(QStringLiteral("NOMBRE")), QStringLiteral("Cambiado"));
    }

    // El primer guardado de un usuario nuevo con el almacén de usuarios
    // dañado: la contraseña no se guarda (el aviso nombra el fichero, que
    // queda igual) y la solicitud sí.
    void primerGuardadoConAlmacenDanado()
    {
        ProgramaPrueba programa;
        const QString almacen = programa.carpeta() + QStringLiteral("/usuarios.xml");
        // A file cut off in the middle of its first user record.
        const QByteArray cortado = "<?xml version=\"1.0\"?>\n<Usuarios><Usuario><DNI>8D96";
        {
            QFile fichero(almacen);
            QVERIFY(fichero.open(QIODevice::WriteOnly));
            fichero.write(cortado);
        }
        // Loading the cut file must still succeed for the form to open.
        QVERIFY(Validacion::CargaUsuarios(almacen));
        QPointer<frmSolicitudes> f = programa.abre();
        rellenaDatos(*f);
        habilitaMenu(*f);
        {
            GuionMensajes guion;
            // The expected message names the users file with native separators.
            guion.espera(QStringLiteral("No se ha podido guardar la contraseña: el fichero de usuarios está dañado "
                                        "y no se puede leer: ")
                             + QDir::toNativeSeparators(almacen),
                         Respuesta::Aceptar, Icono::Exclamacion);
            // The responder is armed before the save because the first save of a new user opens
            // the password dialog inside the call.
            creaContrasena(QStringLiteral("secreto1"));
            f->mnuP(2000)->trigger();
        }
        QCOMPARE(sinTemporales(programa), QStringList({Doc, Xml}));
        // The name written by rellenaDatos is in the saved document, so the request was saved
        // despite the password failure.
        QCOMPARE(Lectura(programa.solicitudes() + Doc).campo(QStringLiteral("NOMBRE")), QStringLiteral("María José"));
        QFile fichero(almacen);
        QVERIFY(fichero.open(QIODevice::ReadOnly));
        // The users file still holds exactly the bytes written at the start.
        QCOMPARE(fichero.readAll(), cortado);
    }
};

QTEST_MAIN(TestGuardadoSolicitud)
#include "tst_guardado_solicitud.moc"
