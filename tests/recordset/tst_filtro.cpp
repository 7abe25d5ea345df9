/*
 * Tests how Recordset evaluates textual filter criteria through SetFilter and Find. filas() builds
 * five rows of mixed text and integer fields with Nulls, and extremos() builds one integer column
 * holding the 64-bit limits. visibles() and encontradas() turn the matching rows into a
 * space-separated list of names, which each test compares with an expected string. The tests cover
 * criteria as the program writes them, parse and type errors that must leave the previous filter
 * and position intact, "0" meaning no filter, and exact integer comparison at the limits. They
 * also check that the equality index follows edits and deletes.
 */
#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/recordset/Recordset.h"

#include <QTest>

#include <limits>
#include <optional>

using namespace plataforma;

namespace {

// Cinco filas con los campos que filtran los catálogos, las listas de plazas
// elegidas y los cursos. Cada fila lleva su nombre en Nombre para leer los
// resultados: r4 tiene Null en casi todo.
RecordsetPtr filas()
{
    // Columns are filled by position below, so the order of these AppendCampo calls must match the
    // order of the values in each row of datos.
    auto rs = Recordset::Nuevo();
    rs->AppendCampo("Nombre", TipoCampo::Texto, 2);
    rs->AppendCampo("CodConvocatoria", TipoCampo::Texto, 5);
    rs->AppendCampo("CodProvincia", TipoCampo::Texto, 2);
    rs->AppendCampo("CodLocalidad", TipoCampo::Texto, 7);
    rs->AppendCampo("CodArea", TipoCampo::Texto, 8);
    rs->AppendCampo("CodZona", TipoCampo::Texto, 8);
    rs->AppendCampo("CodInstitucion", TipoCampo::Texto, 2);
    rs->AppendCampo("CodCuerpo", TipoCampo::Texto, 5);
    rs->AppendCampo("Grupo", TipoCampo::Texto, 2);
    rs->AppendCampo("Localidad", TipoCampo::Texto, 53);
    rs->AppendCampo("IdSolicitud", TipoCampo::Entero);
    rs->AppendCampo("Orden", TipoCampo::Entero);
    rs->AppendCampo("IdCurso", TipoCampo::Entero);
    rs->Open();
    // A default-constructed QVariant is stored as a Null cell.
    const QVariant N;
    // The rows hold edge cases for the criteria. r3 has a quote inside CodConvocatoria and an area
    // of '1300', which must not match '13'. Only r2 has CodInstitucion, and r4 is Null everywhere
    // except IdSolicitud and Orden.
    const QList<QVariantList> datos{
        {"r0", "10001", "05", "0500100", "12", "34", N, "C0001", "A1", "Ávila", 0, 1, 0},
        {"r1", "10002", "05", "0500200", "12", "35", N, "C0001", "A2", "Arenas", 1, 2, 1},
        {"r2", "10003", "41", "101", "13", "36", "01", "C0002", "X", "Sevilla", 2, 3, 2},
        {"r3", "1'2", "41", "102", "1300", N, N, "C0002", "B", "Zamora", 3, 4, 7},
        {"r4", "10005", N, N, N, N, N, N, N, N, 7, 5, N},
    };
    for (const QVariantList& fila : datos) {
        // Each row is opened with AddNew, filled by column index and committed with Update.
        rs->AddNew();
        for (int c = 0; c < fila.size(); ++c)
            rs->SetValor(c, fila[c]);
        rs->Update();
    }
    return rs;
}

// Reads column 0 of visible rows 0..RecordCount()-1 in order, so under a filter it lists only the
// matches, such as "r0 r1", or an empty string when none match.
QString visibles(Recordset& rs)
{
    QStringList nombres;
    for (int f = 0; f < rs.RecordCount(); ++f)
        nombres << rs.ValorEnFila(f, 0).toString();
    return nombres.join(' ');
}

constexpr qint64 kMaximo = std::numeric_limits<qint64>::max();
constexpr qint64 kMinimo = std::numeric_limits<qint64>::min();

// Un campo entero con los extremos del rango de 64 bits, sus vecinos, el cero
// y Null, en ese orden.
const QList<std::pair<QString, std::optional<qint64>>> kExtremos{
    {"min", kMinimo}, {"min+1", kMinimo + 1}, {"0", 0},
    {"max-1", kMaximo - 1}, {"max", kMaximo}, {"nulo", std::nullopt},
};

// Six rows in kExtremos order; the optional without a value is written as a Null QVariant.
RecordsetPtr extremos()
{
    auto rs = Recordset::Nuevo();
    rs->AppendCampo("Nombre", TipoCampo::Texto, 5);
    rs->AppendCampo("Num", TipoCampo::Entero);
    rs->Open();
    for (const auto& [nombre, valor] : kExtremos) {
        rs->AddNew();
        rs->SetValor(0, nombre);
        rs->SetValor(1, valor ? QVariant::fromValue(*valor) : QVariant());
        rs->Update();
    }
    return rs;
}

// Lo que va encontrando Find desde la primera fila hasta el final.
QString encontradas(Recordset& rs, const QString& criterio)
{
    QStringList nombres;
    // Find is called on the current row first. After each match, MoveNext steps past it so the
    // next Find cannot return the same row. Reaching the end after MoveNext stops the loop.
    // Example with Num>0: the names found are max-1, then max, and then the cursor reaches Eof,
    // giving "max-1 max".
    rs.MoveFirst();
    for (rs.Find(criterio); !rs.Eof(); rs.Find(criterio)) {
        nombres << rs.Valor("Nombre").toString();
        rs.MoveNext();
        if (rs.Eof())
            break;
    }
    return nombres.join(' ');
}

} // namespace

// Each data function feeds its slot of the same name; every slot builds a fresh recordset, so no
// state carries over between rows.
class TestFiltro : public QObject {
    Q_OBJECT

private slots:
    void criteriosDelPrograma_data()
    {
        QTest::addColumn<QString>("criterio");
        QTest::addColumn<QString>("esperadas");

        // Área de cada plaza al cargar el catálogo: comilla y blanco al final.
        QTest::newRow("area de la plaza") << "CodArea='12' " << "r0 r1";
        // Enlaces de un Cuerpo y búsqueda de la plaza enlazada.
        QTest::newRow("enlaces del cuerpo") << "CodCuerpo='C0001'" << "r0 r1";
        // Blanks around the operator are allowed.
        QTest::newRow("igual con blancos") << "CodConvocatoria = '10003'" << "r2";
        // Cuerpos del formulario: Null no es distinto de nada.
        QTest::newRow("grupo distinto") << "Grupo <> 'X'" << "r0 r1 r3";
        // Filtros de las búsquedas de plazas.
        QTest::newRow("provincia") << "CodProvincia='05' " << "r0 r1";
        QTest::newRow("provincia y area resultas") << " CodProvincia='05'  AND CodArea='12'" << "r0 r1";
        QTest::newRow("area y zona vacantes") << " CodArea='12' AND CodZona='34' " << "r0";
        QTest::newRow("solo provincia entre parentesis") << " (  CodProvincia='05'  ) " << "r0 r1";
        QTest::newRow("area con blanco delante") << " CodArea='12' " << "r0 r1";
        QTest::newRow("and en minusculas") << "CodProvincia='41'  and CodArea='13' " << "r2";
        // The field name's case differs from the declared name, and the unquoted 01 still matches
        // the text "01".
        QTest::newRow("institucion sin comillas") << "Codinstitucion=01 " << "r2";
        QTest::newRow("institucion tras otro filtro")
            << "CodProvincia='41'  AND Codinstitucion=01 " << "r2";
        QTest::newRow("institucion entre comillas") << "Codinstitucion='01' " << "r2";
        QTest::newRow("localidades de la institucion")
            << " (  CodLocalidad='101' OR  CodLocalidad='102'  ) " << "r2 r3";
        // A trailing blank inside the literal still matches the stored '12'.
        QTest::newRow("blanco dentro de la comilla") << "CodArea='12 '" << "r0 r1";
        // A doubled quote inside a literal stands for one quote, matching r3's value 1'2.
        QTest::newRow("comilla doblada") << "CodConvocatoria='1''2' " << "r3";
        QTest::newRow("codigo que no existe") << "CodConvocatoria='99999' " << "";
        // Plazas elegidas, cursos y documentos.
        QTest::newRow("id entre comillas contra entero") << "IdSolicitud='3' " << "r3";
        QTest::newRow("id sin comillas") << "IdSolicitud=3" << "r3";
        // Only r0 matches; r4's Null IdCurso is not treated as zero.
        QTest::newRow("id cero") << "IdCurso=0" << "r0";
        QTest::newRow("copia de la lista") << "CodConvocatoria='10001' " << "r0";
        // Orden de las plazas elegidas.
        QTest::newRow("desplaza orden") << "Orden>=3" << "r2 r3 r4";
        // Field names match regardless of case. Orden runs 1 to 5, so 2..4 selects r1, r2 and r3.
        QTest::newRow("sube una plaza") << " ORDEN < 5 and ORDEN >= 2 " << "r1 r2 r3";
        QTest::newRow("baja una plaza") << " ORDEN >= 3 and ORDEN <= 4 " << "r2 r3";
        // Solicitudes guardadas.
        QTest::newRow("descripcion del cuerpo") << "CodCuerpo='C0002'" << "r2 r3";
        // Sintaxis general.
        QTest::newRow("cajas mezcladas y or") << "codarea='12' OR CODZONA='36'" << "r0 r1 r2";
        QTest::newRow("parentesis anidados")
            << "( ( CodArea='12' )  AND ( CodZona = '35' ) )" << "r1";
        // AND binds tighter than OR, so this reads as CodZona='34' OR (CodZona='36' AND
        // Grupo='X').
        QTest::newRow("and antes que or") << "CodZona='34' OR CodZona='36' AND Grupo='X'" << "r0 r2";
        // r4 appears because its Orden is 5. Contrast "grupo distinto", where r4's Null Grupo is
        // excluded.
        QTest::newRow("distinto entero") << "Orden <> 1" << "r1 r2 r3 r4";
        QTest::newRow("texto sin distinguir mayusculas") << "Localidad='ÁVILA'" << "r0";
        // Á sorts with A, so both Ávila and Arenas come before B; r4's Null is excluded.
        QTest::newRow("orden alfabetico espanol") << "Localidad < 'B'" << "r0 r1";
        // The match ignores case, and % and * both act as the wildcard.
        QTest::newRow("like al principio") << "Localidad LIKE 'ar%'" << "r1";
        QTest::newRow("like al final") << "Localidad LIKE '*villa'" << "r2";
        QTest::newRow("campo entre corchetes") << "[CodArea]='1300'" << "r3";
    }

    // Filter() must return the criterion verbatim, blanks included. The current row must be the
    // first match; since every name is two characters, left(2) gives that name. With no match,
    // both Bof and Eof must hold.
    void criteriosDelPrograma()
    {
        QFETCH(QString, criterio);
        QFETCH(QString, esperadas);
        auto rs = filas();
        rs->SetFilter(criterio);
        QCOMPARE(visibles(*rs), esperadas);
        QCOMPARE(rs->Filter(), criterio);
        // Tras filtrar, la actual es la primera que lo cumple.
        if (!esperadas.isEmpty())
            QCOMPARE(rs->Valor("Nombre").toString(), esperadas.left(2));
        else
            QVERIFY(rs->Eof() && rs->Bof());
    }

    // Syntax errors expect 3001, the unknown field 3265, and non-numeric text against an integer
    // field 13.
    void criteriosQueNoSeEntienden_data()
    {
        QTest::addColumn<QString>("criterio");
        QTest::addColumn<int>("error");
        QTest::newRow("comilla sin cerrar") << "CodArea='12" << 3001;
        QTest::newRow("sin operador") << "CodArea" << 3001;
        QTest::newRow("sin valor") << "CodArea = " << 3001;
        QTest::newRow("operador doble") << "CodArea=='1'" << 3001;
        QTest::newRow("or colgando")
            << " CodLocalidad='101' OR  CodLocalidad='102' OR " << 3001;
        QTest::newRow("parentesis sin cerrar") << "(CodArea='12'" << 3001;
        QTest::newRow("parentesis de mas") << "CodArea='12')" << 3001;
        QTest::newRow("and al principio") << "AND CodArea='12'" << 3001;
        // The literal closes after 1, leaving 2' dangling.
        QTest::newRow("codigo con comilla suelta") << "CodArea='1'2' " << 3001;
        QTest::newRow("campo desconocido") << "CodPlanta='1'" << 3265;
        QTest::newRow("texto contra entero") << "Orden>='x'" << 13;
        QTest::newRow("palabra contra entero") << "IdSolicitud=abc" << 13;
        // Un texto hecho a mano con cien mil paréntesis no agota la pila.
        QTest::newRow("cien mil paréntesis anidados")
            << QString(100000, u'(') + "CodArea='12'" + QString(100000, u')') << 3001;
        // One level past the 64 that parentesisAnidados accepts, so nesting depth is capped.
        QTest::newRow("sesenta y cinco paréntesis anidados")
            << QString(65, u'(') + "CodArea='12'" + QString(65, u')') << 3001;
    }

    // Hasta 64 niveles de paréntesis se entienden.
    void parentesisAnidados()
    {
        auto rs = filas();
        // 64 levels are accepted and give the same result as the bare criterion.
        rs->SetFilter(QString(64, u'(') + "CodProvincia='05'" + QString(64, u')'));
        QCOMPARE(visibles(*rs), QString("r0 r1"));
        // Nesting reaches 30 + 1 + 30 = 61 levels and closes with 61 parentheses. Nombre='r9'
        // matches nothing, leaving only r1.
        rs->SetFilter(QString(30, u'(') + "CodProvincia='05' AND (" + QString(30, u'(') + "Nombre='r1' OR Nombre='r9'"
                      + QString(31, u')') + QString(30, u')'));
        QCOMPARE(visibles(*rs), QString("r1"));
    }

    void criteriosQueNoSeEntienden()
    {
        QFETCH(QString, criterio);
        QFETCH(int, error);
        auto rs = filas();
        rs->SetFilter("CodProvincia='05'");
        // MoveLast puts the cursor on r1 rather than the first row, so the check after the failed
        // call shows the position was really kept.
        rs->MoveLast();
        try {
            rs->SetFilter(criterio);
            QFAIL("el criterio debía dar error");
        } catch (const ErrorPrograma& e) {
            QCOMPARE(e.numero(), error);
            QVERIFY(!e.descripcion().isEmpty());
        }
        // El filtro y la posición de antes siguen.
        QCOMPARE(rs->Filter(), QString("CodProvincia='05'"));
        QCOMPARE(visibles(*rs), QString("r0 r1"));
        QCOMPARE(rs->Valor("Nombre").toString(), QString("r1"));
        try {
            // Find parses the same criterion and must raise the same error number.
            rs->Find(criterio);
            QFAIL("la búsqueda debía dar error");
        } catch (const ErrorPrograma& e) {
            QCOMPARE(e.numero(), error);
        }
    }

    void sinFiltroSeLeeCero()
    {
        auto rs = filas();
        // With no filter set, Filter() reads as "0" and TieneFiltro is false.
        QCOMPARE(rs->Filter(), QString("0"));
        QVERIFY(!rs->TieneFiltro());
        rs->SetFilter("CodArea='12'");
        QVERIFY(rs->TieneFiltro());
        // Both an empty string and "0" clear the filter and show all five rows.
        rs->SetFilter("");
        QCOMPARE(rs->Filter(), QString("0"));
        QCOMPARE(rs->RecordCount(), 5);
        rs->SetFilter("CodArea='12'");
        rs->SetFilter("0");
        QCOMPARE(rs->Filter(), QString("0"));
        QCOMPARE(rs->RecordCount(), 5);
    }

    void filtroSobreFiltroSeEncadenaComoTexto()
    {
        // Las búsquedas alargan el filtro vigente leyéndolo como texto.
        auto rs = filas();
        rs->SetFilter("CodProvincia='05' ");
        // Filter() keeps the trailing blank, so appending yields two spaces before AND, and the
        // result must still parse.
        rs->SetFilter(rs->Filter() + " AND CodArea='12' ");
        QCOMPARE(rs->Filter(), QString("CodProvincia='05'  AND CodArea='12' "));
        QCOMPARE(visibles(*rs), QString("r0 r1"));
    }

    // Cerca de los extremos un double confunde un entero con sus vecinos: la
    // comparación es exacta, y un número fuera del rango queda por encima o por
    // debajo de todos. El índice de igualdad, el recorrido fila a fila, Find y
    // PrimeraFilaCon dan lo mismo.
    void enterosExactosEnLosExtremos_data()
    {
        QTest::addColumn<QString>("criterio");
        QTest::addColumn<QString>("valor"); // para PrimeraFilaCon, solo con =
        QTest::addColumn<QString>("esperadas");

        // Cada número con su doble, para que el medio entre dos enteros sea exacto.
        using Doble = __int128;
        // __int128 holds max+1 and min-1 without overflow. Each bound is doubled so half values
        // become exact integers, for example 9223372036854775806.5 becomes 2*max-1. The comma form
        // is read the same way, and the quoted form equals the unquoted one.
        const Doble maximo = kMaximo, minimo = kMinimo;
        const QList<std::pair<QString, Doble>> numeros{
            {"9223372036854775807", 2 * maximo},
            {"9223372036854775806", 2 * (maximo - 1)},
            {"9223372036854775808", 2 * (maximo + 1)},
            {"'9223372036854775807'", 2 * maximo},
            {"9223372036854775806.5", 2 * maximo - 1},
            {"-9223372036854775808", 2 * minimo},
            {"-9223372036854775807", 2 * (minimo + 1)},
            {"-9223372036854775809", 2 * (minimo - 1)},
            {"-9223372036854775808,5", 2 * minimo - 1},
            {"-99999999999999999999", 2 * (Doble(-99999999999999999) * 1000 - 999)},
        };
        // The lambdas capture nothing, so they convert to plain function pointers.
        const QList<std::pair<QString, bool (*)(Doble, Doble)>> operadores{
            {"=", [](Doble a, Doble b) { return a == b; }},
            {"<>", [](Doble a, Doble b) { return a != b; }},
            {"<", [](Doble a, Doble b) { return a < b; }},
            {">", [](Doble a, Doble b) { return a > b; }},
            {"<=", [](Doble a, Doble b) { return a <= b; }},
            {">=", [](Doble a, Doble b) { return a >= b; }},
        };
        // Null rows are never expected. Example: Num<9223372036854775806.5 compares each doubled
        // value with 2*max-1, so min, min+1, 0 and max-1 match and max does not.
        for (const auto& [numero, doble] : numeros) {
            for (const auto& [op, cumple] : operadores) {
                QStringList esperadas;
                for (const auto& [nombre, valor] : kExtremos)
                    if (valor && cumple(2 * Doble(*valor), doble))
                        esperadas << nombre;
                const QString criterio = "Num" + op + numero;
                // Quotes are stripped because PrimeraFilaCon receives the value itself. Only =
                // rows carry a value, and an empty value skips that check.
                QString valor = numero;
                valor.remove('\'');
                QTest::addRow("%s", qPrintable(criterio))
                    << criterio << (op == "=" ? valor : QString()) << esperadas.join(' ');
            }
        }
    }

    // The same expected names must come from the filter, from the filter wrapped in an OR, from
    // Find and, for =, from PrimeraFilaCon.
    void enterosExactosEnLosExtremos()
    {
        QFETCH(QString, criterio);
        QFETCH(QString, valor);
        QFETCH(QString, esperadas);
        auto rs = extremos();
        rs->SetFilter(criterio);
        QCOMPARE(visibles(*rs), esperadas);
        // Con un OR que el índice no resuelve, la misma comparación fila a fila.
        rs->SetFilter("(" + criterio + ") OR Nombre LIKE '-'");
        QCOMPARE(visibles(*rs), esperadas);
        // The filter is cleared so that Find walks all six rows.
        rs->SetFilter("");
        QCOMPARE(encontradas(*rs, criterio), esperadas);
        if (!valor.isEmpty()) {
            const int fila = rs->PrimeraFilaCon(1, valor);
            // A negative index means no row, which is the expected result for equality with an
            // out-of-range number such as 9223372036854775808.
            QCOMPARE(fila < 0 ? QString() : rs->ValorEnFila(fila, 0).toString(), esperadas);
        }
    }

    void elIndiceSigueLosCambios()
    {
        auto rs = filas();
        rs->SetFilter("CodArea='12'");
        QCOMPARE(rs->RecordCount(), 2);
        // After the filter, the current row is r0, the first match, so this edits r0.
        rs->SetValor("CodArea", "13"); // r0 deja el área 12
        rs->SetFilter("CodArea='12'");
        QCOMPARE(visibles(*rs), QString("r1"));
        rs->SetFilter("CodArea='13'");
        QCOMPARE(visibles(*rs), QString("r0 r2"));
        // The current row is r0 again, the first match for area 13, so r0 is removed.
        rs->Delete();
        rs->SetFilter("CodArea='13'");
        QCOMPARE(visibles(*rs), QString("r2"));
        rs->SetFilter("IdSolicitud=1");
        // The current row is r1, the only one with IdSolicitud 1; once it is Null, nothing
        // matches.
        rs->SetValor("IdSolicitud", QVariant());
        rs->SetFilter("IdSolicitud=1");
        QCOMPARE(rs->RecordCount(), 0);
    }
};

// Provides main() without a GUI application. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFiltro)
#include "tst_filtro.moc"
