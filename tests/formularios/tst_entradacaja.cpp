// Lo que entra de una vez en una caja (pegado, soltado, de un método de
// entrada) llega como si se tecleara: sin caracteres de control, con un
// blanco por cada tabulador o salto de línea.
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/EntradaCaja.h"
#include "plataforma/formularios/EventosControl.h"
#include "plataforma/formularios/Ventana.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace plataforma;

namespace {

// Una ventana del programa con sus cajas, preparada como todas.
struct Ventana {
    QWidget ventana;
    QLineEdit* caja = new QLineEdit(&ventana);
    QLineEdit* otra = new QLineEdit(&ventana);

    Ventana()
    {
        auto* capa = new QVBoxLayout(&ventana);
        capa->addWidget(caja);
        capa->addWidget(otra);
    }
    void muestra()
    {
        AjustaVentana(ventana, false);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        caja->setFocus();
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestEntradaCaja : public QObject {
    Q_OBJECT

private slots:
    void pegarConElTeclado_data()
    {
        QTest::addColumn<QString>("pegado");
        QTest::addColumn<QString>("entra");
        QTest::newRow("campana") << QStringLiteral("Lu\acía") << QStringLiteral("Lucía");
        QTest::newRow("escape") << QStringLiteral("\x1b[1mPeña") << QStringLiteral("[1mPeña");
        QTest::newRow("nulo") << QString::fromUtf16(u"a\0b", 3) << QStringLiteral("ab");
        QTest::newRow("supr y C1") << QStringLiteral("a\x7f\u009b" "b") << QStringLiteral("ab");
        QTest::newRow("tabulador") << QStringLiteral("Calle\tMayor") << QStringLiteral("Calle Mayor");
        QTest::newRow("tabulador vertical") << QStringLiteral("Norte\vSur") << QStringLiteral("Norte Sur");
        QTest::newRow("salto de página") << QStringLiteral("Norte\fSur") << QStringLiteral("Norte Sur");
        QTest::newRow("LF") << QStringLiteral("línea\nsegunda") << QStringLiteral("línea segunda");
        QTest::newRow("CR LF, uno solo") << QStringLiteral("línea\r\nsegunda\r\n") << QStringLiteral("línea segunda ");
        QTest::newRow("CR") << QStringLiteral("a\rb") << QStringLiteral("a b");
        QTest::newRow("saltos de Unicode") << QStringLiteral("a\u0085b\u2028c\u2029d") << QStringLiteral("a b c d");
        QTest::newRow("U+FFFE y U+FFFF") << QStringLiteral("a\uFFFEb\uFFFF") << QStringLiteral("ab");
        QTest::newRow("mitad alta suelta") << QStringLiteral("a") + QChar(0xD83D) + u'b' << QStringLiteral("ab");
        QTest::newRow("mitad baja suelta") << QChar(0xDE00) + QStringLiteral("ab") << QStringLiteral("ab");
        QTest::newRow("par sustituto") << QStringLiteral("a\U0001F600b") << QStringLiteral("a\U0001F600b");
        QTest::newRow("sin nada que cambiar") << QStringLiteral("Peña & Cía, 3º") << QStringLiteral("Peña & Cía, 3º");
    }

    // Con Ctrl+V y con Mayús+Insert, en medio del texto: entra limpio donde
    // está el cursor y se deshace de una vez.
    void pegarConElTeclado()
    {
        QFETCH(QString, pegado);
        QFETCH(QString, entra);
        Ventana v;
        v.muestra();
        for (const QKeySequence& tecla : {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}) {
            v.caja->setText(QStringLiteral("[]"));
            v.caja->setCursorPosition(1);
            QGuiApplication::clipboard()->setText(pegado);
            QTest::keySequence(v.caja, tecla);
            QCOMPARE(v.caja->text(), u'[' + entra + u']');
            QCOMPARE(v.caja->cursorPosition(), 1 + entra.size());
            v.caja->undo();
            QCOMPARE(v.caja->text(), QStringLiteral("[]"));
        }
    }

    // Como el pegar de Qt: lo pegado es un paso de deshacer aparte de lo
    // tecleado antes y después, sustituye a lo seleccionado y no pasa de la
    // longitud de la caja, que cuenta lo que entra y no lo que se quitó.
    void pegarComoQt()
    {
        Ventana v;
        v.muestra();
        QTest::keyClicks(v.caja, QStringLiteral("ab"));
        QGuiApplication::clipboard()->setText(QStringLiteral("\ac"));
        QTest::keySequence(v.caja, QKeySequence::Paste);
        QTest::keyClicks(v.caja, QStringLiteral("d"));
        QCOMPARE(v.caja->text(), QStringLiteral("abcd"));
        v.caja->undo();
        QCOMPARE(v.caja->text(), QStringLiteral("abc"));
        v.caja->undo();
        QCOMPARE(v.caja->text(), QStringLiteral("ab"));

        v.caja->setText(QStringLiteral("abc"));
        v.caja->setSelection(2, -1);
        QGuiApplication::clipboard()->setText(QStringLiteral("x\ty"));
        QTest::keySequence(v.caja, QKeySequence::Paste);
        QCOMPARE(v.caja->text(), QStringLiteral("ax yc"));
        v.caja->undo();
        QCOMPARE(v.caja->text(), QStringLiteral("abc"));
        QCOMPARE(v.caja->selectedText(), QStringLiteral("b"));

        v.caja->clear();
        FijaLongitudMaxima(*v.caja, 5);
        QGuiApplication::clipboard()->setText(QStringLiteral("\a\a\aabc\r\ndef"));
        QTest::keySequence(v.caja, QKeySequence::Paste);
        QCOMPARE(v.caja->text(), QStringLiteral("abc d"));
    }

    // La longitud máxima (la del diseño, puesta antes de preparar la ventana,
    // o la de un combo de datos) vale solo para lo que escribe el usuario: lo
    // que pone el programa entra entero, y en una caja que ya tiene más, lo
    // que el usuario teclea, pega, suelta o trae un método de entrada no la
    // alarga; solo cabe en lugar de lo que quite.
    void longitudMaxima_data()
    {
        QTest::addColumn<bool>("enCombo");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<int>("inicio"); // de la selección; -1, el cursor al final
        QTest::addColumn<int>("largo");
        QTest::addColumn<QString>("camino");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("queda");
        const QString largo = QStringLiteral("Calle Mayor");
        for (const bool enCombo : {false, true}) {
            const auto fila = [&](const char* nombre, const QString& inicial, int inicio, int n, const char* camino,
                                  const QString& texto, const QString& queda) {
                QTest::addRow("%s, %s", enCombo ? "combo" : "caja", nombre)
                    << enCombo << inicial << inicio << n << QString::fromLatin1(camino) << texto << queda;
            };
            fila("teclea en una vacía", QString(), -1, 0, "teclea", QStringLiteral("Penaranda"),
                 QStringLiteral("Penar"));
            fila("pega en una vacía", QString(), -1, 0, "pega", QStringLiteral("Penaranda"), QStringLiteral("Penar"));
            fila("pega en lo que queda", QStringLiteral("ab"), -1, 0, "pega", QStringLiteral("cdefg"),
                 QStringLiteral("abcde"));
            fila("teclea en una llena de más", largo, -1, 0, "teclea", QStringLiteral("xy"), largo);
            fila("pega en una llena de más", largo, 2, 0, "pega", QStringLiteral("xy"), largo);
            // Cada tecla es un cambio: la primera sustituye a lo seleccionado,
            // y la caja ya no tiene sitio para más.
            fila("teclea en lugar de lo seleccionado", largo, 0, 5, "teclea", QStringLiteral("Plaza Real"),
                 QStringLiteral("P Mayor"));
            fila("pega en lugar de lo seleccionado", largo, 6, 5, "pega", QStringLiteral("Nueva Baja"),
                 QStringLiteral("Calle Nueva"));
            fila("borra y teclea", largo, 0, 8, "teclea", QStringLiteral("\b\bLa Plaza"), QStringLiteral("Layor"));
            if (!enCombo) {
                fila("método de entrada", largo, 0, 5, "metodo", QStringLiteral("Plaza Real"),
                     QStringLiteral("Plaza Mayor"));
                fila("soltar al arrastrar", largo, -1, 0, "soltar", QStringLiteral("xy"), largo);
            }
        }
    }

    void longitudMaxima()
    {
        QFETCH(bool, enCombo);
        QFETCH(QString, inicial);
        QFETCH(int, inicio);
        QFETCH(int, largo);
        QFETCH(QString, camino);
        QFETCH(QString, texto);
        QFETCH(QString, queda);
        constexpr int kLimite = 5;
        Ventana v;
        auto* combo = new DataCombo(&v.ventana);
        v.ventana.layout()->addWidget(combo);
        QLineEdit* caja = enCombo ? combo->Linea() : v.caja;
        if (enCombo)
            combo->setMaxLength(kLimite);
        else
            v.caja->setMaxLength(kLimite); // como la del diseño
        v.muestra();
        caja->setFocus();
        QCOMPARE(enCombo ? combo->maxLength() : LongitudMaxima(*caja), kLimite);
        if (enCombo)
            combo->SetText(inicial);
        else
            caja->setText(inicial);
        QCOMPARE(caja->text(), inicial);
        if (inicio < 0)
            caja->end(false);
        else
            caja->setSelection(inicio, largo);

        if (camino == QLatin1String("teclea")) {
            for (const QString& trozo : texto.split(QStringLiteral("\\b"))) {
                if (trozo.isEmpty())
                    QTest::keyClick(caja, Qt::Key_Backspace);
                else
                    QTest::keyClicks(caja, trozo);
            }
        } else if (camino == QLatin1String("pega")) {
            QGuiApplication::clipboard()->setText(texto);
            QTest::keySequence(caja, QKeySequence::Paste);
        } else if (camino == QLatin1String("metodo")) {
            QInputMethodEvent evento;
            evento.setCommitString(texto);
            QApplication::sendEvent(caja, &evento);
        } else {
            QMimeData datos;
            datos.setText(texto);
            const QPoint sitio = caja->rect().center();
            QDragEnterEvent arrastre(sitio, Qt::CopyAction, &datos, Qt::LeftButton, {});
            QApplication::sendEvent(caja, &arrastre);
            QDropEvent suelta(QPointF(sitio), Qt::CopyAction, &datos, Qt::LeftButton, {});
            QApplication::sendEvent(caja, &suelta);
        }
        QCOMPARE(caja->text(), queda);
    }

    void porOtrosCaminos_data()
    {
        QTest::addColumn<QString>("camino");
        QTest::newRow("menú de la caja") << "menu";
        QTest::newRow("soltar al arrastrar") << "soltar";
        QTest::newRow("método de entrada") << "metodo";
        QTest::newRow("botón central") << "central";
    }

    void porOtrosCaminos()
    {
        QFETCH(QString, camino);
        const QString pegado = QStringLiteral("Lu\acía\t\x1b" "1\r\n");
        const QString entra = QStringLiteral("Lucía 1 ");
        Ventana v;
        v.muestra();
        v.caja->setText(QStringLiteral("[]"));
        v.caja->setCursorPosition(1);
        // Al soltar o con el botón central, entra donde apunta el ratón.
        const QPoint sitio = v.caja->rect().center();
        const int donde = camino == QLatin1String("soltar") || camino == QLatin1String("central")
                              ? v.caja->cursorPositionAt(sitio)
                              : 1;
        if (camino == QLatin1String("menu")) {
            QGuiApplication::clipboard()->setText(pegado);
            QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(5, 5), v.caja->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(v.caja, &evento);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction* pegar = nullptr;
            for (QAction* accion : menu->actions())
                if (accion->text().endsWith(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)))
                    pegar = accion;
            QVERIFY(pegar);
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(pegar).center());
        } else if (camino == QLatin1String("soltar")) {
            QMimeData datos;
            datos.setText(pegado);
            QDragEnterEvent arrastre(sitio, Qt::CopyAction, &datos, Qt::LeftButton, {});
            QApplication::sendEvent(v.caja, &arrastre);
            QDropEvent suelta(QPointF(sitio), Qt::CopyAction, &datos, Qt::LeftButton, {});
            QApplication::sendEvent(v.caja, &suelta);
            QVERIFY(suelta.isAccepted());
        } else if (camino == QLatin1String("metodo")) {
            QInputMethodEvent evento;
            evento.setCommitString(pegado);
            QApplication::sendEvent(v.caja, &evento);
        } else {
            if (!QGuiApplication::clipboard()->supportsSelection())
                QSKIP("Esta plataforma no tiene selección que pegar con el botón central");
            QGuiApplication::clipboard()->setText(pegado, QClipboard::Selection);
            QTest::mouseClick(v.caja, Qt::MiddleButton, {}, sitio);
        }
        QTRY_COMPARE(v.caja->text(), QStringLiteral("[]").insert(donde, entra));
    }

    // Lo que el usuario no puede cambiar, y las contraseñas, se quedan como
    // las deja Qt.
    void cajasQueNoSeTocan()
    {
        Ventana v;
        v.caja->setEchoMode(QLineEdit::Password);
        v.otra->setReadOnly(true);
        v.muestra();
        QGuiApplication::clipboard()->setText(QStringLiteral("clave\a\t1"));
        QTest::keySequence(v.caja, QKeySequence::Paste);
        QCOMPARE(v.caja->text(), QStringLiteral("clave\a\t1"));
        v.otra->setFocus();
        QTest::keySequence(v.otra, QKeySequence::Paste);
        QCOMPARE(v.otra->text(), QString());
    }

    // Un KeyPress que descarta Ctrl+V no pega nada, aunque la ventana se
    // prepare después de poner el manejador.
    void keyPressVePegarAntes()
    {
        Ventana v;
        QList<int> codigos;
        EventosControl::de(*v.caja).KeyPress = [&](int& codigo) {
            codigos << codigo;
            if (codigo == 22)
                codigo = 0;
        };
        v.muestra();
        QGuiApplication::clipboard()->setText(QStringLiteral("1\a2"));
        QTest::keySequence(v.caja, QKeySequence(Qt::CTRL | Qt::Key_V));
        QCOMPARE(v.caja->text(), QString());
        QCOMPARE(codigos, QList<int>{22});
        QTest::keySequence(v.caja, QKeySequence(Qt::SHIFT | Qt::Key_Insert));
        QCOMPARE(v.caja->text(), QStringLiteral("12"));
    }

    // En un combo de datos lo pegado pasa por su Tecla carácter a carácter,
    // ya limpio.
    void pegarEnUnComboDeDatos()
    {
        QWidget ventana;
        auto* combo = new DataCombo(&ventana);
        (new QVBoxLayout(&ventana))->addWidget(combo);
        AjustaVentana(ventana, false);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&ventana));
        combo->setFocus();
        QList<int> codigos;
        connect(combo, &DataCombo::Tecla, this, [&](int& codigo) { codigos << codigo; });
        QGuiApplication::clipboard()->setText(QStringLiteral("N\a\tS\r\n"));
        QTest::keySequence(combo->Linea(), QKeySequence::Paste);
        QCOMPARE(combo->Text(), QStringLiteral("N S "));
        QCOMPARE(codigos, (QList<int>{'N', ' ', 'S', ' '}));
    }
};

QTEST_MAIN(TestEntradaCaja)
#include "tst_entradacaja.moc"
