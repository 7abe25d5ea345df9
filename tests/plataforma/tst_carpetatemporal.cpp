/*
 * Tests the per-run temporary folder. It must be created under TMPDIR with a fixed name pattern
 * and owner-only permissions, and borra must remove it entirely. The tests also check that
 * leftover folders from dead runs are removed only when their lock file is a real, non-empty file
 * that nobody holds. A helper fabricates a dead run's folder; each data row then changes it, calls
 * limpiaAbandonadas and checks what remains, including a folder outside that must survive every
 * path, symlinks included. cleanup restores TMPDIR and removes the current folder, so every test
 * starts without one. A helper process checks that immediate termination removes that process's
 * own folder.
 */
#include "plataforma/nucleo/CarpetaTemporal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using plataforma::CarpetaTemporal;

namespace {

// Creates any missing parent folders first, so nested paths can be written. A failing QVERIFY here
// returns only from this helper, not from the test.
void escribe(const QString& ruta, const QByteArray& contenido)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// La carpeta de una ejecución como la deja al morir: su cerrojo con el pid,
// sin nadie que lo tenga, y lo que hubiera escrito dentro.
void ejecucionMuerta(const QString& carpeta, const QByteArray& pid = "4194303\n")
{
    // An empty pid gives the "lock not yet taken" case. The nested files and the directory imitate
    // what a run leaves behind.
    escribe(carpeta + QStringLiteral("/en-uso"), pid);
    escribe(carpeta + QStringLiteral("/impresion-aB3dE9/Documento1.docx"), "12345678Z Calle Mayor 1");
    escribe(carpeta + QStringLiteral("/perfil-Xy7Zq2/user/registrymodifications.xcu"), "<oor:items/>");
    QVERIFY(QDir().mkpath(carpeta + QStringLiteral("/lu1234abcd.tmp")));
}

} // namespace

class TestCarpetaTemporal : public QObject {
    Q_OBJECT

    QTemporaryDir m_base;
    // cleanup uses isNull to tell an unset TMPDIR apart from one set to an empty value.
    QByteArray m_tmpdirAntes;

private slots:
    void initTestCase()
    {
        QVERIFY(m_base.isValid());
        m_tmpdirAntes = qgetenv("TMPDIR");
    }

    void cleanup()
    {
        // borra comes first: until it runs, ruta keeps returning the folder made under the earlier
        // TMPDIR.
        CarpetaTemporal::borra();
        m_tmpdirAntes.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", m_tmpdirAntes);
    }

    // Una carpeta por ejecución, solo de este usuario, en la carpeta temporal
    // de TMPDIR; borrarla no deja nada y la siguiente es otra.
    void unaCarpetaPrivadaQueSeBorraEntera()
    {
        const QString temporal = m_base.filePath(QStringLiteral("privada"));
        QVERIFY(QDir().mkpath(temporal));
        // This must be set before the first call to ruta, since ruta creates the folder wherever
        // TMPDIR points.
        qputenv("TMPDIR", QFile::encodeName(temporal));

        const QString ruta = CarpetaTemporal::ruta();
        QCOMPARE(QFileInfo(ruta).absolutePath(), temporal);
        QVERIFY(QFileInfo(ruta).fileName().contains(QRegularExpression(QStringLiteral("^ormedal-[A-Za-z0-9]{6}$"))));
        // A second call returns the same path, because there is one folder per run.
        QCOMPARE(CarpetaTemporal::ruta(), ruta);
        struct stat estado {};
        QCOMPARE(::stat(QFile::encodeName(ruta).constData(), &estado), 0);
        // The 07777 mask keeps the setuid, setgid and sticky bits as well, so any extra bit makes
        // the check fail.
        QCOMPARE(estado.st_mode & 07777, mode_t(0700));
        escribe(ruta + QStringLiteral("/impresion-aB3dE9/Documento1.docx"), "datos");
        // A link to the root inside the folder: borra must remove the link, not follow it.
        QVERIFY(QFile::link(QStringLiteral("/"), ruta + QStringLiteral("/impresion-aB3dE9/raiz")));

        CarpetaTemporal::borra();
        QCOMPARE(QDir(temporal).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
        QVERIFY(CarpetaTemporal::ruta() != ruta);
    }

    void soloSeBorranLasDeEjecucionesMuertas_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("seBorra");
        QTest::newRow("muerta") << "muerta" << true;
        // Su pid es el de un proceso vivo (este): lo que cuenta es el cerrojo.
        QTest::newRow("muerta con un pid que vuelve a estar vivo") << "pid vivo" << true;
        QTest::newRow("muerta, con un enlace dentro") << "enlace dentro" << true;
        QTest::newRow("viva") << "viva" << false;
        QTest::newRow("sin fichero de cerrojo") << "sin cerrojo" << false;
        QTest::newRow("cerrojo vacío, aún no tomado") << "cerrojo vacio" << false;
        QTest::newRow("cerrojo que es un enlace") << "cerrojo enlace" << false;
        QTest::newRow("enlace con el nombre de una") << "enlace" << false;
        QTest::newRow("nombre que no es el nuestro") << "otro nombre" << false;
        QTest::newRow("de otro usuario") << "otro usuario" << false;
    }

    void soloSeBorranLasDeEjecucionesMuertas()
    {
        QFETCH(QString, caso);
        QFETCH(bool, seBorra);
        // A fresh base for each row. "fuera" holds a lock-like file and data that must survive
        // every case.
        QTemporaryDir base;
        const QString temporal = base.filePath(QStringLiteral("tmp"));
        const QString fuera = base.filePath(QStringLiteral("fuera"));
        escribe(fuera + QStringLiteral("/en-uso"), "1\n");
        escribe(fuera + QStringLiteral("/queda.txt"), "no se toca");
        // The name fits ormedal- plus six alphanumerics. The "otro nombre" row adds a seventh
        // character to test rejection.
        QString carpeta = temporal + QStringLiteral("/ormedal-Ab3dE9");
        int cerrojo = -1;

        if (caso == QLatin1String("muerta")) {
            ejecucionMuerta(carpeta);
        } else if (caso == QLatin1String("pid vivo")) {
            ejecucionMuerta(carpeta, QByteArray::number(qint64(::getpid())) + '\n');
        } else if (caso == QLatin1String("enlace dentro")) {
            ejecucionMuerta(carpeta);
            QVERIFY(QFile::link(fuera, carpeta + QStringLiteral("/perfil-Xy7Zq2/fuera")));
        } else if (caso == QLatin1String("viva")) {
            ejecucionMuerta(carpeta);
            // Holding an exclusive flock, as a live run does, marks the folder as in use. The
            // descriptor is closed only after the cleanup has run.
            cerrojo = ::open(QFile::encodeName(carpeta + QStringLiteral("/en-uso")).constData(), O_RDWR | O_CLOEXEC);
            QVERIFY(cerrojo >= 0);
            QCOMPARE(::flock(cerrojo, LOCK_EX), 0);
        } else if (caso == QLatin1String("sin cerrojo")) {
            ejecucionMuerta(carpeta);
            QVERIFY(QFile::remove(carpeta + QStringLiteral("/en-uso")));
        } else if (caso == QLatin1String("cerrojo vacio")) {
            ejecucionMuerta(carpeta, QByteArray());
        } else if (caso == QLatin1String("cerrojo enlace")) {
            ejecucionMuerta(carpeta);
            QVERIFY(QFile::remove(carpeta + QStringLiteral("/en-uso")));
            // The lock file becomes a link to fuera's lock file, which must not be followed.
            QVERIFY(QFile::link(fuera + QStringLiteral("/en-uso"), carpeta + QStringLiteral("/en-uso")));
        } else if (caso == QLatin1String("enlace")) {
            QVERIFY(QDir().mkpath(temporal));
            // Here the folder itself is a link to fuera.
            QVERIFY(QFile::link(fuera, carpeta));
        } else if (caso == QLatin1String("otro nombre")) {
            carpeta = temporal + QStringLiteral("/ormedal-Ab3dE9x");
            ejecucionMuerta(carpeta);
        } else if (caso == QLatin1String("otro usuario")) {
            // Giving the folder to another owner needs root, so the row is skipped otherwise.
            if (::getuid() != 0)
                QSKIP("Hace falta ser administrador para dar la carpeta a otro usuario");
            ejecucionMuerta(carpeta);
            QCOMPARE(::chown(QFile::encodeName(carpeta).constData(), 4242, 4242), 0);
        }

        CarpetaTemporal::limpiaAbandonadas(temporal);
        if (cerrojo >= 0)
            ::close(cerrojo);

        // exists follows links, so isSymLink is also checked to catch a link left behind, whether
        // dangling or not.
        QCOMPARE(QFileInfo::exists(carpeta) || QFileInfo(carpeta).isSymLink(), !seBorra);
        if (seBorra)
            QCOMPARE(QDir(temporal).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
        // Lo de fuera nunca se toca, se llegue a ello por donde se llegue.
        QVERIFY(QFile::exists(fuera + QStringLiteral("/queda.txt")));
        // fuera's lock file is checked too, because the "cerrojo enlace" row points straight at
        // it.
        QVERIFY(QFile::exists(fuera + QStringLiteral("/en-uso")));
    }

    // La ejecución viva no se borra a sí misma al limpiar, y una ejecución
    // que termina en el acto (el informe de error) borra la suya.
    void terminarEnElActoLaBorra()
    {
        // The helper runs with TMPDIR set to a fresh folder. The test expects exit code 1 and the
        // output "viva", meaning the helper's own cleanup spared its live folder. An empty folder
        // afterwards shows that termination removed it.
        const QString temporal = m_base.filePath(QStringLiteral("termina"));
        QVERIFY(QDir().mkpath(temporal));
        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("TMPDIR"), temporal);
        p.setProcessEnvironment(entorno);
        // AYUDANTE_TERMINA is a macro that names the helper executable.
        p.start(QStringLiteral(AYUDANTE_TERMINA), {});
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("viva"));
        QCOMPARE(QDir(temporal).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestCarpetaTemporal)
#include "tst_carpetatemporal.moc"
