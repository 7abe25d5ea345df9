/*
 * Tests the button that adds every listed plaza to the chosen list, on either the Vacantes or the
 * Resultas side of the solicitud form. Each test builds a ProgramaPrueba, opens the form on that
 * side's tab and takes a Lado view of its controls. It then fills or filters the available plazas
 * and presses the button. Checks cover the codes, Orden and IdSolicitud of the chosen rows,
 * whether the Cuerpo and Grupo combos are locked, and whether the button stays enabled. cleanup
 * closes the forms after every test, so no form state carries into the next one.
 */
#include "GuionMensajes.h"
#include "PlazasPrueba.h"

#include <QEvent>

using namespace ModCargaFicheros;
using plataforma::Icono;
using plataforma::Recordset;
using plataforma::RecordsetPtr;
using plataforma::Respuesta;

namespace {

// Adds the single data column "vacantes", so each data-driven test runs once per side: true for
// Vacantes, false for Resultas.
void ladosVyR()
{
    QTest::addColumn<bool>("vacantes");
    QTest::newRow("Vacantes") << true;
    QTest::newRow("Resultas") << false;
}

// Builds an inclusive range of numbers as strings: numeros(1, 3) gives "1", "2", "3". It gives an
// empty list when desde is greater than hasta.
QStringList numeros(int desde, int hasta)
{
    QStringList s;
    for (int i = desde; i <= hasta; ++i)
        s << QString::number(i);
    return s;
}

// Apunta cuántas plazas tenía la lista cada vez que se pinta el formulario.
class Repintados : public QObject {
public:
    // Keeps the recordset pointer, so each paint reads the list's count at that moment rather than
    // at construction.
    Repintados(QWidget& formulario, const RecordsetPtr& lista)
        : m_lista(lista)
    {
        formulario.installEventFilter(this);
    }
    // Holds one entry per paint event of the form, in the order the events arrive.
    QList<int> filas;

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint)
            filas << m_lista->RecordCount();
        // Returning false lets the paint go through, so watching it does not change how the form
        // draws.
        return false;
    }

private:
    RecordsetPtr m_lista;
};

} // namespace

class TestInsertaTodas : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ProgramaPrueba::cierraFormularios(); }

    // Las plazas que deja la búsqueda, al final y en su orden, sin demarcación.
    void lasDeLaBusqueda_data() { ladosVyR(); }
    void lasDeLaBusqueda()
    {
        QFETCH(bool, vacantes);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, vacantes);
        Lado l = Lado::De(*f, vacantes);
        // The demarcation box is filled before the press, yet the checks below expect every
        // inserted row to have an empty Demarcacion.
        f->vacantes.txtDemPlaza->setText(QStringLiteral("D"));
        Usuario::Elige(vacantes ? *f->vacantes.cboProvinciaVacantes : *f->resultas.cboProvinciaResultas, "72");
        Usuario::Elige(vacantes ? *f->vacantes.cboAreasVacantes : *f->resultas.cboAreasResultas, "03");
        const QStringList listadas = Prueba::Columna(l.disponibles, "CodConvocatoria");
        const int n = listadas.size();
        // Needs more than five plazas, so the order and numbering checks cover several rows.
        QVERIFY(n > 5);

        Usuario::Pulsa(*l.todas);
        QCOMPARE(l.PorId("CodConvocatoria"), listadas);
        // Orden counts from 1 and IdSolicitud from 0. With n = 6, Orden is "1".."6" and
        // IdSolicitud is "0".."5".
        QCOMPARE(l.PorId("Orden"), numeros(1, n));
        QCOMPARE(l.PorId("IdSolicitud"), numeros(0, n - 1));
        QCOMPARE(l.PorId("Demarcacion"), QStringList(n, QString()));
        QCOMPARE(l.PorId("Area"), QStringList(n, QStringLiteral("Área de Salud de Montecerro")));
        QVERIFY(!f->datos.cboCuerpo->isEnabled());
        QVERIFY(!f->datos.cboGrupo->isEnabled());
        QCOMPARE(l.rejilla->Tabla()->model()->rowCount(), n);
        // El de Resultas sirve una vez; el de Vacantes, siempre.
        QCOMPARE(l.todas->isEnabled(), vacantes);
    }

    // Con algunas ya elegidas solo entran las demás, numeradas a continuación.
    void conAlgunasYaElegidas_data() { ladosVyR(); }
    void conAlgunasYaElegidas()
    {
        QFETCH(bool, vacantes);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, vacantes);
        Lado l = Lado::De(*f, vacantes);
        Usuario::Elige(vacantes ? *f->vacantes.cboProvinciaVacantes : *f->resultas.cboProvinciaResultas, "73");
        const QStringList listadas = Prueba::Columna(l.disponibles, "CodConvocatoria");
        // Accepts the fourth listed plaza and then the second, by hand, before pressing the
        // button.
        l.AceptaVarias({listadas[3], listadas[1]});
        Usuario::Pulsa(*l.todas);

        // Expected order is the hand-picked plazas in the order they were accepted, then the rest
        // in listed order with those two skipped. With A..E listed, the result is D, B, A, C, E.
        QStringList esperadas{listadas[3], listadas[1]};
        for (const QString& c : listadas)
            if (!esperadas.contains(c))
                esperadas << c;
        QCOMPARE(l.PorId("CodConvocatoria"), esperadas);
        QCOMPARE(l.PorId("Orden"), numeros(1, listadas.size()));
        QCOMPARE(l.PorId("IdSolicitud"), numeros(0, listadas.size() - 1));
    }

    // Una búsqueda que no lista ninguna plaza no añade nada ni bloquea el Cuerpo.
    void ningunaListada_data() { ladosVyR(); }
    void ningunaListada()
    {
        QFETCH(bool, vacantes);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, vacantes);
        Lado l = Lado::De(*f, vacantes);
        // A code that matches nothing, entered and then left, empties the available list before
        // the press.
        Usuario::Teclea(*l.codigo, QStringLiteral("99999"));
        Usuario::Sal(*l.codigo);
        QCOMPARE(l.disponibles->RecordCount(), 0);
        Usuario::Pulsa(*l.todas);
        QCOMPARE(l.lista->RecordCount(), 0);
        QVERIFY(f->datos.cboCuerpo->isEnabled());
        QCOMPARE(l.todas->isEnabled(), vacantes);
    }

    // 650 plazas (una repetida en el origen entra una vez): se repinta al
    // llegar a las órdenes 299 y 599, y al final.
    void seiscientasCincuenta()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::EnPestana(programa, false);
        Lado l = Lado::De(*f, false);
        // Builds 651 source rows and gives the last one code 60100. Only 650 rows are expected to
        // be inserted.
        Prueba::PonDisponibles(l, Prueba::Plazas(651, [](int i, Recordset& p) {
                                   if (i == 650)
                                       p.SetValor("CodConvocatoria", QStringLiteral("60100"));
                               }));
        // Lets pending events settle before the filter is installed, so earlier paints are not
        // counted.
        Usuario::Espera();
        Repintados repintados(*f, l.lista);
        l.todas->click();
        // Each entry is the list's row count at a paint: two paints during the insertion and one
        // after it.
        QCOMPARE(repintados.filas, (QList<int>{299, 599, 650}));
        QCOMPARE(l.PorId("Orden"), numeros(1, 650));
        QCOMPARE(l.PorId("IdSolicitud"), numeros(0, 649));
        QCOMPARE(l.PorId("Zona").first(), QStringLiteral("Montecerro Ensanche"));
        QVERIFY(!l.todas->isEnabled());
    }

    // Una lista con todas las plazas que admite no toma más, y lo dice.
    void listaLlena()
    {
        ProgramaPrueba programa;
        Recordset& elegidas = *rsResultasSolicitadas;
        // Pre-fills 32766 chosen rows, one below the 32767 limit named in the warning, so only one
        // of the three available plazas fits.
        for (int i = 0; i < 32766; ++i) {
            elegidas.AddNew();
            elegidas.SetValor("IdSolicitud", i);
            elegidas.SetValor("Orden", i + 1);
            // Codes are zero-padded to five digits, "00000" through "32765", so none of them
            // matches an available plaza's code.
            elegidas.SetValor("CodConvocatoria", QString::number(i).rightJustified(5, QLatin1Char('0')));
        }
        frmSolicitudes* f = Prueba::EnPestana(programa, false);
        Lado l = Lado::De(*f, false);
        Prueba::PonDisponibles(l, Prueba::Plazas(3));
        const QString aviso = QStringLiteral("No se pueden añadir más plazas: la lista admite como mucho 32767.");
        GuionMensajes guion;
        // Registers the warning the press must show, with its response, icon and side title,
        // before the button is pressed.
        guion.espera(aviso, Respuesta::Aceptar, Icono::Exclamacion, l.titulo);
        Usuario::Pulsa(*l.todas);
        QCOMPARE(elegidas.RecordCount(), 32767);
        elegidas.MoveLast();
        // The single row that fits is the first available plaza, code 60000, numbered 32767.
        QCOMPARE(elegidas.Valor("CodConvocatoria").toString(), QStringLiteral("60000"));
        QCOMPARE(elegidas.Valor("Orden").toInt(), 32767);

        // Accepting one more plaza by itself must raise the same warning and leave the count
        // unchanged.
        guion.espera(aviso, Respuesta::Aceptar, Icono::Exclamacion, l.titulo);
        l.Acepta(QStringLiteral("60001"), QStringLiteral("1"));
        QCOMPARE(elegidas.RecordCount(), 32767);
        QCOMPARE(l.modo, qint16(1));
    }
};

QTEST_MAIN(TestInsertaTodas)
#include "tst_inserta_todas.moc"
