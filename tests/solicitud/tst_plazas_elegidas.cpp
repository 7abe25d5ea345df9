/*
 * Qt Test cases for the panels that add places to the Vacantes and Resultas lists of the solicitud
 * form, each driven as a user would drive it. Each test opens the form on the wanted tab through
 * Prueba::EnPestana and wraps that side in a Lado, which gives the panel's widgets, its list
 * recordset, its disponibles recordset and helpers such as Acepta and PorId. The test clicks and
 * types through Usuario and scripts the message boxes it expects with GuionMensajes. It then
 * checks the list rows, the panel's modo and whether Cuerpo and Grupo can still be changed. Most
 * tests get two data rows, one per side, so the same steps run on both tabs.
 */
#include "GuionMensajes.h"
#include "PlazasPrueba.h"

using namespace ModCargaFicheros;
using plataforma::Icono;
using plataforma::Recordset;
using plataforma::Respuesta;

namespace {

// Confirmation text that Borrar shows; tests answer it with Si to delete or No to keep the row.
const QString kBorrar = QStringLiteral("¿Desea borrar la fila seleccionada?");

// Shared data function: a single bool column, true for the Vacantes row and false for Resultas, so
// any test using it runs once per side.
void ladosVyR()
{
    QTest::addColumn<bool>("vacantes");
    QTest::newRow("Vacantes") << true;
    QTest::newRow("Resultas") << false;
}

// PorId and Columna return strings, so expected values are built as text; for example enteros({1,
// 3}) gives {"1", "3"}.
QStringList enteros(std::initializer_list<int> valores)
{
    QStringList s;
    for (int v : valores)
        s << QString::number(v);
    return s;
}

// Orden 1..n de una lista recién hecha.
QStringList unoA(int n)
{
    // For example unoA(3) gives {"1", "2", "3"}; for n of zero or less the loop never runs and the
    // list is empty.
    QStringList s;
    for (int i = 1; i <= n; ++i)
        s << QString::number(i);
    return s;
}

// Teclea en el combo tecla a tecla, también las letras acentuadas.
void tecleaEn(plataforma::DataCombo& combo, const QString& texto)
{
    // The combo's line edit gets the focus first so that the key events below go to it.
    ComoUsuario::foco(*combo.Linea());
    for (const QChar c : texto) {
        // Upper-case characters are sent with Shift. The key code is the upper-case code point,
        // while the event text keeps the character as typed, so an accented letter arrives with
        // its own text.
        const Qt::KeyboardModifiers mod = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Click, combo.Linea(), Qt::Key(c.toUpper().unicode()), QString(c), mod);
    }
    Usuario::Espera();
}

// Looks up a display name in a catalogue by its code. The filter is set on the clone returned by
// Clone, and the result is an empty string when no row matches the code.
QString nombre(const RecordsetPtr& catalogo, const char* campoCodigo, const QString& codigo, const char* campoNombre)
{
    const RecordsetPtr copia = catalogo->Clone();
    copia->SetFilter(QStringLiteral("%1='%2'").arg(QLatin1String(campoCodigo), codigo));
    return copia->RecordCount() ? copia->Valor(QLatin1String(campoNombre)).toString() : QString();
}

} // namespace

class TestPlazasElegidas : public QObject {
    Q_OBJECT

private slots:
    // Closes every form after each test, so the next one starts without the previous test's
    // window.
    void cleanup() { ProgramaPrueba::cierraFormularios(); }

    void aceptaLaPrimeraPlaza_data() { ladosVyR(); }
    // Accepting a single place must copy its columns into the list, give it id 0 and order 1, lock
    // Cuerpo and Grupo, and leave the panel empty and ready for the next place.
    void aceptaLaPrimeraPlaza()
    {
        QFETCH(bool, vacantes);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, vacantes);
        Lado l = Lado::De(*f, vacantes);
        f->vacantes.txtDemPlaza->setText(QStringLiteral("Demarcación de prueba"));
        const QString codigo = l.Codigos(1).front();
        Recordset& disponibles = *l.disponibles;
        // Moves disponibles to the chosen code, so the field comparisons below read that same
        // place.
        disponibles.Find(QStringLiteral("CodConvocatoria='%1'").arg(codigo));

        // Elegir la plaza lleva el foco a Aceptar, que muestra su código.
        Usuario::Elige(*l.puesto, codigo);
        QVERIFY(l.aceptar->hasFocus());
        QCOMPARE(l.codigo->text(), codigo);
        QVERIFY(f->datos.cboCuerpo->isEnabled());
        Usuario::Pulsa(*l.aceptar);

        Recordset& lista = *l.lista;
        // Each column is compared with the disponibles row. Area and Zona are instead checked
        // against the names that nombre finds in rsAreas and rsZonas for the row's codes.
        QCOMPARE(lista.RecordCount(), 1);
        lista.MoveFirst();
        QCOMPARE(lista.Valor("IdSolicitud").toInt(), 0);
        QCOMPARE(lista.Valor("Orden").toInt(), 1);
        for (const char* campo : {"CodConvocatoria", "NomConvocatoria", "Consejeria", "Localidad", "CodArea", "CodZona"})
            QCOMPARE(lista.Valor(campo).toString(), disponibles.Valor(campo).toString());
        QCOMPARE(lista.Valor("Area").toString(),
                 nombre(rsAreas, "CodArea", disponibles.Valor("CodArea").toString(), "Area"));
        QCOMPARE(lista.Valor("Zona").toString(),
                 nombre(rsZonas, "CodZona", disponibles.Valor("CodZona").toString(), "Zona"));
        QVERIFY(!lista.Valor("Area").toString().isEmpty());
        // Only the Vacantes side copies the demarcación text into the row; on Resultas the column
        // stays empty.
        QCOMPARE(lista.Valor("Demarcacion").toString(), vacantes ? QStringLiteral("Demarcación de prueba") : QString());

        // Con una plaza elegida ya no se cambia Cuerpo ni Grupo.
        QVERIFY(!f->datos.cboCuerpo->isEnabled());
        QVERIFY(!f->datos.cboGrupo->isEnabled());
        // El panel vuelve a nuevo, vacío; la demarcación se queda para la siguiente.
        QCOMPARE(l.modo, qint16(1));
        for (QLineEdit* caja : {l.orden, l.codigo, l.descripcion, l.id})
            QCOMPARE(caja->text(), QString());
        QCOMPARE(l.puesto->Value(), QString());
        QCOMPARE(f->vacantes.txtDemPlaza->text(), QStringLiteral("Demarcación de prueba"));
        QCOMPARE(l.rejilla->Tabla()->model()->rowCount(), 1);
    }

    // Nada elegido, o un texto que no es de la lista: no se añade nada.
    void plazaNoValida_data()
    {
        QTest::addColumn<bool>("vacantes");
        QTest::addColumn<QString>("tecleado");
        QTest::newRow("Vacantes sin nada") << true << "";
        QTest::newRow("Vacantes tecleado") << true << "Plaza inventada";
        QTest::newRow("Resultas sin nada") << false << "";
        QTest::newRow("Resultas tecleado") << false << "x'%[#";
    }

    // Aceptar with no place, or with text that matches no place, must show the warning and add
    // nothing. The order box is filled first so the test can check that the rejection clears it
    // too.
    void plazaNoValida()
    {
        QFETCH(bool, vacantes);
        QFETCH(QString, tecleado);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, vacantes);
        Lado l = Lado::De(*f, vacantes);
        Usuario::Teclea(*l.orden, QStringLiteral("3"));
        if (!tecleado.isEmpty())
            Usuario::Teclea(*l.puesto, tecleado);
        GuionMensajes guion;
        guion.espera(QStringLiteral("El puesto elegido no es válido"), Respuesta::Aceptar, Icono::Exclamacion, l.titulo);
        Usuario::Pulsa(*l.aceptar);
        QCOMPARE(l.lista->RecordCount(), 0);
        QVERIFY(f->datos.cboCuerpo->isEnabled());
        QCOMPARE(l.orden->text(), QString());
        QCOMPARE(l.puesto->Text(), QString());
    }

    // Lo tecleado en el combo de plazas: su código o su nombre entero eligen la
    // plaza, que se añade con todas sus columnas; cualquier otra cosa no es una
    // plaza. Tras una plaza tecleada, la siguiente también entra.
    void puestoTecleado_data()
    {
        QTest::addColumn<bool>("vacantes");
        QTest::addColumn<QString>("clase");
        QTest::addColumn<bool>("valida");
        for (bool v : {true, false}) {
            const char* lado = v ? "Vacantes" : "Resultas";
            const auto fila = [&](const char* clase, bool valida) {
                QTest::addRow("%s %s", lado, clase) << v << QString::fromUtf8(clase) << valida;
            };
            fila("código", true);
            fila("código entre blancos", true);
            fila("nombre entero", true);
            fila("nombre en mayúsculas", true);
            fila("parte del nombre", false);
            fila("parte del código", false);
            fila("código de otro Cuerpo", false);
            fila("blancos", false);
        }
    }

    // Checks which typed texts count as a place. Row 1 supplies the code and name that are typed,
    // and at least three codes are needed because the second acceptance may use index 2.
    void puestoTecleado()
    {
        QFETCH(bool, vacantes);
        QFETCH(QString, clase);
        QFETCH(bool, valida);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, vacantes);
        Lado l = Lado::De(*f, vacantes);
        const QStringList codigos = Prueba::Columna(l.disponibles, "CodConvocatoria");
        const QStringList nombres = Prueba::Columna(l.disponibles, "NomConvocatoria");
        QVERIFY(codigos.size() >= 3);
        const int fila = 1;
        QString otroCuerpo;
        // Looks for a code that is missing from this Cuerpo's list in another Cuerpo's list for
        // the same side. Entries with a null recordset are skipped, and when several codes qualify
        // the last one found is used.
        for (const ListaPlazasCuerpo& otra : arrListasCuerpo) {
            const RecordsetPtr& suyas = vacantes ? otra.rsVacantes : otra.rsResultas;
            for (const QString& c : suyas ? Prueba::Columna(suyas, "CodConvocatoria") : QStringList())
                if (!codigos.contains(c))
                    otroCuerpo = c;
        }
        QVERIFY(!otroCuerpo.isEmpty());
        // Text typed for each data row. For example, "parte del nombre" drops the last two
        // characters of the name and "parte del código" keeps only the first four characters of
        // the code.
        const QMap<QString, QString> tecleos{
            {"código", codigos[fila]},
            {"código entre blancos", QStringLiteral(" ") + codigos[fila] + QStringLiteral("  ")},
            {"nombre entero", nombres[fila]},
            {"nombre en mayúsculas", nombres[fila].toUpper()},
            {"parte del nombre", nombres[fila].left(nombres[fila].size() - 2)},
            {"parte del código", codigos[fila].left(4)},
            {"código de otro Cuerpo", otroCuerpo},
            {"blancos", QStringLiteral("   ")},
        };
        QVERIFY(tecleos.contains(clase));
        // Por el nombre se elige la primera plaza listada que lo lleva.
        const int elegida = clase.startsWith(QLatin1String("nombre")) ? int(nombres.indexOf(nombres[fila])) : fila;

        tecleaEn(*l.puesto, tecleos.value(clase));
        GuionMensajes guion;
        // Only the invalid rows script the warning; the valid rows expect no message at all.
        if (!valida)
            guion.espera(QStringLiteral("El puesto elegido no es válido"), Respuesta::Aceptar, Icono::Exclamacion,
                         l.titulo);
        Usuario::Pulsa(*l.aceptar);
        Recordset& lista = *l.lista;
        if (!valida) {
            QCOMPARE(lista.RecordCount(), 0);
            QVERIFY(f->datos.cboCuerpo->isEnabled());
            return;
        }
        QCOMPARE(lista.RecordCount(), 1);
        lista.MoveFirst();
        // A clone is moved to the expected row, so the comparison below does not move disponibles
        // itself.
        const RecordsetPtr plaza = l.disponibles->Clone();
        plaza->IrAFila(elegida);
        for (const char* campo : {"CodConvocatoria", "NomConvocatoria", "Consejeria", "Localidad", "CodArea", "CodZona"}) {
            QCOMPARE(lista.Valor(campo).toString(), plaza->Valor(campo).toString());
            QVERIFY2(!lista.Valor(campo).toString().isEmpty(), campo);
        }
        QVERIFY(!lista.Valor("Area").toString().isEmpty());
        QVERIFY(!f->datos.cboCuerpo->isEnabled());

        // Otra plaza tecleada por su código entra detrás, no como repetida.
        const QString otra = codigos[0] != codigos[elegida] ? codigos[0] : codigos[2];
        tecleaEn(*l.puesto, otra);
        Usuario::Pulsa(*l.aceptar);
        QCOMPARE(l.PorId("CodConvocatoria"), QStringList({plaza->Valor("CodConvocatoria").toString(), otra}));
        // The two places appear in id order with orders 1 and 2, so the second one is appended
        // rather than treated as repeated.
        QCOMPARE(l.PorId("Orden"), unoA(2));
    }

    void plazaRepetida_data() { ladosVyR(); }
    // Accepting the same code a second time, even with an order typed, shows the duplicate
    // warning. The list keeps one row, the order box is cleared and the panel stays in modo 1.
    void plazaRepetida()
    {
        QFETCH(bool, vacantes);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, vacantes);
        Lado l = Lado::De(*f, vacantes);
        const QString codigo = l.Codigos(1).front();
        l.Acepta(codigo);
        GuionMensajes guion;
        guion.espera(QStringLiteral("Este puesto ya ha sido agregado a la solicitud"), Respuesta::Aceptar,
                     Icono::Exclamacion, l.titulo);
        l.Acepta(codigo, QStringLiteral("1"));
        QCOMPARE(l.lista->RecordCount(), 1);
        QCOMPARE(l.orden->text(), QString());
        QCOMPARE(l.modo, qint16(1));
    }

    // Una plaza con orden toma el sitio de la que lo tenía; los
    // identificadores no se reutilizan tras borrar.
    void ordenEIdentificadores_data() { ladosVyR(); }
    // Three places get ids 0, 1 and 2 with orders 1 to 3. The fourth, given order 2, gets id 3,
    // and the places from order 2 onwards move down one, which gives orders {1, 3, 4, 2} by id.
    // Columna reads the list sorted by order.
    void ordenEIdentificadores()
    {
        QFETCH(bool, vacantes);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, vacantes);
        Lado l = Lado::De(*f, vacantes);
        const QStringList codigos = l.Codigos(5);
        l.AceptaVarias(codigos.mid(0, 3));
        l.Acepta(codigos[3], QStringLiteral("2"));
        QCOMPARE(l.PorId("Orden"), enteros({1, 3, 4, 2}));
        QCOMPARE(Prueba::Columna(l.lista, "CodConvocatoria"),
                 (QStringList{codigos[0], codigos[3], codigos[1], codigos[2]}));

        // Borrar la de orden 2 (id 3): las demás se renumeran y guardan su id.
        Usuario::Fila(*l.rejilla, 1);
        GuionMensajes guion;
        guion.espera(kBorrar, Respuesta::Si, Icono::Exclamacion, QStringLiteral("Solicitudes"));
        Usuario::Pulsa(*l.borrar);
        // After the delete, ids 0, 1 and 2 keep their ids and their orders close up to 1, 2 and 3.
        QCOMPARE(l.PorId("IdSolicitud"), enteros({0, 1, 2}));
        QCOMPARE(l.PorId("Orden"), enteros({1, 2, 3}));
        QVERIFY(l.rejilla->isVisible());

        // Row 1 is now id 1, so after this delete the ids left are {0, 2}.
        Usuario::Fila(*l.rejilla, 1);
        guion.espera(kBorrar, Respuesta::Si);
        Usuario::Pulsa(*l.borrar);
        QCOMPARE(l.PorId("IdSolicitud"), enteros({0, 2}));
        // Uno más que el mayor que queda.
        l.Acepta(codigos[4]);
        QCOMPARE(l.PorId("IdSolicitud"), enteros({0, 2, 3}));
        QCOMPARE(l.PorId("Orden"), enteros({1, 2, 3}));
    }

    // Modificar cambia solo el orden (y en Vacantes la demarcación).
    void modificaElOrden_data()
    {
        QTest::addColumn<bool>("vacantes");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QStringList>("porId");
        // Se modifica la plaza con orden 2 (id 1) de una lista de 5.
        for (bool v : {true, false}) {
            const char* lado = v ? "V" : "R";
            QTest::addRow("%s 99 pasa al final", lado) << v << "99" << enteros({1, 5, 2, 3, 4});
            QTest::addRow("%s 4", lado) << v << "4" << enteros({1, 4, 2, 3, 5});
            QTest::addRow("%s 1", lado) << v << "1" << enteros({2, 1, 3, 4, 5});
            QTest::addRow("%s el mismo", lado) << v << "2" << unoA(5);
            QTest::addRow("%s 3,5 va al par", lado) << v << "3,5" << enteros({1, 4, 2, 3, 5});
        }
    }

    void modificaElOrden()
    {
        QFETCH(bool, vacantes);
        QFETCH(QString, caja);
        QFETCH(QStringList, porId);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, vacantes);
        Lado l = Lado::De(*f, vacantes);
        // Every place is accepted with demarcación "D", so the check after the edit can see that
        // only id 1 took "Nueva".
        f->vacantes.txtDemPlaza->setText(QStringLiteral("D"));
        const QStringList codigos = l.Codigos(5);
        l.AceptaVarias(codigos);

        // Grid row 1 is the place with id 1 and order 2.
        Usuario::Fila(*l.rejilla, 1);
        Usuario::Pulsa(*l.modificar);
        QCOMPARE(l.modo, qint16(2));
        QCOMPARE(l.id->text(), QStringLiteral("1"));
        QCOMPARE(l.orden->text(), QStringLiteral("2"));
        QCOMPARE(l.codigo->text(), codigos[1]);
        QCOMPARE(l.puesto->Value(), codigos[1]);
        QVERIFY(l.descripcion->isVisible());
        QCOMPARE(l.descripcion->text(), Prueba::Columna(l.lista, "NomConvocatoria")[1]);
        QVERIFY(l.orden->hasFocus());
        // La plaza no se puede cambiar durante la edición.
        for (QWidget* w : {static_cast<QWidget*>(l.puesto), static_cast<QWidget*>(l.codigo),
                           static_cast<QWidget*>(l.descripcion)})
            QVERIFY(!w->isEnabled());
        if (vacantes) {
            QCOMPARE(f->vacantes.txtDemPlaza->text(), QStringLiteral("D"));
            QVERIFY(!f->vacantes.lblPlazas->isVisible());
            f->vacantes.txtDemPlaza->setText(QStringLiteral("Nueva"));
        }

        // The box still holds "2" from the edit, so it is cleared first; otherwise the typed text
        // would be added to it.
        l.orden->clear();
        Usuario::Teclea(*l.orden, caja);
        Usuario::Pulsa(*l.aceptar);
        QCOMPARE(l.PorId("Orden"), porId);
        // The edit changes only orders: ids and codes stay in their original sequence.
        QCOMPARE(l.PorId("IdSolicitud"), enteros({0, 1, 2, 3, 4}));
        QCOMPARE(l.PorId("CodConvocatoria"), codigos);
        if (vacantes) {
            QCOMPARE(l.PorId("Demarcacion"), (QStringList{"D", "Nueva", "D", "D", "D"}));
            QVERIFY(f->vacantes.lblPlazas->isVisible());
        }
        QCOMPARE(l.modo, qint16(1));
        QVERIFY(l.puesto->isEnabled());
        QVERIFY(!l.descripcion->isVisible());
    }

    // Sin orden (o con uno que la regla de la caja vacía al salir) no se acepta la edición.
    void edicionSinOrden_data()
    {
        // Each of these values must end with the "Debe asignar un orden" error, whether the box is
        // empty or the text is one its rule empties when the focus leaves.
        QTest::addColumn<bool>("vacantes");
        QTest::addColumn<QString>("caja");
        for (bool v : {true, false}) {
            const char* lado = v ? "V" : "R";
            QTest::addRow("%s vacía", lado) << v << "";
            QTest::addRow("%s guion", lado) << v << "-";
            QTest::addRow("%s coma", lado) << v << ",";
            QTest::addRow("%s cero", lado) << v << "0";
        }
    }

    void edicionSinOrden()
    {
        QFETCH(bool, vacantes);
        QFETCH(QString, caja);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, vacantes);
        Lado l = Lado::De(*f, vacantes);
        l.AceptaVarias(l.Codigos(3));
        Usuario::Fila(*l.rejilla, 2);
        Usuario::Pulsa(*l.modificar);
        l.orden->clear();
        Usuario::Teclea(*l.orden, caja);
        GuionMensajes guion;
        guion.espera(QStringLiteral("Debe asignar un orden a esta plaza"), Respuesta::Aceptar, Icono::Exclamacion,
                     QStringLiteral("Error"));
        Usuario::Pulsa(*l.aceptar);
        // After the error the panel stays in edit mode on id 2, and no order has changed.
        QCOMPARE(l.modo, qint16(2));
        QCOMPARE(l.id->text(), QStringLiteral("2"));
        QVERIFY(l.descripcion->isVisible());
        QCOMPARE(l.PorId("Orden"), unoA(3));
    }

    // Sin una sola fila seleccionada, Modificar no hace nada y Borrar solo limpia.
    void sinUnaFilaSeleccionada_data()
    {
        QTest::addColumn<bool>("vacantes");
        QTest::addColumn<int>("filas");
        QTest::newRow("V ninguna") << true << 0;
        QTest::newRow("V dos") << true << 2;
        QTest::newRow("R ninguna") << false << 0;
        QTest::newRow("R dos") << false << 2;
    }

    // With no row selected, or with two, Modificar leaves the panel in modo 1 without loading an
    // id. Borrar removes nothing but still clears the typed order.
    void sinUnaFilaSeleccionada()
    {
        QFETCH(bool, vacantes);
        QFETCH(int, filas);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, vacantes);
        Lado l = Lado::De(*f, vacantes);
        l.AceptaVarias(l.Codigos(3));
        if (filas == 2) {
            Usuario::Fila(*l.rejilla, 0);
            // A Ctrl-click adds a second row to the selection instead of replacing the first.
            Usuario::Fila(*l.rejilla, 1, Qt::ControlModifier);
        }
        QCOMPARE(l.rejilla->NumFilasSeleccionadas(), filas);
        GuionMensajes guion; // ninguna pregunta
        Usuario::Pulsa(*l.modificar);
        QCOMPARE(l.modo, qint16(1));
        QCOMPARE(l.id->text(), QString());
        Usuario::Teclea(*l.orden, QStringLiteral("2"));
        Usuario::Pulsa(*l.borrar);
        QCOMPARE(l.lista->RecordCount(), 3);
        QCOMPARE(l.orden->text(), QString());
    }

    // Answering No keeps both rows. The panel still leaves edit mode and clears the order box.
    void borrarNo()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, true);
        Lado l = Lado::De(*f, true);
        l.AceptaVarias(l.Codigos(2));
        Usuario::Fila(*l.rejilla, 0);
        Usuario::Pulsa(*l.modificar);
        GuionMensajes guion;
        guion.espera(kBorrar, Respuesta::No);
        Usuario::Pulsa(*l.borrar);
        QCOMPARE(l.lista->RecordCount(), 2);
        QCOMPARE(l.modo, qint16(1));
        QCOMPARE(l.orden->text(), QString());
    }

    // Borrar la única plaza no tumba el programa; el Cuerpo se libera cuando
    // no queda ninguna plaza en ninguna de las dos listas.
    void borraLaUnica_data()
    {
        QTest::addColumn<bool>("vacantes");
        QTest::addColumn<bool>("enLaOtra");
        QTest::newRow("V, Resultas vacía") << true << false;
        QTest::newRow("V, con Resultas") << true << true;
        QTest::newRow("R, Vacantes vacía") << false << false;
        QTest::newRow("R, con Vacantes") << false << true;
    }

    // The form is opened on the other side's tab so that side can get a place first. The test then
    // switches to tab 2 for Vacantes or tab 3 for Resultas.
    void borraLaUnica()
    {
        QFETCH(bool, vacantes);
        QFETCH(bool, enLaOtra);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, !vacantes);
        if (enLaOtra) {
            Lado otra = Lado::De(*f, !vacantes);
            otra.Acepta(otra.Codigos(1).front());
        }
        f->tabPrincipal()->setCurrentIndex(vacantes ? 2 : 3);
        Lado l = Lado::De(*f, vacantes);
        l.Acepta(l.Codigos(1).front());
        QVERIFY(!f->datos.cboCuerpo->isEnabled());

        // TerminadorPrueba records whether the program tried to end, which the check after Borrar
        // uses.
        TerminadorPrueba terminador;
        GuionMensajes guion;
        guion.espera(kBorrar, Respuesta::Si);
        Usuario::Fila(*l.rejilla, 0);
        Usuario::Pulsa(*l.borrar);
        QVERIFY(!terminador.terminado());
        QCOMPARE(l.lista->RecordCount(), 0);
        // Cuerpo becomes editable again only when the other list is empty as well; Grupo stays
        // disabled in both cases.
        QCOMPARE(f->datos.cboCuerpo->isEnabled(), !enLaOtra);
        QVERIFY(!f->datos.cboGrupo->isEnabled());
        QVERIFY(l.rejilla->isVisible());
        // La lista vacía sigue sirviendo.
        l.Acepta(l.Codigos(2)[1]);
        QCOMPARE(l.PorId("IdSolicitud"), QStringList{"0"});
        QCOMPARE(l.PorId("Orden"), QStringList{"1"});
    }

    // Cancelar vacía la búsqueda y sus filtros, y deja el panel en nuevo.
    void cancela_data() { ladosVyR(); }
    // Choosing province "72" and area "03" must narrow disponibles. Cancelar must then undo that
    // search, leave edit mode and keep the two rows already in the list.
    void cancela()
    {
        QFETCH(bool, vacantes);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, vacantes);
        Lado l = Lado::De(*f, vacantes);
        l.AceptaVarias(l.Codigos(2));
        const int todas = l.disponibles->RecordCount();
        const QList<plataforma::DataCombo*> busqueda =
            vacantes ? QList<plataforma::DataCombo*>{f->vacantes.cboProvinciaVacantes, f->vacantes.cboAreasVacantes}
                     : QList<plataforma::DataCombo*>{f->resultas.cboProvinciaResultas, f->resultas.cboAreasResultas};
        Usuario::Elige(*busqueda[0], QStringLiteral("72"));
        Usuario::Elige(*busqueda[1], QStringLiteral("03"));
        QVERIFY(l.disponibles->RecordCount() < todas);
        Usuario::Fila(*l.rejilla, 1);
        Usuario::Pulsa(*l.modificar);
        QCOMPARE(l.modo, qint16(2));

        Usuario::Pulsa(*l.cancelar);
        QCOMPARE(l.modo, qint16(1));
        for (auto* c : busqueda)
            QCOMPARE(c->Text(), QString());
        // After Cancelar the test expects disponibles to report the filter text "0" and to show
        // every place again.
        QCOMPARE(l.disponibles->Filter(), QStringLiteral("0"));
        QCOMPARE(l.disponibles->RecordCount(), todas);
        QVERIFY(l.codigo->isEnabled());
        QVERIFY(l.puesto->isEnabled());
        QVERIFY(!l.descripcion->isVisible());
        if (vacantes) {
            // None of the catalogue recordsets used by the search may keep a filter after
            // Cancelar.
            for (const auto& rs : {rsAreas, rsZonas, rsLocalidadesVacantes, rsConsejeriasVacantes})
                QVERIFY(!rs->TieneFiltro());
            QCOMPARE(f->vacantes.lblPlazas->text(), QStringLiteral("Códigos Localizados: %1").arg(todas));
            QVERIFY(f->vacantes.cboProvinciaVacantes->isEnabled());
            // On Vacantes the areas combo is disabled again until a province is chosen, while the
            // label shows the full count.
            QVERIFY(!f->vacantes.cboAreasVacantes->isEnabled());
        } else {
            for (const auto& rs : {rsAreasResultas, rsZonasResultas, rsLocalidadesResultas, rsConsejeriasResultas})
                QVERIFY(!rs->TieneFiltro());
            QVERIFY(f->resultas.cboZonasResultas->isEnabled());
        }
        QCOMPARE(l.lista->RecordCount(), 2);
    }

    // Cada pestaña guarda su orden anterior: editar las dos a la vez no
    // mueve plazas que nadie ha tocado.
    void editarLasDosPestanasALaVez()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, true);
        Lado v = Lado::De(*f, true);
        Lado r = Lado::De(*f, false);
        v.AceptaVarias(v.Codigos(5));
        Usuario::Fila(*v.rejilla, 3);
        Usuario::Pulsa(*v.modificar);

        // Tab 3 is Resultas and tab 2 is Vacantes, the same indices that borraLaUnica uses.
        f->tabPrincipal()->setCurrentIndex(3);
        r.AceptaVarias(r.Codigos(5));
        Usuario::Fila(*r.rejilla, 1);
        Usuario::Pulsa(*r.modificar);

        f->tabPrincipal()->setCurrentIndex(2);
        v.orden->clear();
        Usuario::Teclea(*v.orden, QStringLiteral("2"));
        Usuario::Pulsa(*v.aceptar);
        QCOMPARE(v.PorId("Orden"), enteros({1, 3, 4, 2, 5}));

        f->tabPrincipal()->setCurrentIndex(3);
        r.orden->clear();
        Usuario::Teclea(*r.orden, QStringLiteral("4"));
        Usuario::Pulsa(*r.aceptar);
        QCOMPARE(r.PorId("Orden"), enteros({1, 4, 2, 3, 5}));
    }

    // Los nombres de área y zona se buscan por código; el que no está queda vacío.
    void nombresDeAreaYZona_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("zona");
        QTest::addColumn<QString>("nombreArea");
        QTest::addColumn<QString>("nombreZona");
        QTest::newRow("los dos") << "03" << "10" << "Área de Salud de Montecerro" << "Montecerro Ensanche";
        QTest::newRow("área que no hay") << "99" << "10" << "" << "Montecerro Ensanche";
        QTest::newRow("sin zona") << "03" << "" << "Área de Salud de Montecerro" << "";
        QTest::newRow("sin ninguno") << "" << "" << "" << "";
    }

    // Replaces disponibles with one generated place carrying the row's area and zona codes, then
    // accepts it by code. An area code with no catalogue entry, such as "99", or an empty code
    // leaves the name empty.
    void nombresDeAreaYZona()
    {
        QFETCH(QString, area);
        QFETCH(QString, zona);
        QFETCH(QString, nombreArea);
        QFETCH(QString, nombreZona);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, true);
        Lado l = Lado::De(*f, true);
        Prueba::PonDisponibles(l, Prueba::Plazas(1, [&](int, Recordset& p) {
                                   p.SetValor("CodArea", area);
                                   p.SetValor("CodZona", zona);
                               }));
        l.Acepta(QStringLiteral("60000"));
        QCOMPARE(l.PorId("Area"), QStringList{nombreArea});
        QCOMPARE(l.PorId("Zona"), QStringList{nombreZona});
    }
};

// QTEST_MAIN supplies main() to run the private slots. The moc include is needed because this file
// defines a Q_OBJECT class.
QTEST_MAIN(TestPlazasElegidas)
#include "tst_plazas_elegidas.moc"
