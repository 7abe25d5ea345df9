#include "plataforma/nucleo/BibliotecaDiferida.h"
#include "plataforma/nucleo/ErrorPrograma.h"

#include <QTest>

#include <cups/cups.h>
#include <link.h>
#include <zip.h>

#include <cstring>

using plataforma::BibliotecaDiferida;
using plataforma::ErrorPrograma;

namespace {

// Si el proceso tiene cargada una biblioteca cuyo nombre contiene nombre.
bool cargada(const char* nombre)
{
    return ::dl_iterate_phdr(
               [](dl_phdr_info* info, size_t, void* buscado) {
                   return std::strstr(info->dlpi_name, static_cast<const char*>(buscado)) ? 1 : 0;
               },
               const_cast<char*>(nombre))
           != 0;
}

} // namespace

// libcups y libzip se cargan la primera vez que el programa las usa, y una
// biblioteca que no se puede cargar es un error del programa, no un cierre.
class TestBibliotecaDiferida : public QObject {
    Q_OBJECT

private slots:
    void cargaEnLaPrimeraLlamada_data()
    {
        QTest::addColumn<QByteArray>("biblioteca");
        QTest::addColumn<std::function<void()>>("llamada");
        QTest::newRow("libzip") << QByteArray("libzip.so") << std::function<void()>([] {
            zip_error_t error;
            zip_error_init(&error);
            zip_error_fini(&error);
        });
        QTest::newRow("CUPS") << QByteArray("libcups.so") << std::function<void()>([] { cupsLastErrorString(); });
    }

    void cargaEnLaPrimeraLlamada()
    {
        QFETCH(QByteArray, biblioteca);
        QFETCH(std::function<void()>, llamada);
        QVERIFY2(!cargada(biblioteca), "cargada antes de usarla");
        llamada();
        QVERIFY(cargada(biblioteca));
    }

    void sinBibliotecaOSinFuncion_data()
    {
        QTest::addColumn<QByteArray>("biblioteca");
        QTest::addColumn<QByteArray>("funcion");
        QTest::newRow("biblioteca que no está") << QByteArray("libormedal-no-existe.so.1") << QByteArray("zlibVersion");
        QTest::newRow("función que no tiene") << QByteArray("libz.so.1") << QByteArray("ormedalNoExiste");
    }

    void sinBibliotecaOSinFuncion()
    {
        QFETCH(QByteArray, biblioteca);
        QFETCH(QByteArray, funcion);
        BibliotecaDiferida diferida(biblioteca.constData());
        // También la segunda vez: el error no se olvida ni se cambia por otro.
        for (int vez = 0; vez < 2; ++vez) {
            try {
                diferida.funcion(funcion.constData());
                QFAIL("sin error");
            } catch (const ErrorPrograma& e) {
                QCOMPARE(e.numero(), 48);
                QVERIFY2(e.descripcion().contains(QString::fromLatin1(biblioteca))
                             && e.descripcion().contains(QString::fromLatin1(funcion)),
                         qPrintable(e.descripcion()));
            }
        }
        BibliotecaDiferida zlib("libz.so.1");
        const auto version = reinterpret_cast<const char* (*)()>(zlib.funcion("zlibVersion"));
        QVERIFY(QByteArray(version()).startsWith("1."));
    }
};

QTEST_MAIN(TestBibliotecaDiferida)
#include "tst_bibliotecadiferida.moc"
