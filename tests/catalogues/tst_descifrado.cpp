/*
 * Tests the decrypting layer beneath the catalogue interpreters. DescifraLinea shifts each byte
 * and rejects results outside 0-255. DescifraFichero writes the decrypted lines of a catalogue to
 * temp.tmp in the given folder and returns that name, and LeeLineasCatalogo joins the two to a
 * per-line callback. Smaller helpers for fixed columns, plain text files and OEM text are checked
 * too. The external CIFRA tool is run to show that encrypting and decrypting round-trip, and
 * messages are captured by GuionMensajes.
 */
#include "CatalogosPrueba.h"
#include "GuionMensajes.h"

#include "catalogues/ModCargaFicheros.h"

#include "plataforma/nucleo/Errores.h"

#include <QProcess>

using namespace ModCargaFicheros;
using namespace plataforma;

class TestDescifrado : public QObject {
    Q_OBJECT

private slots:
    void descifraLinea_data()
    {
        QTest::addColumn<QByteArray>("linea");
        QTest::addColumn<int>("desplazamiento");
        QTest::addColumn<QByteArray>("esperado");
        QTest::addColumn<int>("error");
        QTest::newRow("vacía") << QByteArray() << 11 << QByteArray() << 0;
        // The shift is added to every byte, blanks included, so "ABC " plus 1 becomes "BCD!".
        QTest::newRow("suma a cada byte") << QByteArray("ABC ") << 1 << QByteArray("BCD!") << 0;
        QTest::newRow("hasta 255") << QByteArray("\xf4") << 11 << QByteArray("\xff") << 0;
        // 0xf5 + 11 = 256 is out of range, giving error 5 and no result even though the "a" before
        // it was fine.
        QTest::newRow("pasa de 255") << QByteArray("a\xf5") << 11 << QByteArray() << 5;
        QTest::newRow("por debajo de 0") << QByteArray("\x05") << -6 << QByteArray() << 5;
        // 1 + 32767 no longer fits in 16 bits, and this is reported as error 6 instead of 5.
        QTest::newRow("desborda 16 bits") << QByteArray("\x01") << 32767 << QByteArray() << 6;
        // Una línea larga se desplaza por bloques: el resultado y el error son
        // los mismos donde quiera que esté el byte que se sale.
        const QByteArray larga = QByteArray("0123456789abcdefghijklmnopqrstuvwxyz").repeated(3);
        // Each of the 108 bytes is lowered by 32. The lowest, '0' (48), ends at 16, which is still
        // in range.
        QByteArray bajada = larga;
        for (char& c : bajada)
            c = static_cast<char>(c - 32);
        QTest::newRow("línea larga") << larga << -32 << bajada << 0;
        QTest::newRow("línea larga que pasa de 255") << larga + "\xf5" + larga << 11 << QByteArray() << 5;
        // Only the blank in the middle fails here, since 32 - 33 = -1 while '0' still gives 15.
        QTest::newRow("línea larga bajo 0") << larga + " " + larga << -33 << QByteArray() << 5;
    }

    void descifraLinea()
    {
        QFETCH(QByteArray, linea);
        QFETCH(int, desplazamiento);
        QFETCH(QByteArray, esperado);
        QFETCH(int, error);
        QString resultado;
        // The line goes in as ANSI text and comes back converted to ANSI bytes, so the comparison
        // is byte for byte.
        const auto fallo = Intenta([&] { resultado = DescifraLinea(DesdeAnsi(linea), qint16(desplazamiento)); });
        QCOMPARE(fallo ? fallo->numero() : 0, error);
        if (!error)
            QCOMPARE(HaciaAnsi(resultado), esperado);
    }

    void descifraFichero_data()
    {
        QTest::addColumn<QByteArray>("cifrado");
        QTest::addColumn<QByteArray>("temporal");
        const QByteArray a = Cifra("Alfa"), b = Cifra("Beta");
        // CR LF and a lone CR both end a line, and the temporary file always uses CR LF.
        QTest::newRow("CR LF") << a + "\r\n" + b + "\r\n" << QByteArray("Alfa\r\nBeta\r\n");
        QTest::newRow("CR solo") << a + "\r" + b + "\r" << QByteArray("Alfa\r\nBeta\r\n");
        QTest::newRow("última sin fin") << a + "\r\n" + b << QByteArray("Alfa\r\nBeta\r\n");
        // Blank lines are dropped wherever they are, including a CR that follows straight after CR
        // LF.
        QTest::newRow("líneas vacías fuera") << "\r\n" + a + "\r\n\r\n\r" + b + "\r\n\r\n"
                                             << QByteArray("Alfa\r\nBeta\r\n");
        // An empty catalogue leaves temp.tmp empty rather than untouched.
        QTest::newRow("fichero vacío") << QByteArray() << QByteArray();
        // Lo que más crece: líneas de un byte con CR solo, y la última sin fin.
        QTest::newRow("un byte sin fin") << Cifra("A") << QByteArray("A\r\n");
        QTest::newRow("bytes con CR solo") << Cifra("a") + "\r" + Cifra("b") + "\r" + Cifra("c")
                                           << QByteArray("a\r\nb\r\nc\r\n");
        // El LF suelto no acaba la línea: es un byte más que se descifra.
        QTest::newRow("LF suelto") << a + "\n" + b << QByteArray("Alfa") + char('\n' + kDesplazamiento) + "Beta\r\n";
    }

    void descifraFichero()
    {
        QFETCH(QByteArray, cifrado);
        QFETCH(QByteArray, temporal);
        CarpetaCatalogos carpeta;
        carpeta.escribe(QStringLiteral("F0005.enc"), cifrado);
        // El de un catálogo anterior, más largo, no deja nada suyo.
        carpeta.escribe(QStringLiteral("temp.tmp"), QByteArray(4096, 'x') + "\r\n");
        GuionMensajes guion;
        // Whatever the input, the result is the temp file's name. None of the 4096 prefilled x's
        // may remain, which shows temp.tmp is rewritten from scratch.
        QCOMPARE(DescifraFichero(carpeta.ruta(), QStringLiteral("F0005.enc")), QStringLiteral("temp.tmp"));
        QCOMPARE(carpeta.lee(QStringLiteral("temp.tmp")), temporal);
    }

    void codigoFueraDeRangoDejaLoAnterior()
    {
        CarpetaCatalogos carpeta;
        // The middle line is written without Cifra, so its raw bytes fail to decrypt with error 5.
        carpeta.escribe(QStringLiteral("F0015.enc"), Cifra("01 uno") + "\r\n" + "x\xf9y\r\n" + Cifra("03 tres") + "\r\n");
        carpeta.escribe(QStringLiteral("temp.tmp"), QByteArray(4096, 'x') + "\r\n");
        GuionMensajes guion;
        guion.espera(QStringLiteral("Se ha producido el siguiente error 5-Llamada a procedimiento o argumento no válidos"),
                     Respuesta::Aceptar, Icono::Critico, TituloAplicacion);
        // On that failure the call shows a critical message with the application title and returns
        // an empty name. temp.tmp keeps the lines decrypted before the bad one and nothing after
        // it.
        QCOMPARE(DescifraFichero(carpeta.ruta(), QStringLiteral("F0015.enc")), QString());
        QCOMPARE(carpeta.lee(QStringLiteral("temp.tmp")), QByteArray("01 uno\r\n"));
    }

    void ficheroQueFaltaNoTocaElTemporal()
    {
        CarpetaCatalogos carpeta;
        carpeta.escribe(QStringLiteral("temp.tmp"), "catálogo anterior\r\n");
        GuionMensajes guion;
        guion.espera(QStringLiteral("Se ha producido el siguiente error 53-No se ha encontrado el archivo"),
                     Respuesta::Aceptar, Icono::Critico);
        // A missing catalogue returns an empty name and leaves the old content of temp.tmp in
        // place.
        QCOMPARE(DescifraFichero(carpeta.ruta(), QStringLiteral("F0015.enc")), QString());
        QCOMPARE(carpeta.lee(QStringLiteral("temp.tmp")), QByteArray("catálogo anterior\r\n"));
    }

    // Tras el aviso del descifrado, el bucle abre la carpeta misma y falla:
    // es el error que recibe quien llamó al intérprete.
    void bucleFallaTrasDescifradoFallido()
    {
        CarpetaCatalogos carpeta;
        strRutaFicheros = carpeta.ruta();
        GuionMensajes guion;
        guion.espera(QStringLiteral("Se ha producido el siguiente error 53-No se ha encontrado el archivo"));
        int lineas = 0;
        // lineas stays 0, and the caller sees error 75, not the 53 that was only shown.
        const auto error = Intenta([&] { LeeLineasCatalogo(QStringLiteral("F0002.enc"), [&](const QString&) { ++lineas; }); });
        QVERIFY(error);
        QCOMPARE(error->numero(), 75);
        QCOMPARE(lineas, 0);
    }

    void bucleDaCadaLinea()
    {
        CarpetaCatalogos carpeta;
        strRutaFicheros = carpeta.ruta();
        carpeta.cifrado(QStringLiteral("F0001.enc"), QStringList{QStringLiteral("71Valdoria"), QString(), QStringLiteral("7")});
        QStringList leidas;
        LeeLineasCatalogo(QStringLiteral("F0001.enc"), [&](const QString& l) { leidas.append(l); });
        // The empty middle line is skipped, and the short "7" is passed on as it is.
        QCOMPARE(leidas, (QStringList{QStringLiteral("71Valdoria"), QStringLiteral("7")}));

        // Por vistas, avisando antes de cuántas líneas vienen.
        QStringList vistas;
        qsizetype avisadas = -1;
        // This overload calls its first callback once with the line count before any line view.
        // The count here is 2, after the empty line is dropped.
        LeeLineasCatalogo(
            QStringLiteral("F0001.enc"), [&](qsizetype lineas) { avisadas = lineas; },
            [&](QStringView l) {
                QCOMPARE(avisadas, 2);
                vistas.append(l.toString());
            });
        QCOMPARE(vistas, leidas);

        carpeta.escribe(QStringLiteral("F0001.enc"), QByteArray());
        LeeLineasCatalogo(
            QStringLiteral("F0001.enc"), [&](qsizetype lineas) { avisadas = lineas; }, [&](QStringView) { QFAIL("sin líneas"); });
        // An empty file still reports a count of 0 and never calls the line callback.
        QCOMPARE(avisadas, 0);
    }

    void columna_data()
    {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<int>("inicio");
        QTest::addColumn<int>("longitud");
        QTest::addColumn<QString>("esperado");
        // inicio is 1-based. Starting from byte 3, a width of 20 runs past the end and simply
        // takes what is there.
        QTest::newRow("dentro") << QStringLiteral("71Valdoria   ") << 3 << 20 << QStringLiteral("Valdoria");
        QTest::newRow("blancos a los lados") << QStringLiteral("  ab c  x") << 1 << 8 << QStringLiteral("ab c");
        QTest::newRow("acaba dentro") << QStringLiteral("1234") << 3 << 5 << QStringLiteral("34");
        // A start beyond the end gives an empty string, not an error.
        QTest::newRow("acaba antes") << QStringLiteral("12") << 3 << 5 << QString();
        // Only blanks are trimmed; the tabs stay.
        QTest::newRow("solo el espacio") << QStringLiteral("\tab\t ") << 1 << 5 << QStringLiteral("\tab\t");
    }

    void columna()
    {
        QFETCH(QString, linea);
        QFETCH(int, inicio);
        QFETCH(int, longitud);
        QFETCH(QString, esperado);
        QCOMPARE(Columna(linea, inicio, longitud), esperado);
    }

    void leeFicheroTexto_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<QString>("texto");
        // Each line is prefixed with CR LF and nothing is added after the last one, so the text
        // starts with CR LF.
        QTest::newRow("dos líneas") << QByteArray("A\r\nB\r\n") << QStringLiteral("\r\nA\r\nB");
        // Blank lines count here, unlike in the catalogue loop.
        QTest::newRow("vacías cuentan") << QByteArray("A\r\n\r\nB") << QStringLiteral("\r\nA\r\n\r\nB");
        QTest::newRow("ANSI") << QByteArray("Cat\xe1logos") << QStringLiteral("\r\nCatálogos");
        QTest::newRow("vacío") << QByteArray() << QString();
    }

    void leeFicheroTexto()
    {
        QFETCH(QByteArray, datos);
        QFETCH(QString, texto);
        CarpetaCatalogos carpeta;
        strRutaFicheros = carpeta.ruta();
        carpeta.escribe(QStringLiteral("FicheroTexto.txt"), datos);
        QCOMPARE(LeeFicheroTexto(QStringLiteral("FicheroTexto.txt")), texto);
    }

    void leeFicheroTextoQueFalta()
    {
        CarpetaCatalogos carpeta;
        strRutaFicheros = carpeta.ruta();
        const auto error = Intenta([] { LeeFicheroTexto(QStringLiteral("FicheroTexto.txt")); });
        QVERIFY(error);
        // A missing file raises error 53 to the caller.
        QCOMPARE(error->numero(), 53);
    }

    void oemAAnsi_data()
    {
        QTest::addColumn<QByteArray>("oem");
        QTest::addColumn<QString>("ansi");
        QTest::newRow("ascii igual") << QByteArray("Zona 12") << QStringLiteral("Zona 12");
        QTest::newRow("eñe") << QByteArray("Pe\xa4" "alba") << QStringLiteral("Peñalba");
        QTest::newRow("acentos") << QByteArray("\xa0\x82\xa1\xa2\xa3\xb5") << QStringLiteral("áéíóúÁ");
        // A byte with no ANSI counterpart becomes "?".
        QTest::newRow("marco sin ANSI") << QByteArray("\xc9x") << QStringLiteral("?x");
    }

    void oemAAnsi()
    {
        // El texto llega como lo deja el bucle: cada byte leído como ANSI.
        QFETCH(QByteArray, oem);
        QFETCH(QString, ansi);
        QCOMPARE(OemAAnsi(DesdeAnsi(oem)), ansi);
    }

    // La herramienta de cifrado es la inversa exacta del descifrado.
    void cifraYDescifra()
    {
        CarpetaCatalogos carpeta;
        carpeta.escribe(QStringLiteral("llano.txt"), "71Valdoria\r\n72Monte\xe1\ncerro\r\n\r\nX");
        // CIFRA runs as a separate process that takes the input and output paths, and it must exit
        // with 0.
        QCOMPARE(QProcess::execute(QStringLiteral(CIFRA),
                                   {carpeta.ruta() + QStringLiteral("llano.txt"), carpeta.ruta() + QStringLiteral("F0002.enc")}),
                 0);
        GuionMensajes guion;
        QCOMPARE(DescifraFichero(carpeta.ruta(), QStringLiteral("F0002.enc")), QStringLiteral("temp.tmp"));
        // Unlike DescifraFichero, the tool treats a bare LF as a line end, so "Monte\xe1\ncerro"
        // comes back as two lines. The blank line is gone and the last line gains CR LF.
        QCOMPARE(carpeta.lee(QStringLiteral("temp.tmp")), QByteArray("71Valdoria\r\n72Monte\xe1\r\ncerro\r\nX\r\n"));
    }

    void cifraRechazaLoQueNoSabeCifrar()
    {
        CarpetaCatalogos carpeta;
        carpeta.escribe(QStringLiteral("llano.txt"), "bien\r\nmal\x05\r\n");
        QProcess proceso;
        proceso.start(QStringLiteral(CIFRA), {carpeta.ruta() + QStringLiteral("llano.txt"), carpeta.ruta() + QStringLiteral("F.enc")});
        QVERIFY(proceso.waitForFinished());
        // The second line holds a byte the tool refuses. It exits with 1, mentions 2 on stderr and
        // writes no output file.
        QCOMPARE(proceso.exitCode(), 1);
        QVERIFY(proceso.readAllStandardError().contains("2"));
        QCOMPARE(carpeta.lee(QStringLiteral("F.enc")), QByteArray("<no existe>"));
    }
};

QTEST_GUILESS_MAIN(TestDescifrado)
#include "tst_descifrado.moc"
