/*
 * Tests the field rules of the frmSolicitudes form. Each test opens a fresh form through
 * ProgramaPrueba and drives its widgets by clicks, setChecked, simulated typing or clipboard
 * pastes. It then checks which controls are shown, enabled, emptied or focused. Expected message
 * boxes are declared in advance on a GuionMensajes with the reply to give. RelojFijo pins the
 * clock to kHoy so the year and date limits give the same result on every run. Data-driven tests
 * pair a _data slot, which builds the rows, with a slot of the same name that reads them back
 * through QFETCH.
 */
#include "ComoUsuario.h"
#include "GuionMensajes.h"
#include "ProgramaPrueba.h"
#include "Teclas.h"

#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using namespace plataforma;

namespace {

// Fixed "today" handed to RelojFijo; the rows for the current and following year and for today and
// tomorrow are built around it, so changing it means updating those rows.
const QDate kHoy(2026, 12, 16);

// isHidden reflects only the widget's own show/hide flag, so a control counts as shown even while
// its tab page is not the current one.
bool visible(const QWidget* w) { return !w->isHidden(); }

// Pone a la vista la pestaña del control (con DNI, Cuerpo y Grupo se puede
// pasar de la primera) y muestra lo que lo tapa en la primera.
void aLaVista(frmSolicitudes& f, QWidget& control)
{
    f.datos.cboCuerpo->SetValue(QStringLiteral("20101"));
    f.datos.cboGrupo->SetValue(QStringLiteral("A2"));
    // Selects the tab whose page contains the control; a control that sits on no page leaves the
    // current tab as it was.
    for (int i = 0; i < f.tabPrincipal()->count(); ++i)
        if (f.tabPrincipal()->widget(i)->isAncestorOf(&control))
            f.tabPrincipal()->setCurrentIndex(i);
    // txtFechaSit is only shown after the Otras option is clicked (see activoTrasOtras), so that
    // option is clicked before typing into it.
    if (&control == f.datos.txtFechaSit)
        f.datos.optOtras->click();
    // Forced on so simulated input reaches the control even when the form's rules left it disabled
    // at this stage.
    control.setEnabled(true);
}

} // namespace

// Qt Test runs each private slot as a test function in declaration order; a slot ending in _data
// supplies the rows for the slot of the same name.
class TestReglasCampos : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function, including failed ones, so each test starts without forms
    // left over from the previous one.
    void cleanup() { ProgramaPrueba::cierraFormularios(); }

    // Checks the default state of a new form: which options are checked and which dependent
    // controls start hidden or disabled; QVERIFY2 prints the name of the button that fails.
    void estadoDeDiseno()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        auto& d = f->datos;
        for (QRadioButton* o : {d.optVoluntario, d.optPetConyugeNo, d.optDiscNo, d.optActivo, d.optReingresoNo,
                                d.optSSNorva, d.optDefinitivo, d.optAreaPrefNo, d.OptSi})
            QVERIFY2(o->isChecked(), qPrintable(o->objectName()));
        QVERIFY(!visible(d.fraForzVol));
        QVERIFY(!visible(d.OptSi) && !visible(d.OptNo));
        QVERIFY(!visible(d.fraDNIConyuge));
        QVERIFY(!visible(d.txtTipoDisc) && !visible(d.lblAdap));
        QVERIFY(!d.fraReingreso->isEnabled());
        QVERIFY(!visible(d.cboSituaciones) && !visible(d.txtSitAdm) && !visible(d.txtFechaSit));
        QVERIFY(!visible(d.txtSS));
        QVERIFY(visible(d.txtFecPosesion) && visible(d.Frame3) && visible(d.Frame7));
        QVERIFY(!visible(d.cboAreaPref));
    }

    // Disability answer: Sí shows four controls. No hides them and also clears their text, which
    // is why they are empty when Sí is clicked again.
    void discapacidad()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        auto& d = f->datos;
        d.optDiscSi->click();
        for (QWidget* w : std::initializer_list<QWidget*>{d.lblAdap, d.lblTipoDis, d.txtAdaptaciones, d.txtTipoDisc})
            QVERIFY(visible(w));
        d.txtTipoDisc->setText(QStringLiteral("Motora"));
        d.txtAdaptaciones->setText(QStringLiteral("Rampa"));
        d.optDiscNo->click();
        for (QWidget* w : std::initializer_list<QWidget*>{d.lblAdap, d.lblTipoDis, d.txtAdaptaciones, d.txtTipoDisc})
            QVERIFY(!visible(w));
        d.optDiscSi->click();
        QVERIFY(d.txtTipoDisc->text().isEmpty() && d.txtAdaptaciones->text().isEmpty());
    }

    // Spouse request: Sí shows the spouse frame, and No hides it and empties all four of its text
    // boxes.
    void peticionCondicionada()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        auto& d = f->datos;
        d.optPetConyugeSi->click();
        QVERIFY(visible(d.fraDNIConyuge));
        for (QLineEdit* c : {d.txtDNIConyuge, d.txtConyuApellido1, d.txtCOnyuApellido2, d.txtConyuNombre})
            c->setText(QStringLiteral("x"));
        d.optPetConyugeNo->click();
        QVERIFY(!visible(d.fraDNIConyuge));
        for (QLineEdit* c : {d.txtDNIConyuge, d.txtConyuApellido1, d.txtCOnyuApellido2, d.txtConyuNombre})
            QVERIFY(c->text().isEmpty());
    }

    // Forzoso solo llega de una solicitud guardada: oculta la pregunta.
    void forzosoOcultaLaPregunta()
    {
        // setChecked is used because the forced option is only set programmatically; doing so must
        // reset the spouse answer to No, hide both spouse frames and clear the DNI typed
        // beforehand.
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        auto& d = f->datos;
        d.optPetConyugeSi->click();
        d.txtDNIConyuge->setText(QStringLiteral("12345678Z"));
        d.optForzoso->setChecked(true);
        QVERIFY(d.optPetConyugeNo->isChecked());
        QVERIFY(!visible(d.fraDNIConyuge) && !visible(d.fraAcopPetConyu));
        QVERIFY(d.txtDNIConyuge->text().isEmpty());
    }

    // Otras enables the reingreso frame and shows the situation controls; going back to Activo
    // must undo all of that and leave reingreso at No.
    void activoTrasOtras()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        auto& d = f->datos;
        d.optOtras->click();
        QVERIFY(d.fraReingreso->isEnabled());
        QVERIFY(visible(d.cboSituaciones) && visible(d.txtFechaSit) && visible(d.lblFechaSit));
        d.optReingesoSi->click();
        d.txtFechaSit->setText(QStringLiteral("01/01/2000"));
        // txtSitAdm is shown by hand so it holds text, and the test can then prove that Activo
        // hides and empties it as well.
        d.txtSitAdm->setVisible(true);
        d.txtSitAdm->setText(QStringLiteral("Excedencia"));
        d.cboSituaciones->SetValue(QStringLiteral("02"));

        // Every control filled above must come back hidden and empty, and the combo's Value must
        // be empty too.
        d.optActivo->click();
        QVERIFY(!d.fraReingreso->isEnabled());
        QVERIFY(d.optReingresoNo->isChecked() && !d.optReingesoSi->isChecked());
        QVERIFY(!visible(d.txtFechaSit) && !visible(d.lblFechaSit) && d.txtFechaSit->text().isEmpty());
        QVERIFY(!visible(d.txtSitAdm) && d.txtSitAdm->text().isEmpty());
        QVERIFY(!visible(d.cboSituaciones) && d.cboSituaciones->Value().isEmpty());
    }

    // Choosing another health service shows txtSS and moves focus into it; Norva hides it and
    // clears it. Temporal hides and clears the possession date, and Definitivo shows it again.
    void servicioDeSaludYNombramiento()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        auto& d = f->datos;
        d.optSSOtros->click();
        QVERIFY(visible(d.txtSS));
        QCOMPARE(QApplication::focusWidget(), d.txtSS);
        d.txtSS->setText(QStringLiteral("Otro servicio"));
        d.optSSNorva->click();
        QVERIFY(!visible(d.txtSS) && d.txtSS->text().isEmpty());

        d.txtFecPosesion->setText(QStringLiteral("01/01/2020"));
        d.optTemporal->click();
        QVERIFY(!visible(d.txtFecPosesion) && !visible(d.lblPosesion) && d.txtFecPosesion->text().isEmpty());
        d.optDefinitivo->click();
        QVERIFY(visible(d.txtFecPosesion) && visible(d.lblPosesion));
    }

    // Preferred area No must clear both the combo's stored Value and its displayed Text, not just
    // hide it.
    void areaPreferente()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        auto& d = f->datos;
        d.optAreaPrefSi->click();
        QVERIFY(visible(d.cboAreaPref));
        d.cboAreaPref->SetValue(QStringLiteral("x"));
        d.optAreaPrefNo->click();
        QVERIFY(!visible(d.cboAreaPref));
        QVERIFY(d.cboAreaPref->Value().isEmpty() && d.cboAreaPref->Text().isEmpty());
    }

    // OptNo (solo desde una solicitud guardada) oculta y vacía lo del puesto actual.
    void parOculto()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        auto& d = f->datos;
        for (QLineEdit* c : {d.txtFecPosesion, d.txtPuesto, d.txtLocalidadPuesto, d.txtProvinciaPuesto, d.txtSS})
            c->setText(QStringLiteral("algo"));
        // OptSi and OptNo are hidden in the default state (see estadoDeDiseno), so they are driven
        // with setChecked instead of a click.
        d.OptNo->setChecked(true);
        for (QWidget* w : std::initializer_list<QWidget*>{d.Frame7, d.Frame3, d.fraDefTemp, d.txtFecPosesion, d.lblPosesion})
            QVERIFY2(!visible(w), qPrintable(w->objectName()));
        for (QLineEdit* c : {d.txtFecPosesion, d.txtPuesto, d.txtLocalidadPuesto, d.txtProvinciaPuesto, d.txtSS})
            QVERIFY2(c->text().isEmpty(), qPrintable(c->objectName()));
        // La fecha de posesión sigue a OptSi aunque el nombramiento sea provisional.
        d.optTemporal->setChecked(true);
        // OptSi must restore Frame7 and the date even though optTemporal is checked, which on its
        // own hides the date (see servicioDeSaludYNombramiento).
        d.OptSi->setChecked(true);
        QVERIFY(visible(d.Frame7) && visible(d.txtFecPosesion));
    }

    // Rows give the box, the keys typed and the text that must remain. Examples: postal "1.2,3"
    // gives "1,23", because the dot is turned into a comma and the later comma is refused. DNI
    // drops all punctuation, while the spouse DNI keeps the hyphen. The phone drops spaces, and
    // year and order drop letters.
    void filtrosDeTeclas_data()
    {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("queda");
        QTest::newRow("postal") << "txtCP" << "2a8-0" << "28-0";
        QTest::newRow("postal, una coma") << "txtCP" << "1.2,3" << "1,23";
        QTest::newRow("teléfono") << "txtTelefono" << "600 123 456" << "600123456";
        QTest::newRow("DNI") << "txtDNI" << "1.2-34,5" << "12345";
        QTest::newRow("DNI del cónyuge") << "txtDNIConyuge" << "1.2-34,5" << "12-345";
        QTest::newRow("año") << "txtAno" << "19x9" << "199";
        QTest::newRow("horas") << "txtHoras" << "2.5" << "2,5";
        QTest::newRow("orden") << "txtOrdenVacante" << "3a" << "3";
    }

    // Types character by character through ComoUsuario::escribe so the key filter runs; setText
    // would bypass it.
    void filtrosDeTeclas()
    {
        QFETCH(QString, caja);
        QFETCH(QString, tecleado);
        QFETCH(QString, queda);
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        auto* c = f->findChild<QLineEdit*>(caja);
        // Fails here, instead of crashing, if a row names a box that no longer exists.
        QVERIFY(c);
        aLaVista(*f, *c);
        c->clear();
        ComoUsuario::escribe(*c, tecleado);
        QCOMPARE(c->text(), queda);
    }

    // Un DNI completo salta una sola vez al control siguiente.
    void dniCompletoSaltaUnaVez()
    {
        // A full nine-character DNI moves focus forward once. Going back with Shift+Tab must leave
        // focus on the DNI instead of triggering the jump again.
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        QLineEdit* dni = f->datos.txtDNI;
        dni->setEnabled(true);
        dni->clear();
        // Created before typing so that any unexpected message box is caught during the jump.
        GuionMensajes guion; // DNI válido y sin solicitud guardada: ningún aviso
        ComoUsuario::escribe(*dni, QStringLiteral("12345678Z"));
        QWidget* siguiente = QApplication::focusWidget();
        QVERIFY(siguiente && siguiente != dni);
        QCOMPARE(dni->text(), QStringLiteral("12345678Z"));
        // Volver con Mayús+Tab no vuelve a saltar.
        QTest::keyClick(siguiente, Qt::Key_Backtab, Qt::ShiftModifier);
        // Lets queued events run, so a second jump posted by the focus change would already show
        // up in the check below.
        QTest::qWait(0);
        QCOMPARE(QApplication::focusWidget(), dni);
    }

    // Con Mayús para la letra, en cualquier orden de sueltas, un solo paso.
    void dniConMayusculas_data()
    {
        // The rows differ only in the order Shift and Z are released, in fast delivery and in an
        // auto-repeated Z. Every row must still give exactly "12345678Z" and a single focus step.
        QTest::addColumn<QString>("secuencia");
        QTest::addColumn<bool>("deprisa");
        QTest::newRow("suelta la letra antes") << "12345678 +Mayus +Z -Z -Mayus" << false;
        QTest::newRow("suelta Mayús antes") << "12345678 +Mayus +Z -Mayus -Z" << false;
        QTest::newRow("lector rápido") << "12345678 +Mayus +Z -Mayus -Z" << true;
        QTest::newRow("repetición") << "12345678 +Mayus +Z *+Z -Z -Mayus" << false;
    }

    // The expected target is computed by walking the focus chain from the DNI and skipping hidden,
    // disabled or non-tab-focusable widgets, which is the first stop Tab would reach. A double
    // jump would end further along the chain and fail the comparison.
    void dniConMayusculas()
    {
        QFETCH(QString, secuencia);
        QFETCH(bool, deprisa);
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        QLineEdit* dni = f->datos.txtDNI;
        dni->setEnabled(true);
        dni->clear();
        ComoUsuario::foco(*dni);
        GuionMensajes guion;
        teclas::Teclea(secuencia, deprisa);
        QTest::qWait(0);
        QCOMPARE(dni->text(), QStringLiteral("12345678Z"));
        QWidget* siguiente = dni->nextInFocusChain();
        // TabFocus is a bit of the focus policy: StrongFocus and WheelFocus include it, while
        // ClickFocus and NoFocus do not.
        while (siguiente && (!siguiente->isVisible() || !siguiente->isEnabled() || !(siguiente->focusPolicy() & Qt::TabFocus)))
            siguiente = siguiente->nextInFocusChain();
        QCOMPARE(QApplication::focusWidget(), siguiente);
    }

    // Eight typed digits get slashes inserted after the day and the month: "07031985" becomes
    // "07/03/1985".
    void mascaraDeFechas()
    {
        ProgramaPrueba programa;
        // Created before the form opens and kept alive until the end of the test, so every date
        // check in it uses the fixed clock.
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        frmSolicitudes* f = programa.abre();
        ComoUsuario::escribe(*f->datos.txtFecNacimiento, QStringLiteral("07031985"));
        QCOMPARE(f->datos.txtFecNacimiento->text(), QStringLiteral("07/03/1985"));
        // Las barras que teclea el usuario no se tocan: solo las cifras cuentan.
        f->datos.txtFechaIngreso->clear();
        // With slashes typed by the user the mask leaves the text alone, so "7/3/" stays exactly
        // as typed.
        ComoUsuario::escribe(*f->datos.txtFechaIngreso, QStringLiteral("7/3/"));
        QCOMPARE(f->datos.txtFechaIngreso->text(), QStringLiteral("7/3/"));
    }

    // The year is accepted from 1950 up to the fixed current year; 1949, the following year and
    // "-" give the warning and are emptied. Hours of 1 are kept, while 0 and 0,5 are warned and
    // emptied. Order numbers up to 32000 and "1,5" are kept; 32001, 0 and "-" are emptied without
    // any warning.
    void salidaDeAnoHorasYOrden_data()
    {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("queda");
        const QString ano = QStringLiteral("El año introducido es erróneo");
        const QString horas = QStringLiteral("El número de horas debe ser mayor de 0");
        QTest::newRow("año 1949") << "txtAno" << "1949" << ano << "";
        QTest::newRow("año 1950") << "txtAno" << "1950" << "" << "1950";
        QTest::newRow("año actual") << "txtAno" << "2026" << "" << "2026";
        QTest::newRow("año siguiente") << "txtAno" << "2027" << ano << "";
        QTest::newRow("año guion") << "txtAno" << "-" << ano << "";
        QTest::newRow("horas 1") << "txtHoras" << "1" << "" << "1";
        QTest::newRow("horas 0") << "txtHoras" << "0" << horas << "";
        QTest::newRow("horas 0,5") << "txtHoras" << "0,5" << horas << "";
        QTest::newRow("orden 32000") << "txtOrdenVacante" << "32000" << "" << "32000";
        QTest::newRow("orden 32001") << "txtOrdenVacante" << "32001" << "" << "";
        QTest::newRow("orden 0") << "txtOrdenResultas" << "0" << "" << "";
        QTest::newRow("orden fracción") << "txtOrdenResultas" << "1,5" << "" << "1,5";
        QTest::newRow("orden guion") << "txtOrdenResultas" << "-" << "" << "";
    }

    // Validation runs when focus leaves the box, so the test sets the text and then moves focus
    // elsewhere. After a warning, focus must return to the box.
    void salidaDeAnoHorasYOrden()
    {
        QFETCH(QString, caja);
        QFETCH(QString, texto);
        QFETCH(QString, aviso);
        QFETCH(QString, queda);
        ProgramaPrueba programa;
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        frmSolicitudes* f = programa.abre();
        auto* c = f->findChild<QLineEdit*>(caja);
        aLaVista(*f, *c);
        GuionMensajes guion;
        if (!aviso.isEmpty())
            guion.espera(aviso, Respuesta::Aceptar, Icono::Exclamacion);
        ComoUsuario::foco(*c);
        c->setText(texto);
        // Leaving the year box goes to txtCurso; the other boxes leave to their parent, which is
        // given StrongFocus so it can take focus at all. The casts give both branches of the
        // ternary the same type.
        QWidget* otra = caja == QLatin1String("txtAno") ? static_cast<QWidget*>(f->cursos.txtCurso)
                                                         : static_cast<QWidget*>(c->parentWidget());
        otra->setFocusPolicy(Qt::StrongFocus);
        ComoUsuario::foco(*otra);
        QCOMPARE(c->text(), queda);
        if (!aviso.isEmpty())
            QCOMPARE(QApplication::focusWidget(), c);
    }

    // Lo pegado (Mayús+Insert o el menú de la caja) no pasa por el filtro de
    // teclas. Año y horas, seguidos de "Aceptar" con el resto del curso
    // escrito: lo que no es un número se avisa como un valor erróneo, la caja
    // se vacía, el foco vuelve y no se añade nada (ni acaba el programa). El
    // orden lo vacía su comprobación sin aviso. El código postal y el
    // teléfono rechazan lo pegado que no se habría podido teclear y se quedan
    // con lo que tenían.
    void pegadoEnCajasNumericas_data()
    {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("pegado");
        QTest::addColumn<bool>("menuDeLaCaja");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("queda");
        const QString ano = QStringLiteral("El año introducido es erróneo");
        const QString horas = QStringLiteral("El número de horas debe ser mayor de 0");
        // Each malformed year (infinity, NaN, exponent, hex, sign, decimal, leading blank, hyphen)
        // must give the year warning and be emptied.
        for (const char* texto : {"inf", "nan", "1e3", "0x10", "+201", "20.1", " 201", "20-9"})
            QTest::addRow("año %s", texto) << "txtAno" << "" << texto << false << ano << "";
        QTest::newRow("año bueno") << "txtAno" << "" << "2019" << false << "" << "2019";
        for (const char* texto : {"inf", "nan", "1e3", "0x10", "+12", "1.5", "12 ", "1,2,3"})
            QTest::addRow("horas %s", texto) << "txtHoras" << "" << texto << false << horas << "";
        QTest::newRow("horas por el menú de la caja") << "txtHoras" << "" << "1e3" << true << horas << "";
        // Pasting valid hours through the box's own menu must be kept as is.
        QTest::newRow("horas buenas") << "txtHoras" << "" << "12,5" << true << "" << "12,5";
        // Malformed order numbers are emptied silently by their exit check.
        for (const char* texto : {"nan", "inf", "1e3", "0x10", "+7", "7.0"})
            QTest::addRow("orden %s", texto) << "txtOrdenVacante" << "" << texto << false << "" << "";
        QTest::newRow("orden por el menú de la caja") << "txtOrdenResultas" << "" << "nan" << true << "" << "";
        QTest::newRow("orden bueno") << "txtOrdenResultas" << "" << "7" << false << "" << "7";
        QTest::newRow("postal bueno") << "txtCP" << "" << "28001" << false << "" << "28001";
        // A postal code or phone that could not have been typed is refused. When the box already
        // held text (the "sobre otro" rows), that previous text stays.
        QTest::newRow("postal con blanco") << "txtCP" << "" << "28 001" << false << "" << "";
        QTest::newRow("postal con letras") << "txtCP" << "" << "abc" << true << "" << "";
        QTest::newRow("postal 1e3 sobre otro") << "txtCP" << "28001" << "1e3" << false << "" << "28001";
        QTest::newRow("teléfono bueno") << "txtTelefono" << "" << "600123456" << true << "" << "600123456";
        QTest::newRow("teléfono con puntos") << "txtTelefono" << "" << "600.12.34" << false << "" << "";
        QTest::newRow("teléfono con letras sobre otro") << "txtTelefono" << "600123456" << "Tel 60012" << true << ""
                                                         << "600123456";
    }

    // Pastes into a numeric box with its text fully selected, then leaves it. Course fields leave
    // by clicking Aceptar; the others leave by moving focus.
    void pegadoEnCajasNumericas()
    {
        QFETCH(QString, caja);
        QFETCH(QString, antes);
        QFETCH(QString, pegado);
        QFETCH(bool, menuDeLaCaja);
        QFETCH(QString, aviso);
        QFETCH(QString, queda);
        ProgramaPrueba programa;
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        frmSolicitudes* f = programa.abre();
        auto* c = f->findChild<QLineEdit*>(caja);
        aLaVista(*f, *c);
        auto& cu = f->cursos;
        // For year and hours, the rest of the course is filled in so that Aceptar can add a
        // record. The partner field gets "2019", which is a valid year and a positive number of
        // hours.
        const bool delCurso = c == cu.txtAno || c == cu.txtHoras;
        if (delCurso) {
            cu.txtCurso->setText(QStringLiteral("Triaje"));
            cu.txtCentro->setText(QStringLiteral("Hospital"));
            (c == cu.txtAno ? cu.txtHoras : cu.txtAno)->setText(QStringLiteral("2019"));
        }

        c->setText(antes);
        ComoUsuario::foco(*c); // elige todo el texto: lo pegado lo sustituye
        // The clipboard is set each run so the paste below inserts only this row's text.
        QGuiApplication::clipboard()->setText(pegado);
        if (menuDeLaCaja)
            c->paste(); // lo que hace "Pegar" en el menú de la caja
        else
            QTest::keyClick(c, Qt::Key_Insert, Qt::ShiftModifier);
        // Lets the paste and any text-change handlers finish before the checks begin.
        QTest::qWait(0);

        // Declared after the paste and before leaving, because the warning comes from the exit
        // check and not from the paste.
        GuionMensajes guion;
        if (!aviso.isEmpty())
            guion.espera(aviso, Respuesta::Aceptar, Icono::Exclamacion);
        QWidget* sale = delCurso ? static_cast<QWidget*>(cu.cmdAceptar) : static_cast<QWidget*>(f->datos.txtNombre);
        // Order boxes leave to their parent, which is made focusable with StrongFocus so it can
        // receive focus.
        if (c == f->vacantes.txtOrdenVacante || c == f->resultas.txtOrdenResultas) {
            sale = c->parentWidget();
            sale->setFocusPolicy(Qt::StrongFocus);
        }
        if (delCurso)
            QTest::mouseClick(sale, Qt::LeftButton);
        else
            ComoUsuario::foco(*sale);
        QTest::qWait(0);
        // An accepted course clears its boxes, so with no warning the expected text is empty;
        // after a warning the table's value applies.
        QCOMPARE(c->text(), delCurso && aviso.isEmpty() ? QString() : queda);
        if (!aviso.isEmpty())
            QCOMPARE(QApplication::focusWidget(), c);
        // One course record must be added when there is no warning and none when there is one.
        if (delCurso)
            QCOMPARE(ModCargaFicheros::rsCursos->RecordCount(), aviso.isEmpty() ? 1 : 0);
        // The form must still be open, which shows that bad input did not end the program.
        QVERIFY(f->isVisible());
    }

    // One-digit day and month get leading zeros even when the date is then refused. Today is
    // accepted and tomorrow is refused, and so is any day before 1900. An impossible day or a
    // future birth date is warned, but the text is kept. Only the birth date shown as "abc" gives
    // the plain message with no icon or title.
    void salidaDeFechas_data()
    {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("queda");
        QTest::addColumn<int>("aviso"); // 0 ninguno, 1 sin icono ni título, 2 con ellos
        QTest::newRow("un dígito") << "txtFechaIngreso" << "7/3/1999" << "07/03/1999" << 0;
        QTest::newRow("hoy") << "txtFechaSit" << "16/12/2026" << "16/12/2026" << 0;
        QTest::newRow("mañana") << "txtFechaSit" << "17/12/2026" << "17/12/2026" << 2;
        QTest::newRow("1900") << "txtFecPosesion" << "1/1/1900" << "01/01/1900" << 0;
        QTest::newRow("antes de 1900") << "txtFecPosesion" << "31/12/1899" << "31/12/1899" << 2;
        QTest::newRow("no es fecha") << "txtFechaIngreso" << "31/02/1999" << "31/02/1999" << 2;
        QTest::newRow("nacimiento no es fecha") << "txtFecNacimiento" << "abc" << "abc" << 1;
        QTest::newRow("nacimiento futuro") << "txtFecNacimiento" << "1/1/2030" << "01/01/2030" << 2;
    }

    // Leaving to txtDomicilio triggers the check; focus stays in the box exactly when a warning
    // was given.
    void salidaDeFechas()
    {
        QFETCH(QString, caja);
        QFETCH(QString, texto);
        QFETCH(QString, queda);
        QFETCH(int, aviso);
        ProgramaPrueba programa;
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        frmSolicitudes* f = programa.abre();
        auto* c = f->findChild<QLineEdit*>(caja);
        aLaVista(*f, *c);
        GuionMensajes guion;
        if (aviso == 1)
            guion.espera(QStringLiteral("Fecha Errónea"), Respuesta::Aceptar, Icono::Ninguno, TituloAplicacion);
        if (aviso == 2)
            guion.espera(QStringLiteral("Fecha Errónea"), Respuesta::Aceptar, Icono::Exclamacion,
                         QStringLiteral("Formato de Fecha erróneo"));
        ComoUsuario::foco(*c);
        c->setText(texto);
        ComoUsuario::foco(*f->datos.txtDomicilio);
        QCOMPARE(c->text(), queda);
        QCOMPARE(QApplication::focusWidget() == c, aviso != 0);
    }

    // An eight-digit spouse DNI gets a leading zero ("12345678" becomes "012345678") and is
    // rejected. It is kept, focus returns to it, and the text is drawn in the red checked below.
    void dniDelConyugeNoValido()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        f->datos.optPetConyugeSi->click();
        GuionMensajes guion;
        guion.espera(QStringLiteral("DNI no válido"), Respuesta::Aceptar, Icono::Exclamacion,
                     QStringLiteral("Error en DNI"));
        ComoUsuario::escribe(*f->datos.txtDNIConyuge, QStringLiteral("12345678"));
        ComoUsuario::foco(*f->datos.txtConyuNombre);
        QCOMPARE(f->datos.txtDNIConyuge->text(), QStringLiteral("012345678"));
        QCOMPARE(QApplication::focusWidget(), f->datos.txtDNIConyuge);
        QCOMPARE(f->datos.txtDNIConyuge->palette().color(QPalette::Text), QColor(254, 0, 0));
    }

    // An applicant DNI with the wrong letter is emptied and focus returns to it. The entries
    // returned by mnuP for 1000 and 2000, enabled beforehand, must end up disabled.
    void dniDelSolicitanteNoValido()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        f->mnuP(1000)->setEnabled(true);
        f->mnuP(2000)->setEnabled(true);
        QLineEdit* dni = f->datos.txtDNI;
        dni->setEnabled(true);
        dni->setText(QStringLiteral("12345678A"));
        GuionMensajes guion;
        guion.espera(QStringLiteral("DNI no válido"), Respuesta::Aceptar, Icono::Exclamacion,
                     QStringLiteral("Error en DNI"));
        ComoUsuario::foco(*dni);
        ComoUsuario::foco(*f->datos.txtNombre);
        QVERIFY(dni->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), dni);
        QVERIFY(!f->mnuP(1000)->isEnabled() && !f->mnuP(2000)->isEnabled());
    }

    // Cada caja de los datos personales que llega a la primera hoja admite,
    // tecleado o pegado, hasta su longitud máxima, y lo que sobra no entra:
    // así la hoja cabe en su página con su código de barras. Los combos en
    // los que se teclea, hasta el texto más largo que puede tener su lista
    // (o, en la provincia del destino, el nombre de cualquier provincia).
    void longitudMaxima_data()
    {
        // Each row pairs a control's object name with its maximum length in characters.
        QTest::addColumn<QString>("caja");
        QTest::addColumn<int>("maximo");
        const std::pair<const char*, int> cajas[] = {
            {"txtNombre", 30},         {"txtApellido1", 30},       {"txtApellido2", 30},
            {"txtConyuNombre", 30},    {"txtConyuApellido1", 30},  {"txtCOnyuApellido2", 30},
            {"txtDomicilio", 50},      {"txtLocalidad", 30},       {"txtNRP", 20},
            {"txtTipoDisc", 25},       {"txtAdaptaciones", 30},    {"txtSitAdm", 60},
            {"txtSS", 45},             {"txtPuesto", 50},          {"txtLocalidadPuesto", 30},
            {"txtProvinciaPuesto", 25}, {"txtDemarDest", 50},      {"txtLocaDest", 30},
            {"cboSituaciones", 60},    {"cboProvinciasQel", 25},   {"cboAreaQel", 50},
            {"cboLocalidadesQel", 60}, {"cboZBSQel", 50},          {"cboAreaPref", 50},
        };
        for (const auto& [caja, maximo] : cajas)
            QTest::newRow(caja) << caja << maximo;
    }

    // Clicks every Sí option and picks situation "08", so all dependent controls are visible
    // before typing into them.
    void longitudMaxima()
    {
        QFETCH(QString, caja);
        QFETCH(int, maximo);
        ProgramaPrueba programa;
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        frmSolicitudes* f = programa.abre();
        auto& d = f->datos;
        // A la vista todo lo que depende de una respuesta.
        for (QRadioButton* si : {d.optPetConyugeSi, d.optDiscSi, d.optOtras, d.optSSOtros, d.optAreaPrefSi})
            si->click();
        QVERIFY(ComoUsuario::elige(*d.cboSituaciones, QStringLiteral("08"))); // "Otra": se escribe cuál
        QWidget* control = f->findChild<QWidget*>(caja);
        QVERIFY(control && control->isVisible());
        // For a DataCombo the text is edited through its Linea; plain boxes are used directly.
        auto* combo = qobject_cast<DataCombo*>(control);
        QLineEdit* linea = combo ? combo->Linea() : qobject_cast<QLineEdit*>(control);
        QVERIFY(linea);

        // "Garcia Lopez " is 13 characters, so twelve copies make 156, more than max+5 for every
        // row. For a maximum of 30, 35 characters are typed and 30 must remain.
        const QString tecleado = QStringLiteral("Garcia Lopez ").repeated(12).left(maximo + 5);
        ComoUsuario::foco(*control);
        linea->selectAll();
        ComoUsuario::teclea(tecleado);
        QCOMPARE(linea->text(), tecleado.left(maximo));

        // Each copy is 18 characters, so eight make 144. The accented letters check that the limit
        // counts characters; for a maximum of 60, 80 are pasted and 60 must remain.
        const QString pegado = QStringLiteral("Muñoz-Álvarez, 3º ").repeated(8).left(maximo + 20);
        QGuiApplication::clipboard()->setText(pegado);
        ComoUsuario::foco(*control); // elige todo el texto: lo pegado lo sustituye
        linea->selectAll();
        QTest::keySequence(linea, QKeySequence::Paste);
        QTest::qWait(0);
        QCOMPARE(linea->text(), pegado.left(maximo));
        // The combo's stored Value must respect the same limit as its visible text.
        if (combo)
            QVERIFY(combo->Value().size() <= maximo);
    }

    // Nada que se teclee rompe un manejador.
    void textosCualesquiera()
    {
        // Writes a 1008-character string with quotes, pipe, ampersand and non-ASCII letters into
        // every "txt" box. Date and DNI boxes are skipped. setText bypasses the key filters but
        // still emits textChanged, so the change handlers run.
        ProgramaPrueba programa;
        RelojFijo reloj(QDateTime(kHoy, QTime(10, 0)));
        frmSolicitudes* f = programa.abre();
        const QString raro = QStringLiteral("'|&<ñ\"º¿") + QString(1000, QLatin1Char('x'));
        for (QLineEdit* c : f->findChildren<QLineEdit*>()) {
            if (!c->objectName().startsWith(QLatin1String("txt")) || c->objectName().startsWith(QLatin1String("txtFec"))
                || c->objectName() == QLatin1String("txtDNI") || c->objectName() == QLatin1String("txtDNIConyuge"))
                continue;
            c->setText(raro);
        }
        // The test passes only if every handler returned and the form is still open.
        QVERIFY(f->isVisible());
    }
};

// QTEST_MAIN supplies main() and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestReglasCampos)
#include "tst_reglas_campos.moc"
