/*
 * Tests Recordset, an in-memory table of typed fields with a cursor bounded by Bof and Eof, a
 * filter, a sort and Find. Clones share rows but keep their own position, filter and sort.
 * SetValor and SetTexto convert values and fail with error numbers read through NumeroDeError.
 * NumerosDeTexto turns visible texts into numbers that TextoDelNumero and
 * AnadeFilaDeTextos/AnadeFilasDeTextos turn back into rows. Change signals let clones and
 * listeners follow each edit.
 */
#include "NumeroDeError.h"
#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/recordset/Recordset.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace plataforma;

namespace {

// Lista de plazas elegidas reducida: IdSolicitud, Orden, CodConvocatoria.
RecordsetPtr lista(const QList<std::pair<int, QString>>& filas)
{
    // IdSolicitud counts from 0 in input order; Orden and the code come from each pair, and every
    // row is closed with Update.
    auto rs = Recordset::Nuevo();
    rs->AppendCampo("IdSolicitud", TipoCampo::Entero);
    rs->AppendCampo("Orden", TipoCampo::Entero);
    rs->AppendCampo("CodConvocatoria", TipoCampo::Texto, 5);
    rs->Open();
    int id = 0;
    for (const auto& [orden, codigo] : filas) {
        rs->AddNew();
        rs->SetValor("IdSolicitud", id++);
        rs->SetValor("Orden", orden);
        rs->SetValor("CodConvocatoria", codigo);
        rs->Update();
    }
    return rs;
}

QString columna(Recordset& rs, const QString& campo)
{
    // Joins the field over the visible rows in view order with single spaces; a Null integer
    // becomes an empty string, as the leading space in " 1 1 2 3 5" shows.
    QStringList valores;
    for (int f = 0; f < rs.RecordCount(); ++f)
        valores << rs.ValorEnFila(f, rs.IndiceCampo(campo)).toString();
    return valores.join(' ');
}

} // namespace

class TestRecordset : public QObject {
    Q_OBJECT

private slots:
    void camposPorNombreSinCajaYPorPosicion()
    {
        auto rs = lista({{1, "A"}});
        rs->MoveFirst();
        QCOMPARE(rs->Valor("codconvocatoria").toString(), QString("A"));
        QCOMPARE(rs->Valor("ORDEN").toLongLong(), 1);
        QCOMPARE(rs->Valor(2).toString(), QString("A"));
        QCOMPARE(rs->NombreCampo(1), QString("Orden"));
        QCOMPARE(rs->IndiceCampo("idsolicitud"), 0);
        QCOMPARE(rs->IndiceCampo("Otro"), -1);
        // An unknown name and an index past the last field fail the same way.
        QCOMPARE(NumeroDeError([&] { rs->Valor("Otro"); }), NumError::ElementoNoEncontrado);
        QCOMPARE(NumeroDeError([&] { rs->Valor(3); }), NumError::ElementoNoEncontrado);
        // Fields can be appended only before Open; on a closed recordset a name differing only in
        // case from an existing one is rejected with 3367.
        QCOMPARE(NumeroDeError([&] { rs->AppendCampo("Zona", TipoCampo::Texto, 50); }),
                 NumError::OperacionNoPermitida);
        auto otro = Recordset::Nuevo();
        otro->AppendCampo("Area", TipoCampo::Texto, 50);
        QCOMPARE(NumeroDeError([&] { otro->AppendCampo("AREA", TipoCampo::Texto, 50); }), 3367);
    }

    void valorEnCampoEntero_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<qint64>("guardado");
        QTest::addColumn<int>("error");
        QTest::newRow("digitos") << QVariant("42") << qint64(42) << 0;
        // Text is trimmed and decimals take a comma or a dot, rounding halves to even: 2,5 gives
        // 2, 3,5 gives 4 and 1.6 gives 2.
        QTest::newRow("con blancos") << QVariant(" 7 ") << qint64(7) << 0;
        QTest::newRow("negativo") << QVariant("-3") << qint64(-3) << 0;
        QTest::newRow("decimal con coma al par") << QVariant("2,5") << qint64(2) << 0;
        QTest::newRow("decimal con coma arriba") << QVariant("3,5") << qint64(4) << 0;
        QTest::newRow("decimal con punto") << QVariant("1.6") << qint64(2) << 0;
        QTest::newRow("numero") << QVariant(qint64(9000000000)) << qint64(9000000000) << 0;
        // Unparseable text, including "1e30" as a string, fails with 13; the double 1e30 is out of
        // range for qint64 and fails with 6.
        QTest::newRow("letras") << QVariant("abc") << qint64(0) << 13;
        QTest::newRow("vacio") << QVariant("") << qint64(0) << 13;
        QTest::newRow("solo guion") << QVariant("-") << qint64(0) << 13;
        QTest::newRow("demasiado grande") << QVariant("1e30") << qint64(0) << 13;
        QTest::newRow("desborda") << QVariant(1e30) << qint64(0) << 6;
    }

    void valorEnCampoEntero()
    {
        QFETCH(QVariant, valor);
        QFETCH(qint64, guardado);
        QFETCH(int, error);
        auto rs = lista({{1, "A"}});
        rs->MoveFirst();
        QCOMPARE(NumeroDeError([&] { rs->SetValor("Orden", valor); }), error);
        // On any error the earlier Orden of 1 is kept.
        QCOMPARE(rs->Valor("Orden").toLongLong(), error ? 1 : guardado);
    }

    void valorEnCampoTexto()
    {
        auto rs = lista({{1, "A"}});
        rs->MoveFirst();
        // A null QString is stored as empty text, while only an invalid QVariant stores Null.
        rs->SetValor("CodConvocatoria", QString());
        QVERIFY2(!rs->Valor("CodConvocatoria").isNull(), "el texto vacío no es Null");
        QCOMPARE(rs->Valor("CodConvocatoria").toString(), QString(""));
        rs->SetValor("CodConvocatoria", QVariant());
        QVERIFY(rs->Valor("CodConvocatoria").isNull());
        rs->SetValor("CodConvocatoria", 12345);
        QCOMPARE(rs->Valor("CodConvocatoria").toString(), QString("12345"));
        // Six characters exceed the length of 5, so the value is refused and the old "12345"
        // stays.
        QCOMPARE(NumeroDeError([&] { rs->SetValor("CodConvocatoria", "123456"); }),
                 NumError::ErroresVariosPasos);
        QCOMPARE(rs->Valor("CodConvocatoria").toString(), QString("12345"));

        // Lo guardado no cambia con el texto del que salió, aunque se
        // comparta entre filas o venga de una memoria ajena.
        QString propio("ABCDE");
        // The stored text is a copy: changing the source string, or the raw buffer behind
        // fromRawData, leaves it as it was.
        rs->SetValor("CodConvocatoria", propio);
        propio[0] = QLatin1Char('X');
        QCOMPARE(rs->Valor("CodConvocatoria").toString(), QString("ABCDE"));
        QChar ajeno[] = {u'Q', u'R', u'S'};
        rs->SetValor("CodConvocatoria", QString::fromRawData(ajeno, 3));
        ajeno[0] = u'Z';
        QCOMPARE(rs->Valor("CodConvocatoria").toString(), QString("QRS"));
        rs->AddNew();
        // The new row takes the buffer's current "ZRS" while the first row keeps "QRS".
        rs->SetValor("CodConvocatoria", QString::fromRawData(ajeno, 3));
        QCOMPARE(rs->Valor("CodConvocatoria").toString(), QString("ZRS"));
        rs->MoveFirst();
        QCOMPARE(rs->Valor("CodConvocatoria").toString(), QString("QRS"));
    }

    // Un texto por una vista: como SetValor con ese texto, nunca Null.
    void textoDesdeUnaVista()
    {
        auto rs = lista({{1, "A"}});
        QSignalSpy valor(rs.get(), &Recordset::valorCambiado);
        auto clon = rs->Clone();
        rs->MoveFirst();
        const QString linea = QStringLiteral("xxABCDEFyy");
        // Sets field 2 from a five-character slice, emits one valorCambiado, and the clone reads
        // the result through the shared rows.
        rs->SetTexto(2, QStringView(linea).sliced(2, 5));
        QCOMPARE(rs->Valor("CodConvocatoria").toString(), QString("ABCDE"));
        QCOMPARE(valor.size(), 1);
        clon->MoveFirst();
        QCOMPARE(clon->Valor("CodConvocatoria").toString(), QString("ABCDE"));
        rs->SetTexto(2, QStringView());
        QVERIFY2(!rs->Valor("CodConvocatoria").isNull(), "el texto vacío no es Null");
        QCOMPARE(NumeroDeError([&] { rs->SetTexto(2, QStringView(linea).sliced(2, 6)); }),
                 NumError::ErroresVariosPasos);
        // On an integer field the text is parsed; non-numeric text fails with TiposNoCoinciden and
        // field index 3 does not exist.
        rs->SetTexto(1, u"42");
        QCOMPARE(rs->Valor("Orden").toLongLong(), 42);
        QCOMPARE(NumeroDeError([&] { rs->SetTexto(1, u"abc"); }), NumError::TiposNoCoinciden);
        QCOMPARE(NumeroDeError([&] { rs->SetTexto(3, u"A"); }), NumError::ElementoNoEncontrado);
    }

    void movimientos()
    {
        // An empty recordset is at both Bof and Eof, and every move, read, Update and Delete fails
        // with SinRegistroActual.
        auto vacio = lista({});
        QVERIFY(vacio->Bof() && vacio->Eof());
        QCOMPARE(vacio->RecordCount(), 0);
        for (const auto& mover : std::initializer_list<std::function<void()>>{
                 [&] { vacio->MoveFirst(); }, [&] { vacio->MoveLast(); },
                 [&] { vacio->MoveNext(); }, [&] { vacio->MovePrevious(); },
                 [&] { vacio->Valor("Orden"); }, [&] { vacio->Update(); },
                 [&] { vacio->Delete(); }})
            QCOMPARE(NumeroDeError(mover), NumError::SinRegistroActual);

        auto rs = lista({{1, "A"}, {2, "B"}});
        rs->MoveFirst();
        QVERIFY(!rs->Bof() && !rs->Eof());
        rs->MoveNext();
        QCOMPARE(rs->Valor("CodConvocatoria").toString(), QString("B"));
        // Moving past the last row sets Eof; reading or MoveNext there fails, but MovePrevious
        // returns to the last row.
        rs->MoveNext();
        QVERIFY(rs->Eof());
        QCOMPARE(NumeroDeError([&] { rs->Valor("Orden"); }), NumError::SinRegistroActual);
        QCOMPARE(NumeroDeError([&] { rs->MoveNext(); }), NumError::SinRegistroActual);
        rs->MovePrevious();
        QCOMPARE(rs->Valor("CodConvocatoria").toString(), QString("B"));
        rs->MoveFirst();
        rs->MovePrevious();
        QVERIFY(rs->Bof());
        QCOMPARE(NumeroDeError([&] { rs->MovePrevious(); }), NumError::SinRegistroActual);

        // Closing blocks RecordCount and moves with ObjetoCerrado; reopening leaves zero rows, and
        // Open on an open recordset fails with 3705.
        rs->Close();
        QCOMPARE(rs->State(), EstadoRecordset::Cerrado);
        QCOMPARE(NumeroDeError([&] { rs->RecordCount(); }), NumError::ObjetoCerrado);
        QCOMPARE(NumeroDeError([&] { rs->MoveFirst(); }), NumError::ObjetoCerrado);
        rs->Open();
        QCOMPARE(rs->RecordCount(), 0);
        QCOMPARE(NumeroDeError([&] { rs->Open(); }), 3705);
    }

    void borrarDejaLaPosicionSobreLaFilaBorrada()
    {
        auto rs = lista({{1, "A"}, {2, "B"}, {3, "C"}});
        rs->MoveFirst();
        rs->MoveNext();
        // Delete keeps the cursor on the removed slot: neither Bof nor Eof, but reading fails
        // until a move reaches the next row, C.
        rs->Delete();
        QCOMPARE(rs->RecordCount(), 2);
        QVERIFY(!rs->Eof() && !rs->Bof());
        QCOMPARE(NumeroDeError([&] { rs->Valor("Orden"); }), NumError::SinRegistroActual);
        rs->MoveNext();
        QCOMPARE(rs->Valor("CodConvocatoria").toString(), QString("C"));
        // Borrar la última: no hay EOF hasta moverse.
        rs->Delete();
        QVERIFY(!rs->Eof());
        rs->MoveNext();
        QVERIFY(rs->Eof());
        QCOMPARE(columna(*rs, "CodConvocatoria"), QString("A"));
    }

    void copiarValoresDeOtroRecordset()
    {
        auto origen = lista({{1, "A"}, {2, "LARGO"}});
        // Sorted by Orden descending, visible row 0 is LARGO (Orden 2) and row 1 is A.
        origen->SetSort("Orden DESC");
        auto destino = Recordset::Nuevo();
        destino->AppendCampo("Codigo", TipoCampo::Texto, 3);
        destino->AppendCampo("Numero", TipoCampo::Entero);
        destino->Open();
        destino->AddNew();
        // The filter builds an index on Codigo. The row added next is visible although blank, and
        // the copy into it must update that index for the refilter at the end to find one row.
        destino->SetFilter("Codigo='A'"); // el índice sigue a la copia
        destino->AddNew();
        // Arguments are destination field, source, source visible row and source field.
        destino->CopiaValor(0, *origen, 1, 2); // fila visible 1: "A"
        destino->CopiaValor(1, *origen, 0, 1); // un entero: Orden 2
        QCOMPARE(destino->Valor(0).toString(), QString("A"));
        QCOMPARE(destino->Valor(1).toLongLong(), 2);
        // Texto a entero: "A" no es un número.
        QCOMPARE(NumeroDeError([&] { destino->CopiaValor(1, *origen, 1, 2); }), NumError::TiposNoCoinciden);
        // LARGO has five characters for a field of 3; row 2 is past the two visible rows.
        QCOMPARE(NumeroDeError([&] { destino->CopiaValor(0, *origen, 0, 2); }), NumError::ErroresVariosPasos);
        QCOMPARE(NumeroDeError([&] { destino->CopiaValor(0, *origen, 2, 2); }),
                 NumError::SubindiceFueraDeIntervalo);
        destino->SetFilter("Codigo='A'");
        QCOMPARE(destino->RecordCount(), 1);
    }

    // Los números de texto de las filas visibles, y una fila nueva llenada con
    // ellos: lo mismo que AddNew y SetValor con cada texto.
    void copiarFilasPorNumeroDeTexto()
    {
        auto origen = lista({{2, "B"}, {1, "A"}, {3, "CC"}});
        // Sorted by Orden the view is A, B, CC, so from visible row 1 field 2 yields the numbers
        // of B and CC.
        origen->SetSort("Orden");
        const std::vector<quint32> codigos = origen->NumerosDeTexto(2, 1);
        QCOMPARE(codigos.size(), size_t(2));
        QCOMPARE(Recordset::TextoDelNumero(codigos[0]), QString("B"));
        QCOMPARE(Recordset::TextoDelNumero(codigos[1]), QString("CC"));
        // An integer field gives numbers for its decimal text: "1", "2", "3".
        const std::vector<quint32> ordenes = origen->NumerosDeTexto(1); // entero: su texto decimal
        QCOMPARE(Recordset::TextoDelNumero(ordenes[2]), QString("3"));
        // Starting at the row count gives an empty list; one past it fails; number 0 reads back as
        // a null string.
        QVERIFY(origen->NumerosDeTexto(2, 3).empty());
        QCOMPARE(NumeroDeError([&] { origen->NumerosDeTexto(2, 4); }), NumError::SubindiceFueraDeIntervalo);
        QVERIFY(Recordset::TextoDelNumero(0).isNull());

        auto destino = Recordset::Nuevo();
        destino->AppendCampo("Codigo", TipoCampo::Texto, 1);
        destino->AppendCampo("Numero", TipoCampo::Entero);
        destino->Open();
        const std::vector<int> ambos{0, 1};
        // Fields are filled in list order from the numbered texts: "B" into Codigo and "2" into
        // Numero.
        destino->AnadeFilaDeTextos(ambos, std::vector<quint32>{codigos[0], ordenes[1]});
        QCOMPARE(destino->Valor(0).toString(), QString("B"));
        QCOMPARE(destino->Valor(1).toLongLong(), 2);
        destino->AnadeFilaDeTextos(ambos, std::vector<quint32>{0, 0});
        QVERIFY(destino->Valor(0).isNull() && destino->Valor(1).isNull());
        // Los errores de SetValor, con la fila ya añadida.
        QCOMPARE(NumeroDeError([&] { destino->AnadeFilaDeTextos(ambos, std::vector<quint32>{codigos[1], 0}); }),
                 NumError::ErroresVariosPasos);
        QCOMPARE(NumeroDeError([&] { destino->AnadeFilaDeTextos(ambos, std::vector<quint32>{codigos[0], codigos[0]}); }),
                 NumError::TiposNoCoinciden);
        QCOMPARE(destino->RecordCount(), 4);
        QCOMPARE(destino->ValorEnFila(3, 0).toString(), QString("B"));
        // Un campo o un número que no existe no añade nada.
        QCOMPARE(NumeroDeError([&] { destino->AnadeFilaDeTextos(std::vector<int>{2}, std::vector<quint32>{0}); }),
                 NumError::ElementoNoEncontrado);
        // An unknown field index or an unknown number fails before any row is added.
        QCOMPARE(NumeroDeError([&] { destino->AnadeFilaDeTextos(std::vector<int>{0}, std::vector<quint32>{0xFFFFFFF0u}); }),
                 NumError::ArgumentoNoValido);
        QCOMPARE(destino->RecordCount(), 4);

        // El índice de igualdad que ya tenga el campo sigue al día.
        destino->SetFilter("Codigo='B'");
        // Rows 0 and 3 hold B; a further B row raises the filtered count to 3.
        QCOMPARE(destino->RecordCount(), 2);
        destino->SetFilter(QString());
        destino->AnadeFilaDeTextos(ambos, std::vector<quint32>{codigos[0], ordenes[0]});
        destino->SetFilter("Codigo='B'");
        QCOMPARE(destino->RecordCount(), 3);
        destino->SetFilter(QString());

        // Con quien escucha o un clon, celda a celda como SetValor.
        auto clon = destino->Clone();
        QSignalSpy valor(destino.get(), &Recordset::valorCambiado);
        destino->AnadeFilaDeTextos(ambos, std::vector<quint32>{codigos[0], ordenes[0]});
        // One valorCambiado per cell; the clone's last row shows B and "1", the text of
        // ordenes[0].
        QCOMPARE(valor.size(), 2);
        clon->MoveLast();
        QCOMPARE(clon->Valor(0).toString(), QString("B"));
        QCOMPARE(clon->Valor(1).toLongLong(), 1);
    }

    // Varias filas de una vez dan lo mismo que una a una: las filas, la fila
    // actual y, si una falla, las añadidas hasta ella; también con un clon
    // o un índice, que obligan a ir fila a fila.
    void anadirVariasFilasComoUnaAUna_data()
    {
        QTest::addColumn<bool>("conClon");
        QTest::addColumn<bool>("conIndice");
        QTest::addColumn<bool>("conFallo");
        QTest::newRow("de una vez") << false << false << false;
        QTest::newRow("de una vez, con fallo") << false << false << true;
        QTest::newRow("con clon") << true << false << false;
        QTest::newRow("con índice y fallo") << false << true << true;
    }

    void anadirVariasFilasComoUnaAUna()
    {
        QFETCH(bool, conClon);
        QFETCH(bool, conIndice);
        QFETCH(bool, conFallo);
        auto origen = lista({{1, "A"}, {2, "BB"}, {3, "C"}});
        const std::vector<quint32> codigos = origen->NumerosDeTexto(2);
        const std::vector<int> campos{1, 0};
        // Codigo y Otro de tres filas; "BB" no cabe en Codigo.
        const std::vector<quint32> numeros{codigos[0], codigos[2], conFallo ? codigos[1] : codigos[2], 0,
                                           codigos[0], codigos[0]};

        auto nuevo = [&] {
            auto rs = Recordset::Nuevo();
            // Field order is Otro, Codigo, Vacio, so campos {1, 0} writes Codigo first, and Vacio
            // is never set.
            rs->AppendCampo("Otro", TipoCampo::Texto, 5);
            rs->AppendCampo("Codigo", TipoCampo::Texto, 1);
            rs->AppendCampo("Vacio", TipoCampo::Texto, 1);
            rs->Open();
            // Setting and then clearing a filter on Codigo leaves that field indexed, which the
            // data cases pair with forcing row-by-row adds.
            if (conIndice) {
                rs->SetFilter("Codigo='C'");
                rs->SetFilter(QString());
            }
            return rs;
        };
        auto varias = nuevo();
        auto unaAUna = nuevo();
        const auto clon = conClon ? varias->Clone() : RecordsetPtr();
        const int errorVarias = NumeroDeError([&] { varias->AnadeFilasDeTextos(campos, numeros); });
        const int errorUnaAUna = NumeroDeError([&] {
            // Each row is added from its own pair of numbers; a throw stops the loop, just as it
            // stops the bulk call.
            for (size_t f = 0; f < numeros.size() / 2; ++f)
                unaAUna->AnadeFilaDeTextos(campos, std::span(numeros).subspan(f * 2, 2));
        });
        QCOMPARE(errorVarias, conFallo ? NumError::ErroresVariosPasos : 0);
        QCOMPARE(errorVarias, errorUnaAUna);
        QCOMPARE(varias->RecordCount(), unaAUna->RecordCount());
        for (int f = 0; f < varias->RecordCount(); ++f)
            QCOMPARE(varias->ValoresDeFila(f), unaAUna->ValoresDeFila(f));
        QCOMPARE(varias->FilaActual(), unaAUna->FilaActual());
        QVERIFY(varias->Valor("Vacio").isNull());
        varias->SetFilter("Codigo='C'");
        // Only the second row has Codigo C, and with the failure that value was refused.
        QCOMPARE(varias->RecordCount(), conFallo ? 0 : 1);
        if (clon) {
            clon->MoveLast();
            QCOMPARE(clon->Valor("Otro").toString(), QString("A"));
        }
        // One number for two fields is not a whole number of rows.
        QCOMPARE(NumeroDeError([&] { varias->AnadeFilasDeTextos(campos, std::vector<quint32>{0}); }),
                 NumError::ArgumentoNoValido);
    }

    void ordenarTextosYEnteros()
    {
        auto rs = Recordset::Nuevo();
        rs->AppendCampo("Localidad", TipoCampo::Texto, 60);
        rs->AppendCampo("Grupo", TipoCampo::Texto, 2);
        rs->AppendCampo("Orden", TipoCampo::Entero);
        rs->Open();
        const QList<QVariantList> filas{{"Zamora", "A", 2},      {"Ávila", "B", 1},
                                        {"Ñora", "A", 1},        {"Navalmoral", "B", QVariant()},
                                        {"badajoz", "A", 3},     {"Avila", "B", 5}};
        for (const auto& f : filas) {
            rs->AddNew();
            for (int c = 0; c < 3; ++c)
                rs->SetValor(c, f[c]);
        }
        // Sort() returns the text as given, spaces included, and the cursor goes to the first row
        // of the new order.
        rs->SetSort(" Localidad ASC ");
        QCOMPARE(rs->Sort(), QString(" Localidad ASC "));
        // Case and accents do not separate letters, so badajoz falls among the B names and Ñora
        // after Navalmoral; Avila comes just before Ávila.
        QCOMPARE(columna(*rs, "Localidad"), QString("Avila Ávila badajoz Navalmoral Ñora Zamora"));
        QCOMPARE(rs->Valor("Localidad").toString(), QString("Avila"));
        rs->SetSort("grupo DESC, Orden");
        // Null Orden sorts first, so Navalmoral leads group B before Ávila 1 and Avila 5; group A
        // follows with Ñora 1, Zamora 2, badajoz 3.
        QCOMPARE(columna(*rs, "Localidad"), QString("Navalmoral Ávila Avila Ñora Zamora badajoz"));
        rs->SetSort("Orden ASC ");
        QCOMPARE(columna(*rs, "Orden"), QString(" 1 1 2 3 5"));
        // El orden se aplica sobre lo filtrado.
        rs->SetFilter("Grupo='A'");
        QCOMPARE(columna(*rs, "Localidad"), QString("Ñora Zamora badajoz"));
        // An empty sort returns to insertion order and Sort() becomes a null string.
        rs->SetSort("");
        QCOMPARE(rs->Sort(), QString());
        QCOMPARE(columna(*rs, "Localidad"), QString("Zamora Ñora badajoz"));
        QCOMPARE(NumeroDeError([&] { rs->SetSort("Provincia"); }), NumError::ElementoNoEncontrado);
        // An unknown direction word or a trailing comma is rejected.
        QCOMPARE(NumeroDeError([&] { rs->SetSort("Orden ARRIBA"); }), NumError::ArgumentosIncorrectos);
        QCOMPARE(NumeroDeError([&] { rs->SetSort("Orden,"); }), NumError::ArgumentosIncorrectos);
    }

    void clonesCompartenFilasPeroNoPosicionFiltroNiOrden()
    {
        auto rs = lista({{1, "A"}, {2, "B"}, {3, "C"}});
        rs->SetFilter("Orden>=2");
        rs->SetSort("Orden DESC");
        auto clon = rs->Clone();
        // El clon nace con el orden del original (una lista ordenada sigue
        // ordenada en su copia), pero sin su filtro; después cada uno lleva el suyo.
        QVERIFY(!clon->TieneFiltro());
        QCOMPARE(clon->Sort(), QString("Orden DESC"));
        QCOMPARE(columna(*clon, "CodConvocatoria"), QString("C B A"));
        clon->SetSort("");
        QCOMPARE(rs->Sort(), QString("Orden DESC"));
        QCOMPARE(clon->RecordCount(), 3);
        // With its sort cleared the clone sits on A, while the original stays on C, first of its
        // descending view.
        QCOMPARE(clon->Valor("CodConvocatoria").toString(), QString("A"));
        QCOMPARE(rs->Valor("CodConvocatoria").toString(), QString("C"));

        clon->SetFilter("CodConvocatoria='B'");
        QCOMPARE(rs->RecordCount(), 2);
        // Orden 9 through the clone puts B ahead of C in the original's descending view.
        clon->SetValor("Orden", 9); // B pasa a ser la última por Orden
        QCOMPARE(columna(*rs, "CodConvocatoria"), QString("B C"));
        clon->SetFilter("");
        clon->MoveFirst();
        // The clone deletes A, which the original's filter already hid.
        clon->Delete();
        QCOMPARE(columna(*rs, "CodConvocatoria"), QString("B C"));
        // D with Orden 0 stays visible in the original although it fails the filter, and the
        // unsorted clone lists it last.
        rs->AddNew();
        rs->SetValor("CodConvocatoria", "D");
        rs->SetValor("Orden", 0);
        QCOMPARE(columna(*clon, "CodConvocatoria"), QString("B C D"));

        clon->Close();
        QCOMPARE(rs->State(), EstadoRecordset::Abierto);
        QCOMPARE(rs->RecordCount(), 3);
    }

    void siguienteIdSobreUnaCopia()
    {
        // El identificador siguiente se calcula en un clon: la lista no se mueve.
        auto rs = lista({{1, "A"}, {2, "B"}, {3, "C"}});
        rs->MoveFirst();
        rs->MoveNext();
        rs->Delete(); // quedan 0 y 2
        rs->SetFilter("Orden=1");
        // The clone has no filter, so it walks IdSolicitud 0 and 2 and gives 3. The original keeps
        // its filter and its row A.
        auto copia = rs->Clone();
        qint64 maximo = 0;
        for (copia->MoveFirst(); !copia->Eof(); copia->MoveNext())
            maximo = std::max(maximo, copia->Valor("IdSolicitud").toLongLong());
        copia->Close();
        QCOMPARE(maximo + 1, 3);
        QCOMPARE(rs->Filter(), QString("Orden=1"));
        QCOMPARE(rs->Valor("CodConvocatoria").toString(), QString("A"));
    }

    void buscarHaciaDelante()
    {
        auto rs = lista({{1, "10"}, {2, "20"}, {3, "10"}, {4, "30"}});
        rs->MoveFirst();
        // Find searches from the current row onward, current row included, and sets Eof when
        // nothing matches.
        rs->Find("CodConvocatoria='10'");
        QCOMPARE(rs->Valor("Orden").toLongLong(), 1);
        rs->Find("CodConvocatoria='10'"); // la actual cuenta
        QCOMPARE(rs->Valor("Orden").toLongLong(), 1);
        rs->MoveNext();
        rs->Find("CodConvocatoria = '10'");
        QCOMPARE(rs->Valor("Orden").toLongLong(), 3);
        rs->MoveNext();
        rs->Find("CodConvocatoria='10'");
        QVERIFY(rs->Eof());
        rs->Find("CodConvocatoria='10'"); // desde EOF no hay más
        QVERIFY(rs->Eof());

        // Con orden y filtro, en el orden que se ve.
        rs->SetSort("Orden DESC");
        rs->Find("CodConvocatoria='10'");
        QCOMPARE(rs->Valor("Orden").toLongLong(), 3);
        rs->MoveNext();
        rs->Find("CodConvocatoria='10'");
        QCOMPARE(rs->Valor("Orden").toLongLong(), 1);
        // The new filter puts the cursor back on Orden 4, and the search skips the hidden Orden 3.
        rs->SetFilter("Orden<>3");
        rs->Find("CodConvocatoria='10'");
        QCOMPARE(rs->Valor("Orden").toLongLong(), 1);

        // Criterios de las listas: entero con y sin comillas, y sin índice.
        rs->SetFilter("");
        rs->SetSort("");
        rs->MoveFirst();
        // Integer criteria work with or without quotes; IdSolicitud 2 is the row with Orden 3.
        rs->Find("IdSolicitud='2' ");
        QCOMPARE(rs->Valor("Orden").toLongLong(), 3);
        rs->MoveFirst();
        rs->Find("IdSolicitud=3");
        QCOMPARE(rs->Valor("Orden").toLongLong(), 4);
        rs->MoveFirst();
        rs->Find("Orden>=2");
        QCOMPARE(rs->Valor("Orden").toLongLong(), 2);
        // Criteria joined with AND are rejected by Find.
        QCOMPARE(NumeroDeError([&] { rs->Find("Orden>=2 AND Orden<=3"); }),
                 NumError::ArgumentosIncorrectos);
    }

    void loQueCambiaUnRecorridoNoLoSacaDeSuFiltro()
    {
        // Bajar una plaza de 2 a 4: los que tenían 3 y 4 pasan a 2 y 3 dentro
        // del mismo recorrido filtrado, aunque dejen de cumplir el filtro.
        auto rs = lista({{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}, {5, "E"}});
        rs->MoveFirst();
        // Field names and "and" match regardless of case; the traversal covers C and D and keeps
        // them after they become 2 and 3.
        rs->SetFilter(" ORDEN >= 3 and ORDEN <= 4 ");
        rs->SetSort("");
        for (; !rs->Eof(); rs->MoveNext()) {
            rs->SetValor("Orden", rs->Valor("Orden").toLongLong() - 1);
            rs->Update();
        }
        rs->SetFilter("");
        rs->Find("CodConvocatoria='B'");
        rs->SetValor("Orden", 4);
        // Renumerar en el orden de Orden.
        rs->MoveFirst();
        // Renumbering in Orden order walks A, C, D, B, E and writes 1 to 5 without changing that
        // order.
        rs->SetSort("Orden ASC ");
        int i = 1;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            rs->SetValor("Orden", i++);
        QCOMPARE(columna(*rs, "CodConvocatoria"), QString("A C D B E"));
        QCOMPARE(columna(*rs, "Orden"), QString("1 2 3 4 5"));
    }

    void anadirEnUnaListaFiltradaLaDejaALaVista()
    {
        auto rs = lista({{1, "A"}, {2, "B"}});
        rs->SetFilter("CodConvocatoria='A'");
        // The added row stays visible while unfiltered; applying the same filter again drops it.
        rs->AddNew();
        rs->SetValor("CodConvocatoria", "Z");
        QCOMPARE(columna(*rs, "CodConvocatoria"), QString("A Z"));
        rs->SetFilter(rs->Filter());
        QCOMPARE(columna(*rs, "CodConvocatoria"), QString("A"));
    }

    void insertarTodasConsultaUnaCopiaQueVeLasNuevas()
    {
        // Cada código de la fuente se busca en una copia del destino, que ve
        // las filas añadidas en la misma pasada: un código repetido entra una vez.
        auto destino = lista({{1, "20"}});
        auto copia = destino->Clone();
        int siguiente = 2;
        // The copy's filter is cleared and set again on each pass; 10 is added once, and the
        // output keeps insertion order.
        for (const QString codigo : {"10", "20", "30", "10"}) {
            copia->SetFilter("");
            copia->SetFilter("CodConvocatoria='" + codigo + "' ");
            if (copia->RecordCount() == 0) {
                destino->AddNew();
                destino->SetValor("Orden", siguiente++);
                destino->SetValor("CodConvocatoria", codigo);
                destino->Update();
            }
        }
        QCOMPARE(columna(*destino, "CodConvocatoria"), QString("20 10 30"));
    }

    void avisosDeCambio()
    {
        auto rs = lista({{1, "A"}});
        QSignalSpy actual(rs.get(), &Recordset::filaActualCambiada);
        QSignalSpy anadida(rs.get(), &Recordset::filaAnadida);
        QSignalSpy valor(rs.get(), &Recordset::valorCambiado);
        QSignalSpy filas(rs.get(), &Recordset::filasCambiadas);
        // AddNew emits filaAnadida and filaActualCambiada with row 1.
        rs->AddNew();
        QCOMPARE(anadida.size(), 1);
        QCOMPARE(anadida.at(0).at(0).toInt(), 1);
        QCOMPARE(actual.last().at(0).toInt(), 1);
        rs->SetValor("Orden", 2);
        QCOMPARE(valor.size(), 1);
        // The one valorCambiado carries 1 as its second argument.
        QCOMPARE(valor.at(0).at(1).toInt(), 1);
        // Filtering emits one filasCambiadas and moves the cursor to row 0.
        rs->SetFilter("Orden=2");
        QCOMPARE(filas.size(), 1);
        QCOMPARE(actual.last().at(0).toInt(), 0);
        // Un clon sin filtro ve la fila añadida por el original al momento.
        auto clon = rs->Clone();
        QCOMPARE(clon->RecordCount(), 2);
        QSignalSpy anadidaEnClon(clon.get(), &Recordset::filaAnadida);
        // A row added by the original emits filaAnadida on the unfiltered clone, which now counts
        // 3 rows.
        rs->AddNew();
        QCOMPARE(anadidaEnClon.size(), 1);
        QCOMPARE(clon->RecordCount(), 3);
    }
};

QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_recordset.moc"
