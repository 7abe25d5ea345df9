/*
 * Tests the ModGeneral helpers through real widgets and scripted keys. It covers the automatic
 * move out of a full DNI box, DNI validation with its padding, colour and error box, the key
 * filter for numeric boxes, padding with Rellena, and the order in which EventosControl handlers
 * fire and intercept focus. Handlers are attached to a box of the Ventana fixture through
 * EventosControl::de. Keys come from teclas::Teclea or QTest. Any message box a call is expected
 * to show is declared on a GuionMensajes before that call.
 */
#include "GuionMensajes.h"
#include "Teclas.h"
#include "plataforma/formularios/EventosControl.h"
#include "general/ModGeneral.h"
#include "general/PasoDNI.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace plataforma;

namespace {

// Ventana con dos cajas y un botón, activa y con el foco en la primera.
struct Ventana {
    // The layout reparents the three widgets to ventana, which deletes them, so the raw pointers
    // need no delete; ventana is declared first, so it is built before them.
    QWidget ventana;
    QLineEdit* caja = new QLineEdit;
    QLineEdit* siguiente = new QLineEdit;
    QPushButton* boton = new QPushButton(QStringLiteral("Salir"));

    // Shows and activates the window before setting focus so that key and focus events reach caja;
    // activation can finish later, which is why tests call activa() first.
    Ventana()
    {
        auto* capa = new QVBoxLayout(&ventana);
        capa->addWidget(caja);
        capa->addWidget(siguiente);
        capa->addWidget(boton);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        caja->setFocus();
    }
    bool activa() { return QTest::qWaitForWindowActive(&ventana); }
};

// ValidaDNI reports its result through the Text colour of the box palette, which this reads.
QColor colorTexto(const QLineEdit& caja)
{
    return caja.palette().color(QPalette::Text);
}

} // namespace

class TestModGeneral : public QObject {
    Q_OBJECT

private slots:
    // La regla del paso automático de las cajas de DNI (la de la ventana de
    // entrada y la del formulario): un solo paso por caja llena, nunca por
    // una tecla que no escribe, ni cuando el foco ya se fue.
    void pasaDNICompleto_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<bool>("pasa");
        // Each row is added once per speed, with a tag ending in deprisa or despacio that the test
        // reads back.
        for (const bool deprisa : {true, false}) {
            const char* ritmo = deprisa ? "deprisa" : "despacio";
            // Whether Shift is released before or after Z, the ninth character must produce the
            // step.
            QTest::addRow("Mayús tras la letra, %s", ritmo) << "12345678 +Mayus +Z -Z -Mayus" << true;
            QTest::addRow("Mayús antes que la letra, %s", ritmo) << "12345678 +Mayus +Z -Mayus -Z" << true;
            // This row starts with an empty box and nine characters on the clipboard, which the
            // test places there.
            QTest::addRow("pegado con Control+V, %s", ritmo) << "+Control +V -V -Control" << true;
            // Eight characters do not fill the box, so focus must stay.
            QTest::addRow("ocho caracteres, %s", ritmo) << "12345678" << false;
            // Despacio, la novena letra ya pasa al soltarse; deprisa, la
            // décima llega antes que el paso, que no se da.
            if (deprisa)
                QTest::addRow("diez caracteres, %s", ritmo) << "12345678ZZ" << false;
            // Runs on a box the program has already filled: these keys fire KeyUp but must not
            // move focus.
            QTest::addRow("solo teclas que no escriben, %s", ritmo)
                << "+Mayus -Mayus +Izquierda -Izquierda +Inicio -Inicio +Fin -Fin +Control -Control +AltGr -AltGr"
                << false;
        }
    }

    void pasaDNICompleto()
    {
        QFETCH(QString, teclas);
        QFETCH(bool, pasa);
        // The speed comes from the row tag, not from a data column.
        const bool deprisa = QString::fromLatin1(QTest::currentDataTag()).endsWith(QLatin1String("deprisa"));
        Ventana v;
        QVERIFY(v.activa());
        // Pasting rows put the text on the clipboard, rows that start with a non-digit find the
        // box already full, and digit rows type into an empty box.
        if (teclas.startsWith(QLatin1String("+Control")))
            QApplication::clipboard()->setText(QStringLiteral("12345678Z"));
        else if (!teclas.front().isDigit())
            v.caja->setText(QStringLiteral("12345678Z")); // llena por el programa
        // Every key release in caja reaches PasaDNICompleto with its key code.
        EventosControl::de(*v.caja).KeyUp = [&v](int tecla, Qt::KeyboardModifiers) {
            ModGeneral::PasaDNICompleto(*v.caja, tecla);
        };
        teclas::Teclea(teclas, deprisa);
        // The short wait lets a step that PasaDNICompleto defers run before focus is checked.
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), pasa ? v.siguiente : v.caja);
    }

    // Si el foco ya salió de la caja cuando toca el paso (Intro pulsó un botón
    // que lo llevó a otro sitio), el paso no se da.
    void sinPasoSiElFocoYaSalio()
    {
        Ventana v;
        QVERIFY(v.activa());
        EventosControl::de(*v.caja).KeyUp = [&v](int tecla, Qt::KeyboardModifiers) {
            ModGeneral::PasaDNICompleto(*v.caja, tecla);
        };
        // Focus goes to the button right after typing and before the wait, so the pending step
        // finds caja no longer focused.
        teclas::Teclea(QStringLiteral("12345678 +Z -Z"), true);
        v.boton->setFocus();
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), v.boton);
    }

    void validaDNI_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("queda");

        // Short input is zero-padded to nine characters even when invalid; signs, blanks, ten
        // characters and non-Latin digits are left as typed; a valid value also gets its letter
        // upper-cased.
        QTest::newRow("vacía: nueve ceros") << "" << false << "000000000";
        QTest::newRow("siete cifras: dos ceros delante") << "1234567" << false << "001234567";
        QTest::newRow("letra en minúscula") << "12345678z" << true << "12345678Z";
        QTest::newRow("corto con letra: se rellena y vale") << "23t" << true << "00000023T";
        QTest::newRow("letra equivocada") << "12345678A" << false << "12345678A";
        QTest::newRow("empieza por -") << "-2345678Z" << false << "-2345678Z";
        QTest::newRow("empieza por +") << "+2345678Z" << false << "+2345678Z";
        QTest::newRow("empieza por blanco") << " 2345678Z" << false << " 2345678Z";
        QTest::newRow("diez caracteres") << "012345678Z" << false << "012345678Z";
        QTest::newRow("cifras de otra escritura") << QString::fromUtf8("١٢٣٤٥٦٧٨Z") << false
                                                  << QString::fromUtf8("١٢٣٤٥٦٧٨Z");
    }

    void validaDNI()
    {
        QFETCH(QString, tecleado);
        QFETCH(bool, valido);
        QFETCH(QString, queda);

        // Invalid rows declare the error box (text, answer, icon, title) before ValidaDNI shows
        // it; valid rows declare none.
        GuionMensajes guion;
        if (!valido)
            guion.espera(QStringLiteral("DNI no válido"), Respuesta::Aceptar, Icono::Exclamacion,
                         QStringLiteral("Error en DNI"));
        QLineEdit caja;
        caja.setText(tecleado);
        QCOMPARE(ModGeneral::ValidaDNI(caja), valido);
        QCOMPARE(caja.text(), queda);
        // Valid leaves black text; invalid turns it to (254, 0, 0).
        QCOMPARE(colorTexto(caja), valido ? QColor(0, 0, 0) : QColor(254, 0, 0));
        // The box shown must offer only Aceptar.
        if (!valido)
            QCOMPARE(guion.mostrados().first().botones, Botones::Aceptar);
    }

    // A later successful validation on the same box must undo the colour left by a failed one.
    void validaDNIVuelveAlNegro()
    {
        GuionMensajes guion;
        guion.espera(QStringLiteral("DNI no válido"));
        QLineEdit caja(QStringLiteral("12345678A"));
        QVERIFY(!ModGeneral::ValidaDNI(caja));
        caja.setText(QStringLiteral("12345678Z"));
        QVERIFY(ModGeneral::ValidaDNI(caja));
        QCOMPARE(colorTexto(caja), QColor(0, 0, 0));
    }

    // Lo que se teclea en una caja cuyo KeyPress pasa por el filtro; lo que
    // entra pegado se queda en lo mismo.
    void filtraTecla_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("queda");

        // A point becomes a comma, and only one separator is allowed at a time across both forms,
        // so "1.2.3" gives "1,23".
        QTest::newRow("punto: coma") << "12.5" << "12,5";
        QTest::newRow("segunda coma descartada") << "1,2,3" << "1,23";
        QTest::newRow("segundo punto descartado") << "1.2.3" << "1,23";
        QTest::newRow("coma al principio") << ",5" << ",5";
        QTest::newRow("guiones en cualquier sitio") << "-1-2--" << "-1-2--";
        // Letters, punctuation and blanks are dropped, while digits and hyphens always pass.
        QTest::newRow("letras fuera") << "a1bZ2" << "12";
        QTest::newRow("puntuación fuera") << "1+2/3*4 5;6:7'8\"9(0)" << "1234567890";
        QTest::newRow("blancos") << "28 0 01" << "28001";
        // Exponent, infinity and hex spellings get no special reading; only their digits survive.
        QTest::newRow("lo que otra conversión lee como número") << "1e3 inf 0x10" << "13010";
    }

    void filtraTecla()
    {
        QFETCH(QString, tecleado);
        QFETCH(QString, queda);

        Ventana v;
        QVERIFY(v.activa());
        EventosControl::de(*v.caja).KeyPress = [&](int& KeyAscii) { ModGeneral::FiltraTecla(*v.caja, KeyAscii); };
        QTest::keyClicks(v.caja, tecleado);
        QCOMPARE(v.caja->text(), queda);
        // Filtering the whole string at once, as for pasted text, must give the same result as
        // typing it key by key.
        QCOMPARE(ModGeneral::FiltraTexto(tecleado), queda);
    }

    void filtraTeclaDejaBorrarYCopiarNo()
    {
        Ventana v;
        QVERIFY(v.activa());
        EventosControl::de(*v.caja).KeyPress = [&](int& KeyAscii) { ModGeneral::FiltraTecla(*v.caja, KeyAscii); };
        QTest::keyClicks(v.caja, QStringLiteral("1,5"));
        // The two backspaces remove "5" and ",", and with the comma gone the next "." becomes a
        // comma again.
        QTest::keyClick(v.caja, Qt::Key_Backspace);
        QTest::keyClick(v.caja, Qt::Key_Backspace);
        QCOMPARE(v.caja->text(), QStringLiteral("1"));
        // Borrada la coma, vuelve a admitirse una.
        QTest::keyClicks(v.caja, QStringLiteral(".7"));
        QCOMPARE(v.caja->text(), QStringLiteral("1,7"));
        // Las flechas y Supr no son caracteres: no pasan por el filtro.
        QTest::keyClick(v.caja, Qt::Key_Home);
        QTest::keyClick(v.caja, Qt::Key_Delete);
        QCOMPARE(v.caja->text(), QStringLiteral(",7"));
    }

    void filtraTeclaIntroPasaAlSiguiente()
    {
        Ventana v;
        QVERIFY(v.activa());
        EventosControl::de(*v.caja).KeyPress = [&](int& KeyAscii) { ModGeneral::FiltraTecla(*v.caja, KeyAscii); };
        QTest::keyClicks(v.caja, QStringLiteral("42"));
        QTest::keyClick(v.caja, Qt::Key_Return);
        // Return moves focus to the next box without inserting anything in either; the move is
        // polled because it may happen later.
        QTRY_COMPARE(QApplication::focusWidget(), v.siguiente);
        QCOMPARE(v.caja->text(), QStringLiteral("42"));
        QCOMPARE(v.siguiente->text(), QString());
    }

    void rellena_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<bool>("izquierda");
        QTest::addColumn<QString>("caracter");
        QTest::addColumn<QString>("resultado");

        // Pads on the chosen side up to longitud; a text that is already long enough, or a
        // negative length, comes back unchanged.
        QTest::newRow("ceros a la izquierda") << "123" << 9 << true << "0" << "000000123";
        QTest::newRow("más largo: intacto") << "123456789012" << 9 << true << "0" << "123456789012";
        QTest::newRow("guiones bajos") << "A" << 6 << true << "_" << "_____A";
        QTest::newRow("blancos a la derecha") << "AB" << 5 << false << " " << "AB   ";
        QTest::newRow("longitud justa") << "ABC" << 3 << false << "x" << "ABC";
        QTest::newRow("longitud negativa") << "ABC" << -2 << true << "0" << "ABC";
        QTest::newRow("texto vacío") << "" << 2 << true << "0" << "00";
    }

    void rellena()
    {
        QFETCH(QString, texto);
        QFETCH(int, longitud);
        QFETCH(bool, izquierda);
        QFETCH(QString, caracter);
        QFETCH(QString, resultado);
        GuionMensajes guion; // ninguna caja
        QCOMPARE(ModGeneral::Rellena(texto, longitud, izquierda, caracter), resultado);
    }

    void rellenaConCadenaAvisa_data()
    {
        QTest::addColumn<QString>("caracter");
        // A fill that is not exactly one character shows the error box and makes Rellena return an
        // empty string.
        QTest::newRow("vacío") << "";
        QTest::newRow("dos caracteres") << "00";
    }

    void rellenaConCadenaAvisa()
    {
        QFETCH(QString, caracter);
        GuionMensajes guion;
        guion.espera(QStringLiteral("Sólo se admiten caracteres, no cadenas en el argumento 'caracter'"),
                     Respuesta::Aceptar, Icono::Ninguno, QStringLiteral("Error"));
        QCOMPARE(ModGeneral::Rellena(QStringLiteral("123"), 9, true, caracter), QString());
    }

    // Un LostFocus que devuelve el foco a la caja anula el clic que se lo quitó.
    void lostFocusQueDevuelveElFocoAnulaElClic_data()
    {
        QTest::addColumn<bool>("devuelve");
        QTest::newRow("devuelve el foco") << true;
        QTest::newRow("deja el foco") << false;
    }

    void lostFocusQueDevuelveElFocoAnulaElClic()
    {
        QFETCH(bool, devuelve);
        Ventana v;
        QVERIFY(v.activa());
        int perdidas = 0;
        // Counts the losses and, on the returning row, takes focus back, which must cancel the
        // button's click.
        EventosControl::de(*v.caja).LostFocus = [&] {
            ++perdidas;
            // La caja ya ha terminado de perder el foco cuando corre el manejador.
            QVERIFY(!v.caja->hasFocus());
            if (devuelve)
                v.caja->setFocus();
        };
        int clics = 0;
        connect(v.boton, &QPushButton::clicked, [&] { ++clics; });

        QTest::mouseClick(v.boton, Qt::LeftButton);
        QCOMPARE(perdidas, 1);
        QCOMPARE(clics, devuelve ? 0 : 1);
        QCOMPARE(QApplication::focusWidget(), devuelve ? static_cast<QWidget*>(v.caja) : v.boton);

        // Solo se anula ese clic: el siguiente llega.
        if (devuelve) {
            // The handler is cleared and pending events run before the second click, so only the
            // first click was cancelled.
            EventosControl::de(*v.caja).LostFocus = {};
            QTest::qWait(0);
            QTest::mouseClick(v.boton, Qt::LeftButton);
            QCOMPARE(clics, 1);
        }
    }

    // Checks the order in which handlers fire on siguiente, and that de returns the same object on
    // repeated calls.
    void eventosEnOrden()
    {
        Ventana v;
        QVERIFY(v.activa());
        QStringList orden;
        auto& eventos = EventosControl::de(*v.siguiente);
        QCOMPARE(&EventosControl::de(*v.siguiente), &eventos);
        eventos.GotFocus = [&] { orden << "GotFocus"; };
        eventos.KeyPress = [&](int& KeyAscii) { orden << QStringLiteral("KeyPress %1").arg(KeyAscii); };
        eventos.KeyUp = [&](int tecla, Qt::KeyboardModifiers) { orden << QStringLiteral("KeyUp %1").arg(tecla); };
        eventos.LostFocus = [&] { orden << "LostFocus"; };

        // El tabulador se pulsa en una caja y se suelta en la siguiente.
        QTest::keyPress(v.caja, Qt::Key_Tab);
        QTest::keyRelease(v.siguiente, Qt::Key_Tab);
        QTest::keyClick(v.siguiente, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(v.siguiente, 'x');
        v.boton->setFocus(Qt::TabFocusReason);
        // Control+A reaches KeyPress as character 1 and KeyUp as key code 65, followed by
        // Qt::Key_Control's own release; "x" gives KeyPress 120 but KeyUp 88, the key code.
        QCOMPARE(orden, QStringList({"GotFocus", "KeyPress 1", "KeyUp 65", "KeyUp 16777249", "KeyPress 120",
                                     "KeyUp 88", "LostFocus"}));
    }
};

QTEST_MAIN(TestModGeneral)
#include "tst_modgeneral.moc"
