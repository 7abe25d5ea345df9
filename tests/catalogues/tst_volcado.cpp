/*
 * Runs the dump program given by VOLCAR on a folder of encrypted data files and checks its exit
 * code, standard output and standard error. Minima fills a temporary folder by running the CIFRA
 * program on each F00*.txt of the minimal installation. Volcar starts the dump, waits for it and
 * collects the three results. Filas counts the rows of one "#" section of the dump text. The tests
 * compare the whole dump line by line with a hand-checked file, check the exact message when one
 * file is missing, and check section sizes for the full sample installation.
 */
#include "catalogues/Programa.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// estado keeps -1 when the process does not finish, so a timeout shows up as a failed exit-code
// check.
struct Resultado {
    int estado = -1;
    QString salida;
    QString errores;
};

Resultado Volcar(const QString& carpeta)
{
    QProcess proceso;
    proceso.start(QStringLiteral(VOLCAR), {carpeta});
    // Waits at most 60 seconds; on timeout the default Resultado is returned, with empty texts and
    // estado -1.
    if (!proceso.waitForFinished(60000))
        return {};
    return {proceso.exitCode(), QString::fromUtf8(proceso.readAllStandardOutput()),
            QString::fromUtf8(proceso.readAllStandardError())};
}

// La instalación mínima, cifrada con `cifra` en una carpeta temporal.
class Minima {
public:
    // Each F00*.txt becomes a .enc file with the same base name, e.g. F0002.txt gives F0002.enc; a
    // failed QCOMPARE here only returns from the constructor and leaves the folder incomplete.
    Minima()
    {
        const QDir origen(QStringLiteral(INSTALACION_MINIMA));
        for (const QString& nombre : origen.entryList({QStringLiteral("F00*.txt")}, QDir::Files)) {
            const QString cifrado = dir.path() + QLatin1Char('/') + nombre.chopped(4) + QStringLiteral(".enc");
            QCOMPARE(QProcess::execute(QStringLiteral(CIFRA), {origen.filePath(nombre), cifrado}), 0);
        }
    }
    // The folder and its files are deleted when the Minima goes out of scope.
    QTemporaryDir dir;
};

// Skips the header line and the line after it, then counts newlines up to the next '#' or the end;
// returns -1 when the header is absent. E.g. "# rsX\ncampos\na\nb\n# otro" gives 2.
int Filas(const QString& volcado, const QString& cabecera)
{
    const qsizetype desde = volcado.indexOf(cabecera + QLatin1Char('\n'));
    if (desde < 0)
        return -1;
    const qsizetype inicio = volcado.indexOf(QLatin1Char('\n'), desde + cabecera.size() + 1) + 1;
    qsizetype fin = volcado.indexOf(QLatin1Char('#'), inicio);
    if (fin < 0)
        fin = volcado.size();
    return static_cast<int>(volcado.mid(inicio, fin - inicio).count(QLatin1Char('\n')));
}

} // namespace

class TestVolcado : public QObject {
    Q_OBJECT

private slots:
    // Todos los recordsets de la carga, comparados con el resultado revisado a mano.
    void instalacionMinima()
    {
        Minima minima;
        const Resultado r = Volcar(minima.dir.path());
        QCOMPARE(r.errores, QString());
        QCOMPARE(r.estado, 0);
        QFile esperado(QStringLiteral(INSTALACION_MINIMA ".esperado"));
        QVERIFY(esperado.open(QIODevice::ReadOnly));
        const QStringList lineas = r.salida.split(QLatin1Char('\n'));
        const QStringList esperadas = QString::fromUtf8(esperado.readAll()).split(QLatin1Char('\n'));
        // Comparing line by line first makes a failure name the first differing line; the count
        // check after the loop catches extra or missing lines.
        for (int i = 0; i < std::min(lineas.size(), esperadas.size()); ++i)
            QCOMPARE(lineas.at(i), esperadas.at(i));
        QCOMPARE(lineas.size(), esperadas.size());
        // Deja en "temp.tmp" el último catálogo leído: las localidades.
        QFile temporal(minima.dir.path() + QStringLiteral("/temp.tmp"));
        QVERIFY(temporal.open(QIODevice::ReadOnly));
        QVERIFY(temporal.readAll().startsWith("71007Valdoria"));
    }

    void cargaFallida()
    {
        Minima minima;
        // With F0002.enc gone the load stops: exit code 1, nothing on standard output and the two
        // error lines exactly as written.
        QVERIFY(QFile::remove(minima.dir.path() + QStringLiteral("/F0002.enc")));
        const Resultado r = Volcar(minima.dir.path());
        QCOMPARE(r.estado, 1);
        QCOMPARE(r.salida, QString());
        QCOMPARE(r.errores, QStringLiteral("Se ha producido el siguiente error 53-No se ha encontrado el archivo\n"
                                           "Error en línea 340.Error de acceso a la ruta o al archivo 75\n"));
    }

    // La instalación de ejemplo que prepara la compilación se carga entera.
    void instalacionDeEjemplo()
    {
        QTemporaryDir copia;
        const QDir ficheros(QStringLiteral(CARPETA_FICHEROS));
        // Only the .enc files are copied, so anything the program writes, such as temp.tmp, goes
        // into the temporary copy.
        for (const QString& nombre : ficheros.entryList({QStringLiteral("F00*.enc")}, QDir::Files))
            QVERIFY(QFile::copy(ficheros.filePath(nombre), copia.path() + QLatin1Char('/') + nombre));
        const Resultado r = Volcar(copia.path());
        QCOMPARE(r.estado, 0);
        // Exact row counts for the small sections, lower bounds for the two large catalogues.
        QCOMPARE(Filas(r.salida, QStringLiteral("# rsCuerpos")), 20);
        QCOMPARE(Filas(r.salida, QStringLiteral("# rsLocalidades")), 100);
        QVERIFY(Filas(r.salida, QStringLiteral("# rsCatalogoVacantes")) > 1000);
        QVERIFY(Filas(r.salida, QStringLiteral("# rsCatalogoResultas")) > 1000);
        QVERIFY(r.salida.contains(QStringLiteral("\n08\tOtra\t1\n")));
        QVERIFY(r.salida.contains(QStringLiteral("Peñalba")));
        // Dos Cuerpos de Grupo X: sus dos entradas quedan vacías al final.
        QVERIFY(r.salida.contains(QStringLiteral("# arrListasCuerpo(17) ")));
        // Entries 18 and 19 have nothing after their header's trailing blank; entry 17 only has to
        // be present.
        QVERIFY(r.salida.contains(QStringLiteral("# arrListasCuerpo(18) \n")));
        QVERIFY(r.salida.contains(QStringLiteral("# arrListasCuerpo(19) \n")));
    }
};

QTEST_GUILESS_MAIN(TestVolcado)
#include "tst_volcado.moc"
