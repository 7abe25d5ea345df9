#include "GuionMensajes.h"

#include "catalogues/ModCargaFicheros.h"

#include "plataforma/nucleo/Errores.h"

#include <QTest>

using namespace ModCargaFicheros;
using namespace plataforma;

namespace {

class BarraPrueba : public BarraProgreso {
public:
    float Value() const override { return valor; }
    void SetValue(float v) override { valor = v; }
    float valor = 0;
};

RecordsetPtr Cuerpos(const QList<QPair<QString, QString>>& filas)
{
    RecordsetPtr rs = Recordset::Nuevo();
    rs->AppendCampo(QStringLiteral("CodCuerpo"), TipoCampo::Texto, 5);
    rs->AppendCampo(QStringLiteral("DescCuerpo"), TipoCampo::Texto, 100);
    rs->AppendCampo(QStringLiteral("Grupo"), TipoCampo::Texto, 2);
    rs->Open();
    for (const auto& [codigo, grupo] : filas) {
        rs->AddNew();
        rs->SetValor(0, codigo);
        rs->SetValor(1, QStringLiteral("Cuerpo ") + codigo);
        rs->SetValor(2, grupo);
        rs->Update();
    }
    return rs;
}

RecordsetPtr Enlaces(const QList<QPair<QString, QString>>& filas)
{
    RecordsetPtr rs = Recordset::Nuevo();
    rs->AppendCampo(QStringLiteral("CodPlaza"), TipoCampo::Texto, 5);
    rs->AppendCampo(QStringLiteral("CodCuerpo"), TipoCampo::Texto, 5);
    rs->Open();
    for (const auto& [plaza, cuerpo] : filas) {
        rs->AddNew();
        rs->SetValor(0, plaza);
        rs->SetValor(1, cuerpo);
        rs->Update();
    }
    return rs;
}

// Catálogo de plazas: cada código con un nombre que dice de dónde viene.
RecordsetPtr Catalogo(const QStringList& codigos, const QString& origen)
{
    RecordsetPtr rs;
    CreaRSPlazas(rs);
    for (const QString& codigo : codigos) {
        rs->AddNew();
        rs->SetValor(QStringLiteral("CodConvocatoria"), codigo);
        rs->SetValor(QStringLiteral("NomConvocatoria"), origen + QLatin1Char(' ') + codigo);
        rs->SetValor(QStringLiteral("CodArea"), QStringLiteral("01"));
        rs->Update();
    }
    return rs;
}

QStringList Nombres(const RecordsetPtr& rs)
{
    QStringList nombres;
    for (int f = 0; f < rs->RecordCount(); ++f)
        nombres.append(rs->ValorEnFila(f, 1).toString());
    return nombres;
}

} // namespace

class TestListasCuerpo : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        arrListasCuerpo.clear();
        rsCatalogoResultas = Catalogo({"001", "002", "002", "003"}, QStringLiteral("R"));
        rsCatalogoVacantes = Catalogo({"003", "004"}, QStringLiteral("V"));
        rsPlazasCuerpo = Enlaces({{"002", "A"}, {"004", "A"}, {"003", "B"}, {"999", "A"}, {"002", "A"}, {"001", "X1"}});
    }

    void listasPorCuerpo()
    {
        rsCuerpos = Cuerpos({{"A", "A1"}, {"X1", "X"}, {"C", "C2"}, {"B", "A2"}, {"A", "A1"}});
        BarraPrueba barra;
        CargaListasCuerpos(rsCuerpos, arrListasCuerpo, barra, 30);

        QCOMPARE(arrListasCuerpo.size(), size_t(5));
        QCOMPARE(barra.valor, 4 * 2 * 30.f);
        // Los enlaces en su orden; el que no está en el catálogo no añade
        // nada; la plaza enlazada dos veces sale dos; el código repetido en el
        // catálogo da su primera fila.
        QCOMPARE(arrListasCuerpo[0].CodCuerpo, QStringLiteral("A"));
        QCOMPARE(Nombres(arrListasCuerpo[0].rsResultas), (QStringList{"R 002", "R 002"}));
        QCOMPARE(Nombres(arrListasCuerpo[0].rsVacantes), (QStringList{"V 004"}));
        // Sin enlaces: dos listas vacías.
        QCOMPARE(arrListasCuerpo[1].CodCuerpo, QStringLiteral("C"));
        QCOMPARE(arrListasCuerpo[1].rsResultas->RecordCount(), 0);
        QCOMPARE(arrListasCuerpo[1].rsVacantes->RecordCount(), 0);
        QCOMPARE(Nombres(arrListasCuerpo[2].rsResultas), (QStringList{"R 003"}));
        QCOMPARE(Nombres(arrListasCuerpo[2].rsVacantes), (QStringList{"V 003"}));
        // El Cuerpo repetido tiene otra entrada con las mismas plazas.
        QCOMPARE(arrListasCuerpo[3].CodCuerpo, QStringLiteral("A"));
        QCOMPARE(Nombres(arrListasCuerpo[3].rsVacantes), (QStringList{"V 004"}));
        // El de Grupo X no tiene entrada: sobra una vacía al final.
        QVERIFY(arrListasCuerpo[4].CodCuerpo.isEmpty());
        QVERIFY(!arrListasCuerpo[4].rsResultas && !arrListasCuerpo[4].rsVacantes);

        // Las filas llevan el registro de plaza, sin la demarcación.
        const RecordsetPtr& lista = arrListasCuerpo[0].rsVacantes;
        QCOMPARE(lista->NumCampos(), 10);
        QCOMPARE(lista->Valor(QStringLiteral("CodConvocatoria")).toString(), QStringLiteral("004"));
        QCOMPARE(lista->Valor(QStringLiteral("CodArea")).toString(), QStringLiteral("01"));
        QVERIFY(lista->Valor(QStringLiteral("Localidad")).isNull());
    }

    // Con los Cuerpos de Grupo X ocultos por el filtro del formulario, la
    // lista se queda en las filas visibles y todas se llenan.
    void cuerposFiltrados()
    {
        rsCuerpos = Cuerpos({{"A", "A1"}, {"X1", "X"}, {"B", "A2"}});
        rsCuerpos->SetFilter(QStringLiteral("Grupo <> 'X'"));
        BarraPrueba barra;
        CargaListasCuerpos(rsCuerpos, arrListasCuerpo, barra, 30);
        QCOMPARE(arrListasCuerpo.size(), size_t(2));
        QCOMPARE(arrListasCuerpo[1].CodCuerpo, QStringLiteral("B"));
    }

    // Copia desde la fila actual de los enlaces hasta el final.
    void copiaDesdeLaFilaActual()
    {
        RecordsetPtr destino;
        CreaRSPlazas(destino);
        rsPlazasCuerpo->MoveFirst();
        rsPlazasCuerpo->MoveNext();
        CopiaPlazasCuerpo(*rsPlazasCuerpo, *destino, *rsCatalogoResultas);
        QCOMPARE(Nombres(destino), (QStringList{"R 003", "R 002", "R 001"}));
        QVERIFY(rsPlazasCuerpo->Eof());
    }

    // Las plazas se hallan con la igualdad de los filtros (sin distinguir
    // mayúsculas ni blancos finales), sean como sean los códigos del catálogo
    // y los de los enlaces; con varias iguales, la primera.
    void codigosIguales_data()
    {
        QTest::addColumn<QStringList>("catalogo");
        QTest::addColumn<QStringList>("enlazados");
        QTest::addColumn<QStringList>("nombres");
        QTest::newRow("enlace con blanco final") << QStringList{"001", "002"} << QStringList{"002 ", "003", "001"}
                                                 << QStringList{"R 002", "R 001"};
        QTest::newRow("enlace en mayúsculas") << QStringList{"00a", "00b"} << QStringList{"00B", "00c", "00A"}
                                              << QStringList{"R 00b", "R 00a"};
        QTest::newRow("catálogo en mayúsculas") << QStringList{"00A", "00b", "00a"} << QStringList{"00a", "00c", "00b"}
                                                << QStringList{"R 00A", "R 00b"};
        QTest::newRow("catálogo con blanco final") << QStringList{"001 ", "001", "002"} << QStringList{"001", "002"}
                                                   << QStringList{"R 001 ", "R 002"};
    }

    void codigosIguales()
    {
        QFETCH(QStringList, catalogo);
        QFETCH(QStringList, enlazados);
        QFETCH(QStringList, nombres);
        rsCatalogoResultas = Catalogo(catalogo, QStringLiteral("R"));
        QList<QPair<QString, QString>> enlaces;
        for (const QString& codigo : enlazados)
            enlaces.append({codigo, QStringLiteral("A")});
        rsPlazasCuerpo = Enlaces(enlaces);
        rsCuerpos = Cuerpos({{"A", "A1"}});
        BarraPrueba barra;
        CargaListasCuerpos(rsCuerpos, arrListasCuerpo, barra, 30);
        const RecordsetPtr& lista = arrListasCuerpo[0].rsResultas;
        QCOMPARE(Nombres(lista), nombres);
        // El código de la lista es el del enlace.
        lista->MoveFirst();
        QCOMPARE(lista->Valor(QStringLiteral("CodConvocatoria")).toString(), enlazados.first());
    }

    void fallos_data()
    {
        QTest::addColumn<QString>("vacio");
        QTest::addColumn<int>("error");
        QTest::addColumn<QStringList>("antes"); // Resultas del primer Cuerpo al fallar
        QTest::newRow("sin Cuerpos") << "cuerpos" << int(NumError::SinRegistroActual) << QStringList{};
        QTest::newRow("sin enlaces") << "enlaces" << int(NumError::SinRegistroActual) << QStringList{};
        QTest::newRow("catálogo vacío") << "catalogo" << int(NumError::SinRegistroActual) << QStringList{};
        // La comilla deja sin sentido el criterio con que se busca la plaza;
        // las plazas de los enlaces anteriores ya están en la lista.
        QTest::newRow("enlace con comilla") << "comilla" << 3001 << QStringList{"R 002", "R 001"};
    }

    void fallos()
    {
        QFETCH(QString, vacio);
        QFETCH(int, error);
        rsCuerpos = Cuerpos(vacio == u"cuerpos" ? QList<QPair<QString, QString>>{} : QList<QPair<QString, QString>>{{"X1", "X"}, {"A", "A1"}});
        if (vacio == u"enlaces")
            rsPlazasCuerpo = Enlaces({});
        if (vacio == u"catalogo")
            rsCatalogoResultas = Catalogo({}, QStringLiteral("R"));
        if (vacio == u"comilla")
            rsPlazasCuerpo = Enlaces({{"002", "A"}, {"001", "A"}, {"0'2", "A"}, {"003", "A"}});
        BarraPrueba barra;
        const auto fallo = Intenta([&] { CargaListasCuerpos(rsCuerpos, arrListasCuerpo, barra, 30); });
        QVERIFY(fallo);
        QCOMPARE(fallo->numero(), error);
        QFETCH(QStringList, antes);
        const RecordsetPtr primera = arrListasCuerpo.empty() ? nullptr : arrListasCuerpo[0].rsResultas;
        QCOMPARE(primera ? Nombres(primera) : QStringList{}, antes);
    }
};

QTEST_GUILESS_MAIN(TestListasCuerpo)
#include "tst_listascuerpo.moc"
