/*
 * Tests the helpers that keep the order numbers of the chosen places consistent, and the helper
 * that picks the next free id. CalculaOrden turns the text of the order box into a position and
 * makes room for it. DesplazaOrden shifts the orders from a threshold up. ReordenaLista shifts the
 * rows between an old and a new position, and RenumeraOrden closes the gaps. Each test builds a
 * list with lista(), calls one helper, and reads the result back through ordenes(), ordered by
 * IdSolicitud. Criterios listens to the list's row-change signal and records each filter the
 * helper applies. Afterwards the tests check that the helper left no filter and, where it matters,
 * no sort.
 */
#include "catalogues/Catalogos.h"
#include "form/OrdenPlazas.h"
#include "form/SiguienteId.h"
#include "plataforma/nucleo/ErrorPrograma.h"

#include <QTest>

using namespace plataforma;

namespace {

// Lista de plazas elegidas con un orden por fila; IdSolicitud es la posición
// en que se añadió (0, 1, 2...), que nunca cambia.
RecordsetPtr lista(const QList<qint64>& ordenes)
{
    RecordsetPtr rs;
    // The empty recordset gets the fields of the place list, so SetValor below can address
    // IdSolicitud, Orden and CodConvocatoria by name.
    ModCargaFicheros::CreaRSPlazasSolicitud(rs);
    for (int i = 0; i < ordenes.size(); ++i) {
        rs->AddNew();
        rs->SetValor("IdSolicitud", i);
        rs->SetValor("Orden", ordenes[i]);
        // Each row gets a distinct code (10000, 10001, ...), so no two rows are identical apart
        // from their order.
        rs->SetValor("CodConvocatoria", QString::number(10000 + i));
        rs->Update();
    }
    return rs;
}

// Orden de cada plaza, por IdSolicitud.
QList<qint64> ordenes(const RecordsetPtr& rs)
{
    // The sort is applied to a clone, so reading the orders by IdSolicitud never calls SetSort on
    // the list under test. The checks of rs->Sort() then see only what the helper left.
    const RecordsetPtr copia = rs->Clone();
    copia->SetSort("IdSolicitud");
    QList<qint64> o;
    for (int i = 0; i < copia->RecordCount(); ++i)
        o << copia->ValorEnFila(i, copia->IndiceCampo("Orden")).toLongLong();
    return o;
}

// Criterios que recibe la lista, en orden, sin repetir el anterior.
struct Criterios {
    QStringList vistos;
    explicit Criterios(const RecordsetPtr& rs)
    {
        // A filter is recorded only while one is set and only when it differs from the last one
        // recorded. Several row changes under the same filter therefore count once. Changes with
        // no filter are ignored.
        QObject::connect(rs.get(), &Recordset::filasCambiadas, rs.get(), [this, r = rs.get()] {
            if (r->TieneFiltro() && (vistos.isEmpty() || vistos.last() != r->Filter()))
                vistos << r->Filter();
        });
    }
};

// Base list for most cases: five places ordered 1 to 5 in insertion order.
const QList<qint64> unoACinco{1, 2, 3, 4, 5};

} // namespace

class TestOrdenPlazas : public QObject {
    Q_OBJECT

private slots:
    void calculaOrden_data()
    {
        QTest::addColumn<QList<qint64>>("antes");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<int>("orden");
        QTest::addColumn<QList<qint64>>("despues");

        const QList<qint64> vacia;
        // With no rows, every box value yields position 1 and there is nothing to shift.
        QTest::newRow("vacía, caja vacía") << vacia << "" << 1 << vacia;
        QTest::newRow("vacía, 1") << vacia << "1" << 1 << vacia;
        QTest::newRow("vacía, 7") << vacia << "7" << 1 << vacia;
        // An empty box or a value past the end yields max+1 (here 6) and leaves every row as it
        // was.
        QTest::newRow("caja vacía: al final") << unoACinco << "" << 6 << unoACinco;
        QTest::newRow("6: al final") << unoACinco << "6" << 6 << unoACinco;
        QTest::newRow("40: al final") << unoACinco << "40" << 6 << unoACinco;
        // Asking for 2 frees that slot: the rows ordered 2 and above move up one, so 2,3,4,5
        // become 3,4,5,6.
        QTest::newRow("2: hace sitio") << unoACinco << "2" << 2 << QList<qint64>{1, 3, 4, 5, 6};
        QTest::newRow("1: la primera") << unoACinco << "1" << 1 << QList<qint64>{2, 3, 4, 5, 6};
        // Los empates van al par: 2,5 da 2 y 3,5 da 4.
        QTest::newRow("2,5") << unoACinco << "2,5" << 2 << QList<qint64>{1, 3, 4, 5, 6};
        // "3,5" rounds to 4, so only the rows ordered 4 and 5 move, to 5 and 6.
        QTest::newRow("3,5") << unoACinco << "3,5" << 4 << QList<qint64>{1, 2, 3, 5, 6};
        // "0,4" rounds to 0, which is below the first position and is taken as 1.
        QTest::newRow("0,4 cuenta como 0: la primera") << unoACinco << "0,4" << 1 << QList<qint64>{2, 3, 4, 5, 6};
        // Lo que no es un número cuenta como caja vacía.
        QTest::newRow("guion") << unoACinco << "-" << 6 << unoACinco;
        QTest::newRow("coma") << unoACinco << "," << 6 << unoACinco;
        QTest::newRow("letras") << unoACinco << "2a" << 6 << unoACinco;
        // Con huecos (una lista cargada así) cuenta el mayor, no el número de filas.
        QTest::newRow("con huecos") << QList<qint64>{1, 4, 9} << "5" << 5 << QList<qint64>{1, 4, 10};
    }

    void calculaOrden()
    {
        QFETCH(QList<qint64>, antes);
        QFETCH(QString, caja);
        QFETCH(int, orden);
        QFETCH(QList<qint64>, despues);
        const RecordsetPtr rs = lista(antes);
        QCOMPARE(OrdenPlazas::CalculaOrden(*rs, caja), orden);
        QCOMPARE(ordenes(rs), despues);
        // Whatever filter CalculaOrden used to select rows must be removed before it returns.
        QVERIFY(!rs->TieneFiltro());
    }

    void desplazaConSuCriterio()
    {
        const RecordsetPtr rs = lista(unoACinco);
        // A sort is set first so the test can prove the helper clears it.
        rs->SetSort("Orden DESC");
        Criterios criterios(rs);
        OrdenPlazas::DesplazaOrden(*rs, 3, "Orden", 1);
        // Exactly one filter is used: it selects the rows ordered 3 and up, and each of them gains
        // 1.
        QCOMPARE(criterios.vistos, QStringList{"Orden>=3"});
        QCOMPARE(ordenes(rs), (QList<qint64>{1, 2, 4, 5, 6}));
        QVERIFY(!rs->TieneFiltro());
        QCOMPARE(rs->Sort(), QString());
    }

    // La plaza movida aún tiene su orden anterior; quien llama le pone el
    // nuevo y vuelve a numerar.
    void mueve_data()
    {
        QTest::addColumn<int>("anterior");
        QTest::addColumn<int>("nuevo");
        QTest::addColumn<QString>("criterio");
        QTest::addColumn<QList<qint64>>("desplazadas");
        QTest::addColumn<QList<qint64>>("despues");
        // From 4 to 2, the rows in [2,4) gain 1, giving {1,3,4,4,5}. The moved row (IdSolicitud 3)
        // still holds 4; setting it to 2 and renumbering gives {1,3,4,2,5}.
        QTest::newRow("sube de 4 a 2") << 4 << 2 << " ORDEN < 4 and ORDEN >= 2 " << QList<qint64>{1, 3, 4, 4, 5}
                                       << QList<qint64>{1, 3, 4, 2, 5};
        // From 2 to 4, the rows in [3,4] lose 1, giving {1,2,2,3,5}. Row IdSolicitud 1 is then set
        // to 4, giving {1,4,2,3,5}.
        QTest::newRow("baja de 2 a 4") << 2 << 4 << " ORDEN >= 3 and ORDEN <= 4 " << QList<qint64>{1, 2, 2, 3, 5}
                                       << QList<qint64>{1, 4, 2, 3, 5};
        // Moving to the same order applies no filter and changes nothing.
        QTest::newRow("a su mismo orden") << 3 << 3 << "" << unoACinco << unoACinco;
        // From 5 to 1, the rows 1 to 4 gain 1, giving {2,3,4,5,5}. The last row is then set to 1.
        QTest::newRow("de la última a la primera") << 5 << 1 << " ORDEN < 5 and ORDEN >= 1 "
                                                   << QList<qint64>{2, 3, 4, 5, 5} << QList<qint64>{2, 3, 4, 5, 1};
    }

    void mueve()
    {
        QFETCH(int, anterior);
        QFETCH(int, nuevo);
        QFETCH(QString, criterio);
        QFETCH(QList<qint64>, desplazadas);
        QFETCH(QList<qint64>, despues);
        const RecordsetPtr rs = lista(unoACinco);
        Criterios criterios(rs);
        // ReordenaLista takes its positions as qint16.
        OrdenPlazas::ReordenaLista(*rs, "Orden", static_cast<qint16>(anterior), static_cast<qint16>(nuevo));
        QCOMPARE(criterios.vistos, criterio.isEmpty() ? QStringList() : QStringList{criterio});
        QCOMPARE(ordenes(rs), desplazadas);
        QVERIFY(!rs->TieneFiltro());

        rs->MoveFirst();
        // In unoACinco the row with order anterior is the one with IdSolicitud anterior-1. Find
        // searches from the current row, hence MoveFirst.
        rs->Find(QStringLiteral("IdSolicitud=%1").arg(anterior - 1));
        rs->SetValor("Orden", nuevo);
        OrdenPlazas::RenumeraOrden(*rs, "Orden");
        QCOMPARE(ordenes(rs), despues);
    }

    void renumera()
    {
        // Renumbering follows ascending order: 2→1, 5→2, 9→3. Read by IdSolicitud this gives
        // {3,1,2}.
        const RecordsetPtr rs = lista({9, 2, 5});
        OrdenPlazas::RenumeraOrden(*rs, "Orden");
        QCOMPARE(ordenes(rs), (QList<qint64>{3, 1, 2}));
        // RenumeraOrden leaves the list sorted by order, with this exact text including the
        // trailing space.
        QCOMPARE(rs->Sort(), QStringLiteral("Orden ASC "));
        // After that sort, the first row is the one that held the smallest order, IdSolicitud 1.
        QCOMPARE(rs->ValorEnFila(0, rs->IndiceCampo("IdSolicitud")).toInt(), 1);
    }

    // Borrar la única plaza deja la lista vacía: ningún paso puede fallar por
    // no tener fila, ni cambiar nada.
    void listaVaciaNoSeToca()
    {
        const RecordsetPtr rs = lista({});
        Criterios criterios(rs);
        try {
            OrdenPlazas::RenumeraOrden(*rs, "Orden");
            OrdenPlazas::ReordenaLista(*rs, "Orden", 3, 1);
            // A negative threshold on an empty list must not throw either.
            OrdenPlazas::DesplazaOrden(*rs, -3, "Orden", 1);
            QCOMPARE(OrdenPlazas::CalculaOrden(*rs, "-3"), 1);
        } catch (const ErrorPrograma& e) {
            QFAIL(qPrintable(e.descripcion()));
        }
        QCOMPARE(rs->RecordCount(), 0);
        QVERIFY(criterios.vistos.isEmpty());
        QCOMPARE(rs->Sort(), QString());
    }

    void siguienteId_data()
    {
        QTest::addColumn<QVariantList>("ids");
        QTest::addColumn<int>("siguiente");
        // Ids are max+1 of the non-null, non-negative values; an empty list yields 0. Gaps are
        // never reused: {0,2} gives 3, not 1.
        QTest::newRow("vacía") << QVariantList{} << 0;
        QTest::newRow("0, 1, 2") << QVariantList{0, 1, 2} << 3;
        QTest::newRow("tras borrar el 1") << QVariantList{0, 2} << 3;
        QTest::newRow("cargada hasta 7") << QVariantList{3, 7, 1} << 8;
        QTest::newRow("negativos no cuentan") << QVariantList{-5, 0} << 1;
        QTest::newRow("nulos se saltan") << QVariantList{QVariant(), 3} << 4;
    }

    void siguienteId()
    {
        QFETCH(QVariantList, ids);
        QFETCH(int, siguiente);
        RecordsetPtr cursos;
        ModCargaFicheros::CreaRSCursos(cursos);
        for (const QVariant& id : ids) {
            cursos->AddNew();
            cursos->SetValor("IdCurso", id);
        }
        // SiguienteId walks the rows, but must leave the current row where it was.
        const int antes = cursos->FilaActual();
        // "Id" & "curso" nombra IdCurso: los nombres no distinguen mayúsculas.
        QCOMPARE(SiguienteId(*cursos, "curso", true), siguiente);
        QCOMPARE(cursos->FilaActual(), antes);
    }

    void siguienteIdQueNoCabeEn32Bits()
    {
        RecordsetPtr documentos;
        ModCargaFicheros::CreaRSDocumentos(documentos);
        documentos->AddNew();
        // 2^31 is already one past the largest 32-bit int, so max+1 cannot be returned as int and
        // must raise Desbordamiento.
        documentos->SetValor("IdDocumento", qint64(1) << 31);
        try {
            SiguienteId(*documentos, "Documento", true);
            QFAIL("se esperaba el desbordamiento");
        } catch (const ErrorPrograma& e) {
            QCOMPARE(e.numero(), NumError::Desbordamiento);
        }
    }
};

// No widgets are involved, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestOrdenPlazas)
#include "tst_orden_plazas.moc"
