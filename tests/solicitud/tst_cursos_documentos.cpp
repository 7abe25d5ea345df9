/*
 * Tests the courses and documents lists of the application form by driving their panels as a user
 * would and then reading back the underlying recordsets. Panel::De gathers one list's boxes,
 * buttons, grid, recordset and mode counter from an open form. Anade types into the boxes and
 * presses accept, and Columna reads one field across every stored row. Each test opens a form on
 * the right tab with abre, builds a Panel from it, and checks ids, texts, mode and box contents
 * afterwards. GuionMensajes declares the message boxes a step must show, and cleanup closes every
 * form between tests.
 */
#include "ControlesPrueba.h"
#include "GuionMensajes.h"

#include <QPushButton>

using namespace ModCargaFicheros;
using plataforma::Botones;
using plataforma::Icono;
using plataforma::Respuesta;

namespace {

// Confirmation text shown by the delete button; identificadores scripts a full answer for it with
// icon and title, and borraLaUnica scripts only the answer.
const QString kBorrar = QStringLiteral("¿Desea borrar la fila seleccionada?");

// Una de las dos listas de la solicitud con su panel.
struct Panel {
    // Chooses the courses list when true; Anade relies on it to know how many boxes are visible.
    bool cursos;
    QList<QLineEdit*> cajas; // en el orden de los campos de texto del registro
    QLineEdit* id;
    QPushButton* aceptar;
    QPushButton* cancelar;
    QPushButton* modificar;
    QPushButton* borrar;
    plataforma::DataGrid* rejilla;
    // Refers to the recordset variable itself, so AddNew and Update through it change the same
    // rows the form's grid shows.
    RecordsetPtr& lista;
    // Refers to the form's own mode counter; the tests expect 1 after accepting or cancelling and
    // 2 while a row is being modified.
    qint16& modo;
    QString campoId;

    static Panel De(frmSolicitudes& f, bool cursos)
    {
        if (cursos) {
            auto& c = f.cursos;
            // Both branches list the boxes in the same order, so cajas[0] is always the name box
            // and cajas[3] the centre box.
            return {true, {c.txtCurso, c.txtHoras, c.txtAno, c.txtCentro}, c.txtIdCurso, c.cmdAceptar, c.cmdCancelar,
                    c.cmdUpdate, c.cmdDel, c.grdCursos, rsCursos, f.modoCurso, "IdCurso"};
        }
        auto& d = f.documentos;
        return {false, {d.txtDoc, d.txtNumHoras, d.txtFechaFin, d.txtCentroFormacion}, d.txtIdDoc, d.cmdAceptarDoc,
                d.cmdCancelarDoc, d.cmdModDoc, d.cmdDelDoc, d.grdDocumentos, rsDocumentos, f.modoDocumento,
                "IdDocumento"};
    }

    // Escribe como el usuario en las cajas visibles y acepta.
    void Anade(const QString& nombre, const QString& horas = "20", const QString& ano = "2010",
               const QString& centro = "Escuela")
    {
        const QStringList textos{nombre, horas, ano, centro};
        // Only the courses panel fills all four boxes; a document gets just its name, which is why
        // its hours, date and centre are stored empty. Each box is cleared first so typing does
        // not append to leftover text.
        for (int i = 0; i < (cursos ? 4 : 1); ++i) {
            cajas[i]->clear();
            Usuario::Teclea(*cajas[i], textos[i]);
        }
        Usuario::Pulsa(*aceptar);
    }

    QStringList Columna(const QString& campo) const { return Prueba::Columna(lista, campo); }
};

frmSolicitudes* abre(ProgramaPrueba& programa, bool cursos)
{
    frmSolicitudes* f = Prueba::ConCuerpo(programa, QStringLiteral("20101"));
    if (f)
        f->tabPrincipal()->setCurrentIndex(cursos ? 1 : 4);
    return f;
}

// Shared data function: one row per list, so a test runs once for courses and once for documents.
void panelesCyD()
{
    QTest::addColumn<bool>("cursos");
    QTest::newRow("cursos") << true;
    QTest::newRow("documentos") << false;
}

} // namespace

class TestCursosDocumentos : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ProgramaPrueba::cierraFormularios(); }

    // El primer curso es el 0 y el primer documento el 1; borrar no renumera.
    void identificadores_data() { panelesCyD(); }
    void identificadores()
    {
        QFETCH(bool, cursos);
        ProgramaPrueba programa;
        frmSolicitudes* f = abre(programa, cursos);
        Panel p = Panel::De(*f, cursos);
        // Numbering starts at 0 for courses and at 1 for documents.
        const int primero = cursos ? 0 : 1;
        p.Anade(QStringLiteral("Uno"));
        p.Anade(QStringLiteral("Dos"));
        p.Anade(QStringLiteral("Tres"));
        QCOMPARE(p.Columna(p.campoId), (QStringList{QString::number(primero), QString::number(primero + 1),
                                                    QString::number(primero + 2)}));
        QCOMPARE(p.modo, qint16(1));
        for (QLineEdit* caja : p.cajas)
            QCOMPARE(caja->text(), QString());

        // Selects the second row and deletes it after answering yes. For courses, ids 0,1,2 become
        // 0,2 and the next one added gets 3, so a freed id is never reused.
        Usuario::Fila(*p.rejilla, 1);
        GuionMensajes guion;
        guion.espera(kBorrar, Respuesta::Si, Icono::Exclamacion, QStringLiteral("Solicitudes"));
        Usuario::Pulsa(*p.borrar);
        p.Anade(QStringLiteral("Cuatro"));
        QCOMPARE(p.Columna(p.campoId), (QStringList{QString::number(primero), QString::number(primero + 2),
                                                    QString::number(primero + 3)}));
        QCOMPARE(p.Columna(cursos ? "Curso" : "Documento"), (QStringList{"Uno", "Tres", "Cuatro"}));
        // The grid must show the same three rows that the recordset holds.
        QCOMPARE(p.rejilla->Tabla()->model()->rowCount(), 3);
    }

    // Una lista cargada sigue desde su mayor identificador.
    void siguenALaCargada_data() { panelesCyD(); }
    void siguenALaCargada()
    {
        QFETCH(bool, cursos);
        ProgramaPrueba programa;
        frmSolicitudes* f = abre(programa, cursos);
        Panel p = Panel::De(*f, cursos);
        // Adds a row with id 7 directly to the recordset, bypassing the panel; the next id
        // continues from the highest one, giving 8.
        p.lista->AddNew();
        p.lista->SetValor(p.campoId, 7);
        p.lista->Update();
        p.Anade(QStringLiteral("Otro"));
        QCOMPARE(p.Columna(p.campoId), (QStringList{"7", "8"}));
    }

    // Solo la primera caja vacía se avisa; el panel se queda como estaba.
    void validaCurso_data()
    {
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QString>("aviso");
        // In each row only the first empty box in field order is reported; in the "sin año" row
        // the centre is filled, so the year message is the one expected.
        QTest::newRow("sin nombre") << QStringList{"", "", "", ""} << "Es obligatorio rellenar el nombre del curso ";
        QTest::newRow("sin horas") << QStringList{"Curso", "", "", ""}
                                   << "Es obligatorio rellenar el nº de horas del curso ";
        QTest::newRow("sin año") << QStringList{"Curso", "10", "", "Centro"}
                                 << "Es obligatorio rellenar el año de realización del curso ";
        QTest::newRow("sin centro") << QStringList{"Curso", "10", "2000", ""}
                                    << "Es obligatorio rellenar el centro que impartió el curso ";
    }

    void validaCurso()
    {
        QFETCH(QStringList, textos);
        QFETCH(QString, aviso);
        ProgramaPrueba programa;
        frmSolicitudes* f = abre(programa, true);
        Panel p = Panel::De(*f, true);
        // Sets the texts directly rather than typing them, so only the accept button's validation
        // is exercised.
        for (int i = 0; i < 4; ++i)
            p.cajas[i]->setText(textos[i]);
        GuionMensajes guion;
        // The expected box has a single accept button, no icon and the application title; a
        // rejected row adds nothing and leaves the boxes untouched.
        guion.espera({aviso, Respuesta::Aceptar, Botones::Aceptar, Icono::Ninguno, plataforma::TituloAplicacion, {}});
        p.aceptar->click();
        QCOMPARE(p.lista->RecordCount(), 0);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(p.cajas[i]->text(), textos[i]);
    }

    void validaDocumento()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = abre(programa, false);
        Panel p = Panel::De(*f, false);
        GuionMensajes guion;
        guion.espera({QStringLiteral("Es obligatorio rellenar el nombre del documento"), Respuesta::Aceptar,
                      Botones::Aceptar, Icono::Ninguno, plataforma::TituloAplicacion, {}});
        Usuario::Pulsa(*p.aceptar);
        QCOMPARE(p.lista->RecordCount(), 0);
        // After the warning, the focus is back on the document's name box.
        QVERIFY(f->documentos.txtDoc->hasFocus());
    }

    // Blancos, comillas, comodines y corchetes son texto como otro cualquiera;
    // las horas con decimales se redondean al par.
    void textosQueSeGuardanTalCual()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = abre(programa, true);
        Panel p = Panel::De(*f, true);
        // Hours use a comma as decimal separator. "2,5" is stored as 2 and "3,5" as 4, rounding
        // half to the even value.
        p.Anade(QStringLiteral("   "), QStringLiteral("2,5"), QStringLiteral("1999"), QStringLiteral("O'Neill 100% [x] #1"));
        p.Anade(QStringLiteral("Curso 'A' *"), QStringLiteral("3,5"));
        QCOMPARE(p.Columna("Curso"), (QStringList{"   ", "Curso 'A' *"}));
        QCOMPARE(p.Columna("NHoras"), (QStringList{"2", "4"}));
        QCOMPARE(p.Columna("Centro").first(), QStringLiteral("O'Neill 100% [x] #1"));

        // La edición busca la fila por su identificador, no por sus textos.
        Usuario::Fila(*p.rejilla, 0);
        Usuario::Pulsa(*p.modificar);
        QCOMPARE(p.modo, qint16(2));
        // The row's id, 0, is loaded into the id box together with its texts.
        QCOMPARE(p.id->text(), QStringLiteral("0"));
        QCOMPARE(p.cajas[3]->text(), QStringLiteral("O'Neill 100% [x] #1"));
        p.cajas[0]->setText(QStringLiteral("Renombrado 'B'"));
        Usuario::Pulsa(*p.aceptar);
        QCOMPARE(p.Columna("Curso"), (QStringList{"Renombrado 'B'", "Curso 'A' *"}));
        // The ids stay 0 and 1, so accepting in mode 2 updates the existing row in place instead
        // of adding a new one.
        QCOMPARE(p.Columna("IdCurso"), (QStringList{"0", "1"}));
        QCOMPARE(p.modo, qint16(1));
    }

    // Un documento del panel lleva horas, fecha y centro vacíos; uno cargado
    // los conserva al modificarlo.
    void documentoConDatosOcultos()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = abre(programa, false);
        Panel p = Panel::De(*f, false);
        // Loads a document that already has hours, date and centre, which the panel never shows.
        p.lista->AddNew();
        p.lista->SetValor("IdDocumento", 1);
        p.lista->SetValor("Documento", QStringLiteral("Título"));
        p.lista->SetValor("Horas", QStringLiteral("120"));
        p.lista->SetValor("Fecha", QStringLiteral("01/06/2001"));
        p.lista->SetValor("Centro", QStringLiteral("Universidad"));
        p.lista->Update();
        p.Anade(QStringLiteral("Nuevo"));
        QCOMPARE(p.Columna("Horas"), (QStringList{"120", ""}));

        Usuario::Fila(*p.rejilla, 0);
        Usuario::Pulsa(*p.modificar);
        p.cajas[0]->setText(QStringLiteral("Título compulsado"));
        Usuario::Pulsa(*p.aceptar);
        QCOMPARE(p.Columna("Documento"), (QStringList{"Título compulsado", "Nuevo"}));
        // Modifying only the name keeps the hidden values of the loaded row.
        QCOMPARE(p.Columna("Horas"), (QStringList{"120", ""}));
        QCOMPARE(p.Columna("Fecha"), (QStringList{"01/06/2001", ""}));
        QCOMPARE(p.Columna("Centro"), (QStringList{"Universidad", ""}));
        QVERIFY(!f->documentos.txtNumHoras->isVisible());
    }

    // Sin una sola fila seleccionada: modificar no hace nada, borrar solo limpia.
    void sinUnaFilaSeleccionada_data()
    {
        QTest::addColumn<bool>("cursos");
        QTest::addColumn<int>("filas");
        QTest::newRow("cursos, ninguna") << true << 0;
        QTest::newRow("cursos, dos") << true << 2;
        QTest::newRow("documentos, ninguna") << false << 0;
        QTest::newRow("documentos, dos") << false << 2;
    }

    void sinUnaFilaSeleccionada()
    {
        QFETCH(bool, cursos);
        QFETCH(int, filas);
        ProgramaPrueba programa;
        frmSolicitudes* f = abre(programa, cursos);
        Panel p = Panel::De(*f, cursos);
        p.Anade(QStringLiteral("Uno"));
        p.Anade(QStringLiteral("Dos"));
        if (filas == 2) {
            Usuario::Fila(*p.rejilla, 0);
            // The second click adds to the selection with Ctrl, so two rows end up selected.
            Usuario::Fila(*p.rejilla, 1, Qt::ControlModifier);
        }
        // No expected boxes: any message from modify or delete here would make the script fail.
        GuionMensajes guion; // ni una pregunta
        Usuario::Pulsa(*p.modificar);
        QCOMPARE(p.modo, qint16(1));
        QCOMPARE(p.cajas[0]->text(), QString());
        p.cajas[0]->setText(QStringLiteral("a medias"));
        Usuario::Pulsa(*p.borrar);
        // With zero or two rows selected, delete removes nothing; it only clears the boxes and the
        // grid's selection.
        QCOMPARE(p.lista->RecordCount(), 2);
        QCOMPARE(p.cajas[0]->text(), QString());
        QCOMPARE(p.rejilla->NumFilasSeleccionadas(), 0);
    }

    void modificarYCancelar_data() { panelesCyD(); }
    void modificarYCancelar()
    {
        QFETCH(bool, cursos);
        ProgramaPrueba programa;
        frmSolicitudes* f = abre(programa, cursos);
        Panel p = Panel::De(*f, cursos);
        p.Anade(QStringLiteral("Uno"), QStringLiteral("15"), QStringLiteral("2005"), QStringLiteral("Centro"));
        Usuario::Fila(*p.rejilla, 0);
        Usuario::Pulsa(*p.modificar);
        QCOMPARE(p.modo, qint16(2));
        QCOMPARE(p.cajas[0]->text(), QStringLiteral("Uno"));
        // Only courses show hours, year and centre, so only they are checked after loading the
        // row.
        if (cursos)
            QCOMPARE((QStringList{p.cajas[1]->text(), p.cajas[2]->text(), p.cajas[3]->text()}),
                     (QStringList{"15", "2005", "Centro"}));
        // Cancel returns to mode 1, empties the boxes and the id, and keeps the row.
        Usuario::Pulsa(*p.cancelar);
        QCOMPARE(p.modo, qint16(1));
        for (QLineEdit* caja : p.cajas)
            QCOMPARE(caja->text(), QString());
        QCOMPARE(p.id->text(), QString());
        QCOMPARE(p.Columna(cursos ? "Curso" : "Documento"), QStringList{"Uno"});
    }

    // Borrar la única fila no falla, y el panel queda listo para otra.
    void borraLaUnica_data() { panelesCyD(); }
    void borraLaUnica()
    {
        QFETCH(bool, cursos);
        ProgramaPrueba programa;
        frmSolicitudes* f = abre(programa, cursos);
        Panel p = Panel::De(*f, cursos);
        p.Anade(QStringLiteral("Uno"));
        Usuario::Fila(*p.rejilla, 0);
        // Records whether the program tries to terminate while the last row is being deleted.
        TerminadorPrueba terminador;
        GuionMensajes guion;
        guion.espera(kBorrar, Respuesta::Si);
        Usuario::Pulsa(*p.borrar);
        QVERIFY(!terminador.terminado());
        QCOMPARE(p.lista->RecordCount(), 0);
        p.Anade(QStringLiteral("Otra"));
        // With the list empty again, numbering restarts at the first value, 0 or 1.
        QCOMPARE(p.Columna(p.campoId), QStringList{cursos ? "0" : "1"});
    }
};

QTEST_MAIN(TestCursosDocumentos)
#include "tst_cursos_documentos.moc"
