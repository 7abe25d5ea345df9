// Lo que una ejecución escribe en la carpeta temporal no le sobrevive: ni
// cuando acaba como debe, ni cuando la acaba una señal (al cerrar la sesión o
// apagar), ni, desde el arranque siguiente, cuando la matan a mitad de una
// impresión. El programa es guion-solicitud, que maneja el formulario de
// verdad (con el LibreOffice que convierte lo impreso) y acaba como él; en la
// ventana de entrada, el propio programa. Su carpeta temporal (TMPDIR) es una
// propia, con un blanco y una eñe.

#include "Espera.h"
#include "ProcesosPrueba.h"

#include "plataforma/nucleo/CarpetaTemporal.h"
#include "plataforma/procesador/ServicioProcesador.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <signal.h>
#include <string.h>
#include <unistd.h>

using plataforma::CarpetaTemporal;
using plataforma::procesador::ServicioLibreOffice;
using namespace procesos_prueba;

namespace {

// Un borrador (falta elegir plazas) de un usuario nuevo, que fija su
// contraseña; la impresión empieza al aceptarla.
const QByteArray GuionImprime = R"(RELOJ 2024-05-10 09:30:00
USUARIO 12345678Z
ABRIR
ELIGE cboCuerpo 20101
ESCRIBE txtNombre Lucía
ESCRIBE txtApellido1 Pérez
ESCRIBE txtFecNacimiento 10051980
TAB
RESPONDE Sí
MENU 1000
ESCRIBE txtPwd(1) secreto
ESCRIBE txtPwd(0) secreto
PULSA cmdAceptar
TEMPORIZADOR
)";
// Después, "Ayuda" y "Salir" sin guardar.
const QByteArray GuionAyudaYSalir = R"(MENU 4000
RESPONDE No
MENU 3000
)";
// Tras imprimir, con el LibreOffice que convierte en marcha, el formulario
// abierto sin hacer nada más.
const QByteArray GuionFormulario = GuionImprime + "ESTADO txtDNI\nESPERA\n";
// Lo mismo, con la ventana modal de "Cambiar contraseña" abierta.
const QByteArray GuionContrasena = GuionImprime + "MENU 5000\nESTADO txtPwd(0)\nESPERA\n";

QStringList contenido(const QString& carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestTemporal : public QObject {
    Q_OBJECT

    QTemporaryDir m_base;
    QString m_temporal;
    QString m_programa;

    QString guion(const QByteArray& texto)
    {
        const QString ruta = m_base.filePath(QStringLiteral("guion.txt"));
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly))
            f.write(texto);
        return ruta;
    }

    void arranca(QProcess& programa, const QByteArray& texto)
    {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("TMPDIR"), m_temporal);
        // Como en una sesión de escritorio: si no, Qt hace su carpeta de
        // ejecución en la temporal (runtime-usuario).
        entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_base.filePath(QStringLiteral("ejecucion")));
        programa.setProcessEnvironment(entorno);
        programa.start(QStringLiteral(GUION_SOLICITUD), {m_programa, guion(texto)});
    }

    // Corre el guion hasta el final; su salida, o vacía si no acaba bien.
    QString corre(const QByteArray& texto)
    {
        QProcess programa;
        arranca(programa, texto);
        if (!programa.waitForFinished(300000) || programa.exitStatus() != QProcess::NormalExit
            || programa.exitCode() != 0) {
            programa.kill();
            programa.waitForFinished();
            return {};
        }
        return QString::fromUtf8(programa.readAllStandardOutput());
    }

    // Una carpeta de programa recién instalada: sin solicitudes ni usuarios.
    void instalaPrograma()
    {
        QDir(m_programa).removeRecursively();
        const QString origen = QStringLiteral(ORMEDAL_CARPETA_PROGRAMA);
        QDirIterator it(origen, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relativa = QDir(origen).relativeFilePath(it.next());
            if (relativa == QLatin1String("ormedal") || relativa.endsWith(QLatin1String(".so")))
                continue;
            QVERIFY(QDir().mkpath(QFileInfo(m_programa + u'/' + relativa).path()));
            QVERIFY(QFile::copy(it.filePath(), m_programa + u'/' + relativa));
        }
        QVERIFY(QDir().mkpath(m_programa + QStringLiteral("/ficheros/temp")));
    }

    // La URL con que aparece la carpeta temporal en el perfil de LibreOffice.
    QByteArray temporalEnUrl() const { return QUrl::fromLocalFile(m_temporal).toEncoded(); }

    // El LibreOffice del conversor de la ejecución cuando ya escucha en sus
    // dos tubos (el del conversor y el de una sola instancia por perfil),
    // que deja en tubos; 0 mientras no.
    qint64 oficinaDelConversor(QStringList& tubos) const
    {
        for (const qint64 pid : procesosCon("UserInstallation=" + temporalEnUrl()))
            if (argumentosDe(pid).split('\0').first().endsWith("/soffice.bin"))
                if (const QStringList propios = tubosDe(pid); propios.size() >= 2) {
                    tubos = propios;
                    return pid;
                }
        return 0;
    }

    // La copia que se imprime, con los datos del solicitante. AllDirs: el
    // filtro de nombres no se aplica a las carpetas por las que se baja.
    bool hayCopiaImpresa() const
    {
        for (QDirIterator it(m_temporal, {QStringLiteral("*.docx")}, QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            if (it.nextFileInfo().isFile())
                return true;
        return false;
    }

    // Espera a que el programa escriba una línea que empiece así; falso si
    // acaba o no la escribe a tiempo.
    static bool esperaLinea(QProcess& programa, const QByteArray& principio)
    {
        for (QDeadlineTimer limite(240000); !limite.hasExpired();) {
            while (programa.canReadLine())
                if (programa.readLine().startsWith(principio))
                    return true;
            if (!programa.waitForReadyRead(1000) && programa.state() != QProcess::Running)
                return false;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_base.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QSKIP("Sin LibreOffice no se imprime");
    }

    void init()
    {
        m_temporal = m_base.filePath(QStringLiteral("temporal con blanco ñ"));
        QVERIFY(QDir().mkpath(m_temporal));
        m_programa = m_base.filePath(QStringLiteral("programa"));
        instalaPrograma();
    }

    void cleanup()
    {
        for (const qint64 pid : procesosCon(temporalEnUrl()))
            ::kill(pid_t(pid), SIGKILL);
        QDir(m_temporal).removeRecursively();
        QDir(m_programa).removeRecursively();
    }

    // Imprimir, "Ayuda" y "Salir": la carpeta temporal queda como estaba.
    // "Ayuda" abre un documento nuevo a partir del manual instalado, sin copia.
    void imprimirAyudaYSalirNoDejanNada()
    {
        const QString salida = corre(GuionImprime + GuionAyudaYSalir);
        QVERIFY2(salida.endsWith(QStringLiteral("FIN\n")), qPrintable(salida));
        QCOMPARE(contenido(m_temporal), QStringList{});
        QVERIFY(QFileInfo::exists(m_programa + QStringLiteral("/impresos/001.pdf")));
        QVERIFY(salida.contains(QStringLiteral("MUESTRA ") + m_programa + QStringLiteral("/Manual de Usuario.doc\n")));
    }

    // Matada a mitad de la impresión, con su LibreOffice (como al apagar de
    // golpe), la ejecución deja su carpeta, con la copia del documento, y los
    // tubos de LibreOffice en /tmp. El arranque siguiente lo borra todo.
    void loDeUnaImpresionMatadaLoBorraElArranqueSiguiente()
    {
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import uno")})
            != 0)
            QSKIP("Sin el puente UNO de Python (python3-uno) no hay un LibreOffice abierto entre impresiones");
        QProcess programa;
        arranca(programa, GuionImprime + GuionAyudaYSalir);
        QStringList tubos;
        qint64 oficina = 0;
        QVERIFY(programa.waitForStarted());
        for (QDeadlineTimer limite(240000); !limite.hasExpired() && !programa.waitForFinished(20);)
            if (hayCopiaImpresa() && (oficina = oficinaDelConversor(tubos)))
                break;
        QVERIFY2(oficina, "la impresión ha acabado antes de poder matarla");
        // Si la prueba falla antes de que el arranque siguiente los borre, los
        // tubos del LibreOffice matado no se quedan en /tmp.
        const auto sinTubos = qScopeGuard([&tubos] {
            for (const QString& tubo : std::as_const(tubos))
                QFile::remove(tubo);
        });
        // El programa, parado, ya no arranca otro conversor ni recoge nada;
        // después, LibreOffice y el conversor.
        ::kill(pid_t(programa.processId()), SIGSTOP);
        const QList<qint64> suyos = procesosCon(temporalEnUrl());
        for (const qint64 pid : suyos)
            ::kill(pid_t(pid), SIGKILL);
        programa.kill();
        QVERIFY(programa.waitForFinished());
        for (const qint64 pid : suyos)
            QTRY_VERIFY_WITH_TIMEOUT(!vivo(pid), 60000);
        QVERIFY(!contenido(m_temporal).isEmpty());
        bool quedaAlguno = false;
        for (const QString& tubo : std::as_const(tubos))
            quedaAlguno = quedaAlguno || QFileInfo::exists(tubo);
        QVERIFY(quedaAlguno);

        instalaPrograma();
        const QString salida = corre(GuionImprime + GuionAyudaYSalir);
        QVERIFY2(salida.endsWith(QStringLiteral("FIN\n")), qPrintable(salida));
        QCOMPARE(contenido(m_temporal), QStringList{});
        for (const QString& tubo : std::as_const(tubos))
            QVERIFY2(!QFileInfo::exists(tubo), qPrintable(tubo));
    }

    void unaSenalAcabaSinDejarNada_data()
    {
        QTest::addColumn<QString>("momento");
        QTest::addColumn<int>("senal");
        // Ctrl+C y el cierre del terminal llegan a todo el grupo del programa,
        // también al conversor que maneja LibreOffice.
        QTest::addColumn<bool>("alGrupo");
        for (const int senal : {SIGTERM, SIGHUP, SIGINT})
            QTest::addRow("entrada, %s", sigabbrev_np(senal)) << QStringLiteral("entrada") << senal << false;
        for (const int senal : {SIGTERM, SIGHUP, SIGINT})
            QTest::addRow("formulario, %s", sigabbrev_np(senal)) << QStringLiteral("formulario") << senal << false;
        for (const int senal : {SIGHUP, SIGINT})
            QTest::addRow("formulario, %s al grupo", sigabbrev_np(senal)) << QStringLiteral("formulario") << senal << true;
        QTest::newRow("ventana de la contraseña, HUP") << QStringLiteral("contraseña") << SIGHUP << false;
        for (const int senal : {SIGTERM, SIGINT})
            QTest::addRow("impresión, %s", sigabbrev_np(senal)) << QStringLiteral("impresión") << senal << false;
    }

    // Al cerrar la sesión o apagar (SIGTERM, SIGHUP) o con Ctrl+C (SIGINT) el
    // programa acaba enseguida, como con "Salir" pero sin preguntar, esté
    // donde esté: en la ventana de entrada (el programa de verdad), con el
    // formulario abierto, con una ventana modal encima o convirtiendo lo que
    // imprime. Su LibreOffice se para, la carpeta temporal queda vacía y
    // muere por la señal, como sin atenderla. La solicitud guardada queda
    // entera, sin carpetas ocultas a medio guardar.
    void unaSenalAcabaSinDejarNada()
    {
        QFETCH(QString, momento);
        QFETCH(int, senal);
        QFETCH(bool, alGrupo);
        QProcess programa;
        const auto acaba = qScopeGuard([&programa] {
            programa.kill();
            programa.waitForFinished();
        });
        if (momento == QLatin1String("entrada")) {
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            entorno.insert(QStringLiteral("TMPDIR"), m_temporal);
            entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_base.filePath(QStringLiteral("ejecucion")));
            entorno.insert(QStringLiteral("ORMEDAL_PRUEBA_SALE_AL_VERSE"), QStringLiteral("sigue"));
            programa.setProcessEnvironment(entorno);
            programa.start(QStringLiteral(ORMEDAL_PROGRAMA), {});
            QVERIFY(esperaLinea(programa, "vista "));
        } else if (momento == QLatin1String("impresión")) {
            arranca(programa, GuionImprime + GuionAyudaYSalir);
        } else {
            arranca(programa, momento == QLatin1String("formulario") ? GuionFormulario : GuionContrasena);
            QVERIFY(esperaLinea(programa, "ESTADO "));
        }
        QStringList tubos;
        if (momento != QLatin1String("entrada")) {
            qint64 oficina = 0;
            for (QDeadlineTimer limite(240000); !limite.hasExpired() && !programa.waitForFinished(20);)
                if ((momento != QLatin1String("impresión") || hayCopiaImpresa()) && (oficina = oficinaDelConversor(tubos)))
                    break;
            QVERIFY2(oficina, "el LibreOffice del conversor no ha llegado a estar en marcha");
        }
        const auto sinTubos = qScopeGuard([&tubos] {
            for (const QString& tubo : std::as_const(tubos))
                QFile::remove(tubo);
        });
        const QList<qint64> suyos = procesosCon(temporalEnUrl());

        for (const qint64 pid : suyos)
            if (alGrupo && argumentosDe(pid).startsWith("/usr/bin/python3"))
                ::kill(pid_t(pid), senal);
        ::kill(pid_t(programa.processId()), senal);
        QVERIFY(programa.waitForFinished(60000));
        QCOMPARE(programa.exitStatus(), QProcess::CrashExit);
        QCOMPARE(programa.exitCode(), senal);

        QCOMPARE(contenido(m_temporal), QStringList{});
        for (const qint64 pid : suyos)
            QVERIFY2(espera::hasta([pid] { return !vivo(pid); }, 30000), argumentosDe(pid).constData());
        for (const QString& tubo : std::as_const(tubos))
            QVERIFY2(!QFileInfo::exists(tubo), qPrintable(tubo));
        // Ninguna carpeta oculta a medio guardar: el par, entero o ninguno.
        const QDir guardadas(m_programa + QStringLiteral("/ficheros/temp"));
        QCOMPARE(guardadas.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
        QCOMPARE(guardadas.entryList({QStringLiteral("*.doc"), QStringLiteral("*.xml")}, QDir::Files).size(),
                 momento == QLatin1String("entrada") ? 0 : 2);
    }

    // Con el fin pedido, una conversión a PDF en marcha no se espera: se
    // para el LibreOffice que convierte (aquí, aún arrancando) y el programa
    // acaba en cuanto iba a decírselo al usuario.
    void unaSenalNoEsperaALaConversion()
    {
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import uno")})
            != 0)
            QSKIP("Sin el puente UNO de Python (python3-uno) no hay un LibreOffice abierto entre impresiones");
        QProcess ayudante;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("TMPDIR"), m_temporal);
        ayudante.setProcessEnvironment(entorno);
        ayudante.start(QStringLiteral(AYUDANTE_CONVERSION),
                       {QStringLiteral(ORMEDAL_CARPETA_PROGRAMA "/ficheros/DOT_11111/PlantillaWXP.dot")});
        QVERIFY(ayudante.waitForFinished(60000));
        QCOMPARE(ayudante.readAllStandardOutput(), QByteArray("no convertido\n"));
        QCOMPARE(ayudante.exitStatus(), QProcess::CrashExit);
        QCOMPARE(ayudante.exitCode(), SIGTERM);
        QCOMPARE(contenido(m_temporal), QStringList{});
        for (const qint64 pid : procesosCon(temporalEnUrl()))
            QVERIFY2(espera::hasta([pid] { return !vivo(pid); }, 30000), argumentosDe(pid).constData());
    }

    // En el programa, lo de las ejecuciones muertas se borra al abrir el
    // formulario, cuando se prepara en segundo plano el LibreOffice que
    // convierte: no retrasa la ventana de entrada.
    void prepararElConversorBorraLasEjecucionesMuertas()
    {
        const QString muerta = m_temporal + QStringLiteral("/ormedal-Ab3dE9");
        QVERIFY(QDir().mkpath(muerta + QStringLiteral("/impresion-aB3dE9")));
        for (const auto& [fichero, datos] : {std::pair{QStringLiteral("/en-uso"), QByteArray("4194303\n")},
                                             std::pair{QStringLiteral("/impresion-aB3dE9/Documento1.docx"),
                                                       QByteArray("12345678Z")}}) {
            QFile f(muerta + fichero);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(datos);
        }
        const QByteArray antes = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_temporal));
        const auto repone = qScopeGuard([&] {
            ServicioLibreOffice::cierraProcesador();
            CarpetaTemporal::borra();
            antes.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", antes);
        });
        ServicioLibreOffice servicio;
        servicio.prepara();
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(muerta), 60000);
        ServicioLibreOffice::cierraProcesador();
        CarpetaTemporal::borra();
        QCOMPARE(contenido(m_temporal), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestTemporal)
#include "tst_temporal.moc"
