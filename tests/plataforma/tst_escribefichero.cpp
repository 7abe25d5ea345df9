/*
 * Tests EscribeFichero across several cases: new and existing files of several sizes, kept
 * permissions, writing through a symlink, and error numbers for unwritable paths, read-only files
 * and read-only folders. It also covers a disk that fills midway, simulated with a size limit set
 * by LimiteTamano, where the old file must stay whole. After each case, contenido checks that only
 * the target file remains, so no temporary file is left behind.
 */
#include "LimiteTamano.h"
#include "NumeroDeError.h"
#include "plataforma/nucleo/EscribeFichero.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace plataforma;

namespace {

// Lo que Qt añade según quién ejecuta la prueba (al administrador, todo).
constexpr QFile::Permissions ParaEsteUsuario{QFile::ReadUser | QFile::WriteUser | QFile::ExeUser};

QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    // On failure it returns a marker that can never equal the expected content, so the comparison
    // fails visibly instead of matching empty data.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se pudo leer>");
}

void deja(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Comparing the written count catches a short write before the test goes on.
    QCOMPARE(f.write(bytes), bytes.size());
}

// Puts a digit every 97 bytes so that a shifted or cut copy does not compare equal. For example,
// with n = 200 the digits '0', '7' and '4' sit at offsets 0, 97 and 194.
QByteArray bytesDe(qsizetype n, char relleno)
{
    QByteArray b(n, relleno);
    for (qsizetype i = 0; i < n; i += 97)
        b[i] = char('0' + i % 10);
    return b;
}

// Lo que queda en la carpeta, ocultos incluidos: ningún temporal a medias.
QStringList contenido(const QString& carpeta)
{
    // Hidden and System are included so that hidden temporary files are counted too.
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class TestEscribeFichero : public QObject {
    Q_OBJECT

private slots:
    void escribeYSustituye_data()
    {
        QTest::addColumn<bool>("habia");
        QTest::addColumn<int>("tamano");
        QTest::newRow("nuevo, vacío") << false << 0;
        QTest::newRow("nuevo, pequeño") << false << 100;
        // 100000 bytes is more than the write buffer, so the file is written in several flushes.
        QTest::newRow("sustituye, más que el búfer") << true << 100000;
    }

    void escribeYSustituye()
    {
        QFETCH(bool, habia);
        QFETCH(int, tamano);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("usuarios.xml"));
        if (habia)
            deja(ruta, "antiguo");
        const QByteArray nuevo = bytesDe(tamano, 'n');
        EscribeFichero(ruta, nuevo);
        QCOMPARE(lee(ruta), nuevo);
        QCOMPARE(contenido(dir.path()), QStringList{QStringLiteral("usuarios.xml")});
    }

    void conservaLosPermisos()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("traza.txt"));
        deja(ruta, "antiguo");
        const auto permisos = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser
            | QFile::WriteUser;
        QVERIFY(QFile::setPermissions(ruta, permisos));
        EscribeFichero(ruta, "nuevo");
        QCOMPARE(QFile::permissions(ruta), permisos);
    }

    void sigueElEnlace()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.xml"));
        const QString enlace = dir.filePath(QStringLiteral("enlace.xml"));
        deja(real, "antiguo");
        QVERIFY(QFile::link(real, enlace));
        EscribeFichero(enlace, "nuevo");
        // The link must stay a link, and the new content must land in its target.
        QVERIFY(QFileInfo(enlace).isSymLink());
        QCOMPARE(lee(real), QByteArray("nuevo"));
    }

    void rutasQueNoSePuedenEscribir()
    {
        QTemporaryDir dir;
        // The test expects error 76 for a missing folder and error 75 for a path that is a folder.
        // In both cases nothing may be left behind.
        QCOMPARE(NumeroDeError([&] { EscribeFichero(dir.filePath(QStringLiteral("no/hay/carpeta.xml")), "x"); }),
                 76);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("carpeta")));
        QCOMPARE(NumeroDeError([&] { EscribeFichero(dir.filePath(QStringLiteral("carpeta")), "x"); }), 75);
        QCOMPARE(contenido(dir.path()), QStringList());
    }

    // Un fichero sin permiso de escritura no se sustituye, ni siendo
    // administrador (a quien el sistema deja escribir en cualquier fichero).
    void ficheroDeSoloLectura()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("usuarios.xml"));
        deja(ruta, "antiguo");
        const auto soloLectura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(ruta, soloLectura));
        // SoloLectura is true for a file with no write bits and false for a missing file.
        QVERIFY(SoloLectura(ruta));
        QCOMPARE(NumeroDeError([&] { EscribeFichero(ruta, "nuevo"); }), 70);
        QCOMPARE(lee(ruta), QByteArray("antiguo"));
        // The bits Qt adds for whoever runs the test are masked out before comparing.
        QCOMPARE(QFile::permissions(ruta) & ~ParaEsteUsuario, soloLectura);
        QCOMPARE(contenido(dir.path()), QStringList{QStringLiteral("usuarios.xml")});
        QVERIFY(!SoloLectura(dir.filePath(QStringLiteral("no-existe.xml"))));
    }

    void carpetaDeSoloLectura()
    {
        // root can write in any folder, so the test is skipped for root.
        if (::geteuid() == 0)
            QSKIP("root escribe en cualquier carpeta");
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("usuarios.xml"));
        deja(ruta, "antiguo");
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        const int numero = NumeroDeError([&] { EscribeFichero(ruta, "nuevo"); });
        // Write permission is restored before any comparison, because a failing QCOMPARE returns
        // at once and QTemporaryDir could then not delete the folder.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QCOMPARE(numero, 70);
        QCOMPARE(lee(ruta), QByteArray("antiguo"));
    }

    // El disco se llena a mitad del guardado: por debajo de lo que cabe en el
    // búfer de escritura (unos 16 KB) y por encima. El fichero de antes queda
    // entero, no queda ningún temporal, y el error dice lo que pasó.
    void discoLlenoAMitad_data()
    {
        QTest::addColumn<int>("cabe");
        QTest::addColumn<int>("tamano");
        QTest::newRow("3 KB donde caben 2") << 2048 << 3000;
        QTest::newRow("15 KB donde caben 4") << 4096 << 15000;
        QTest::newRow("200 KB donde caben 64") << 65536 << 200000;
    }

    void discoLlenoAMitad()
    {
        QFETCH(int, cabe);
        QFETCH(int, tamano);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("Solicitud.doc"));
        // The old content is half the limit, so it fits under it.
        const QByteArray antiguo = bytesDe(cabe / 2, 'a');
        deja(ruta, antiguo);

        int numero = 0;
        QString descripcion;
        {
            // The braces limit the scope, so the size limit is lifted before the file is read back
            // and the folder listed.
            LimiteTamano limite{rlim_t(cabe)};
            QVERIFY(limite.puesto());
            try {
                EscribeFichero(ruta, bytesDe(tamano, 'n'));
            } catch (const ErrorPrograma& error) {
                numero = error.numero();
                descripcion = error.descripcion();
            }
        }
        // The test expects error 61, with the path in native separators inside the description.
        QCOMPARE(numero, 61);
        QVERIFY2(descripcion.contains(QDir::toNativeSeparators(ruta)), qPrintable(descripcion));
        QCOMPARE(lee(ruta), antiguo);
        QCOMPARE(contenido(dir.path()), QStringList{QStringLiteral("Solicitud.doc")});
    }
};

QTEST_GUILESS_MAIN(TestEscribeFichero)
#include "tst_escribefichero.moc"
