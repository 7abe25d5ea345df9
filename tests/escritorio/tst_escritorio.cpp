// "Ayuda" con el LibreOffice de escritorio de verdad: un programa mínimo
// (ayudante_manual) pide el manual y acaba, en el acto o cuando la prueba se
// lo dice; después se mira qué ha quedado en la pantalla de la prueba y en la
// carpeta temporal. LibreOffice se arranca con una carpeta personal temporal:
// el perfil del usuario no se toca, y los procesos de la prueba se reconocen
// por esa carpeta en su entorno.

#include "Espera.h"
#include "ProcesosPrueba.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString carpetaPrograma = QStringLiteral(ORMEDAL_CARPETA_PROGRAMA);
// El primer título del manual.
const QString primerTitulo = QStringLiteral("Manual de Usuario");

struct Salida {
    int codigo = -1;
    QString texto;
};

Salida ejecuta(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& entorno,
               int segundos)
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(programa, argumentos);
    Salida s;
    if (!p.waitForFinished(segundos * 1000)) {
        p.kill();
        p.waitForFinished();
        return s;
    }
    s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.texto = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    return s;
}

void escribe(const QString& ruta, const QByteArray& contenido)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// Un LibreOffice con interfaz trae algún módulo de ventanas junto a soffice.bin.
bool hayWriterConVentanas()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return false;
    const QDir programa = QFileInfo(QFileInfo(soffice).canonicalFilePath()).absoluteDir();
    return !programa.entryList({QStringLiteral("libvclplug_*")}, QDir::Files).isEmpty();
}

} // namespace

class tst_escritorio : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void sinVentanasNoArrancaNada_data();
    void sinVentanasNoArrancaNada();
    void muestraElManualEnUnaVentana();

private:
    QProcessEnvironment entorno() const;
    QList<qint64> procesosDeLaPrueba() const;
    QList<qint64> libreOfficeDeLaPrueba() const;
    QSet<qint64> procesosConVentanaDeWriter() const;
    QStringList copiasQueQuedan() const;
    QStringList documentosAbiertos();
    void cierraLibreOffice();
    void arrancaAyudante(QProcess& ayudante) const;
    void acabaEnElActo(QProcess& ayudante);
    void apuntaTubos();

    QTemporaryDir m_base;
    QString m_casa;
    QString m_temporal;
    // Los tubos en que ha escuchado algún LibreOffice de la prueba.
    QStringList m_tubos;
};

void tst_escritorio::initTestCase()
{
    QVERIFY(m_base.isValid());
    QVERIFY(QFileInfo::exists(carpetaPrograma + QStringLiteral("/Manual de Usuario.doc")));
    m_casa = m_base.filePath(QStringLiteral("casa"));
    m_temporal = m_base.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(m_temporal));

    // Un perfil de LibreOffice sin los avisos del primer arranque (taparían el
    // documento) y con un módulo de Basic que cuenta qué documentos tiene abiertos.
    const QString usuario = m_casa + QStringLiteral("/.config/libreoffice/4/user");
    escribe(usuario + QStringLiteral("/registrymodifications.xcu"), R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Setup/Office"><prop oor:name="ooSetupInstCompleted" oor:op="fuse"><value>true</value></prop></item>
</oor:items>
)");
    escribe(usuario + QStringLiteral("/basic/script.xlc"), R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE library:libraries PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "libraries.dtd">
<library:libraries xmlns:library="http://openoffice.org/2000/library" xmlns:xlink="http://www.w3.org/1999/xlink">
 <library:library library:name="Standard" xlink:href="$(USER)/basic/Standard/script.xlb/" xlink:type="simple" library:link="false"/>
</library:libraries>
)");
    escribe(usuario + QStringLiteral("/basic/Standard/script.xlb"), R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE library:library PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "library.dtd">
<library:library xmlns:library="http://openoffice.org/2000/library" library:name="Standard" library:readonly="false" library:passwordprotected="false">
 <library:element library:name="Prueba"/>
</library:library>
)");
    QVERIFY(QFile::copy(QStringLiteral(MODULO_PRUEBA), usuario + QStringLiteral("/basic/Standard/Prueba.xba")));
}

QProcessEnvironment tst_escritorio::entorno() const
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("HOME"), m_casa);
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), m_casa + QStringLiteral("/.config"));
    e.insert(QStringLiteral("TMPDIR"), m_temporal);
    return e;
}

// Los procesos con la carpeta personal de la prueba: los que ha arrancado ella.
QList<qint64> tst_escritorio::procesosDeLaPrueba() const
{
    const QByteArray marca = "HOME=" + QFile::encodeName(m_casa);
    QList<qint64> pids;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& nombre : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool esNumero = false;
        const qint64 pid = nombre.toLongLong(&esNumero);
        if (!esNumero || QFileInfo(proc.filePath(nombre)).ownerId() != ::getuid())
            continue;
        QFile f(proc.filePath(nombre + QStringLiteral("/environ")));
        if (f.open(QIODevice::ReadOnly) && f.readAll().split('\0').contains(marca))
            pids.append(pid);
    }
    return pids;
}

// Los de LibreOffice: todos menos el programa que pide el manual.
QList<qint64> tst_escritorio::libreOfficeDeLaPrueba() const
{
    QList<qint64> pids;
    for (const qint64 pid : procesosDeLaPrueba()) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').first() != AYUDANTE_MANUAL)
            pids.append(pid);
    }
    return pids;
}

// Los procesos dueños de una ventana de Writer visible en la pantalla.
QSet<qint64> tst_escritorio::procesosConVentanaDeWriter() const
{
    QSet<qint64> pids;
    const auto e = QProcessEnvironment::systemEnvironment();
    const Salida arbol = ejecuta(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}, e, 30);
    static const QRegularExpression ventana(QStringLiteral("^\\s*(0x[0-9a-f]+) .*\\(\"libreoffice\" \"libreoffice-writer\"\\)"),
                                            QRegularExpression::MultilineOption);
    for (auto it = ventana.globalMatch(arbol.texto); it.hasNext();) {
        const QString id = it.next().captured(1);
        if (!ejecuta(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, e, 30).texto.contains(QLatin1String("IsViewable")))
            continue;
        const Salida pid = ejecuta(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_PID")}, e, 30);
        const auto m = QRegularExpression(QStringLiteral("= (\\d+)")).match(pid.texto);
        if (m.hasMatch())
            pids.insert(m.captured(1).toLongLong());
    }
    return pids;
}

// Lo que el programa ha dejado en su carpeta temporal (la de LibreOffice es
// del usuario) y junto al manual instalado.
QStringList tst_escritorio::copiasQueQuedan() const
{
    return QDir(m_temporal).entryList({QStringLiteral("ormedal-*")}, QDir::AllEntries | QDir::Hidden)
           + QDir(carpetaPrograma).entryList({QStringLiteral(".~lock.*")}, QDir::AllEntries | QDir::Hidden);
}

// Dirección y primer párrafo de cada documento de texto que tiene abierto el
// LibreOffice de la prueba, según el módulo de Basic de su perfil.
QStringList tst_escritorio::documentosAbiertos()
{
    const QString vuelco = m_base.filePath(QStringLiteral("vuelco.txt"));
    QFile::remove(vuelco);
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ejecuta(soffice, {QStringLiteral("--norestore"), QStringLiteral("macro:///Standard.Prueba.Vuelca(\"%1\")").arg(vuelco)},
            entorno(), 120);
    espera::hasta([&] { return QFileInfo::exists(vuelco); }, 120000);
    QFile f(vuelco);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("sin vuelco")};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Como el usuario, desde el propio LibreOffice: al acabar así borra sus
// temporales y sus tubos, que matado se quedarían.
void tst_escritorio::cierraLibreOffice()
{
    if (libreOfficeDeLaPrueba().isEmpty())
        return;
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ejecuta(soffice, {QStringLiteral("--norestore"), QStringLiteral("macro:///Standard.Prueba.Termina()")}, entorno(),
            60);
    espera::hasta([this] { return libreOfficeDeLaPrueba().isEmpty(); }, 120000);
}

void tst_escritorio::apuntaTubos()
{
    for (const qint64 pid : libreOfficeDeLaPrueba())
        m_tubos << procesos_prueba::tubosDe(pid);
    m_tubos.removeDuplicates();
}

void tst_escritorio::arrancaAyudante(QProcess& ayudante) const
{
    ayudante.setProcessEnvironment(entorno());
    ayudante.start(QStringLiteral(AYUDANTE_MANUAL),
                   {carpetaPrograma + QStringLiteral("/Manual de Usuario.doc"), QStringLiteral("--espera")});
    QVERIFY(ayudante.waitForStarted());
}

// El usuario sale del programa: acaba en el acto, sin esperar a LibreOffice,
// y no deja ninguna copia del manual.
void tst_escritorio::acabaEnElActo(QProcess& ayudante)
{
    QElapsedTimer reloj;
    reloj.start();
    ayudante.closeWriteChannel();
    // Holgado para un equipo muy cargado; antes esperaba hasta 120 s a
    // LibreOffice.
    QVERIFY2(ayudante.waitForFinished(60000), "el programa no acaba");
    QCOMPARE(ayudante.exitCode(), 0);
    QVERIFY2(reloj.elapsed() < 60000, qPrintable(QString::number(reloj.elapsed())));
    QCOMPARE(QString::fromLocal8Bit(ayudante.readAllStandardOutput()).trimmed(), QString());
    QCOMPARE(copiasQueQuedan(), QStringList{});
}

void tst_escritorio::cleanup()
{
    // La ventana del manual es del usuario; aquí el usuario es la prueba.
    apuntaTubos();
    cierraLibreOffice();
    for (int ronda = 0; ronda < 100; ++ronda) {
        apuntaTubos();
        const QList<qint64> pids = procesosDeLaPrueba();
        if (pids.isEmpty())
            break;
        for (const qint64 pid : pids)
            ::kill(pid_t(pid), ronda < 50 ? SIGTERM : SIGKILL);
        QTest::qWait(200);
    }
    QVERIFY(procesosDeLaPrueba().isEmpty());
    // Un LibreOffice que no ha acabado bien (matado aquí tras un fallo) deja
    // sus tubos en /tmp; ya no escucha nadie en ellos.
    for (const QString& tubo : std::as_const(m_tubos)) {
        const QByteArray ruta = QFile::encodeName(tubo);
        struct stat estado {};
        if (::lstat(ruta.constData(), &estado) == 0 && S_ISSOCK(estado.st_mode) && estado.st_uid == ::getuid())
            ::unlink(ruta.constData());
    }
    m_tubos.clear();
    for (const QString& copia : copiasQueQuedan())
        QDir(QDir(m_temporal).filePath(copia)).removeRecursively();
}

void tst_escritorio::sinVentanasNoArrancaNada_data()
{
    QTest::addColumn<QStringList>("quitar");
    QTest::addColumn<QString>("plataforma");
    QTest::newRow("sin pantalla") << QStringList{QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")}
                                  << QString();
    QTest::newRow("LibreOffice sin interfaz") << QStringList{} << QStringLiteral("svp");
}

// Sin poder abrir una ventana no se arranca nada: un LibreOffice sin ventana
// con el manual no acabaría nunca. La copia del manual no se queda.
void tst_escritorio::sinVentanasNoArrancaNada()
{
    QFETCH(QStringList, quitar);
    QFETCH(QString, plataforma);
    QProcessEnvironment e = entorno();
    for (const QString& variable : quitar)
        e.remove(variable);
    if (!plataforma.isEmpty())
        e.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), plataforma);

    const Salida s = ejecuta(QStringLiteral(AYUDANTE_MANUAL),
                             {carpetaPrograma + QStringLiteral("/Manual de Usuario.doc")}, e, 120);
    QCOMPARE(s.codigo, 0);
    QCOMPARE(s.texto, QStringLiteral("429"));
    QTest::qWait(1000);
    QCOMPARE(procesosDeLaPrueba(), QList<qint64>{});
    QCOMPARE(copiasQueQuedan(), QStringList{});
}

void tst_escritorio::muestraElManualEnUnaVentana()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("Sin pantalla X (la prueba se pasa con xvfb-run).");
    if (!hayWriterConVentanas())
        QSKIP("No está instalado un LibreOffice Writer con interfaz.");
    if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        QSKIP("Faltan xwininfo y xprop (paquete x11-utils).");

    // El programa sigue abierto mientras LibreOffice arranca y muestra el
    // manual; después el usuario sale del programa y la ventana se queda.
    QProcess primero;
    arrancaAyudante(primero);

    // Una ventana de Writer de un LibreOffice arrancado por la prueba.
    auto ventanaPropia = [this] {
        const QSet<qint64> conVentana = procesosConVentanaDeWriter();
        for (const qint64 pid : procesosDeLaPrueba())
            if (conVentana.contains(pid))
                return true;
        return false;
    };
    // En un equipo muy cargado, Writer tarda minutos en abrir su ventana.
    QVERIFY2(espera::hasta(ventanaPropia, 300000), "no se ve la ventana de Writer");
    // Los tubos del LibreOffice del usuario: al cerrarlo él, no queda ninguno.
    apuntaTubos();
    const QStringList tubos = m_tubos;
    QVERIFY(!tubos.isEmpty());

    // Lo que tiene abierto ese LibreOffice: un documento nuevo, sin título
    // (sin dirección), que empieza por el primer título del manual.
    const QStringList uno{QStringLiteral("URL="), QStringLiteral("PRIMERO=") + primerTitulo};
    QCOMPARE(documentosAbiertos(), uno);
    acabaEnElActo(primero);
    QVERIFY(ventanaPropia());

    // Otra vez, con ese LibreOffice ya abierto y acabando el programa nada
    // más pedir el manual: se abre en él, en un documento nuevo más.
    const Salida otra = ejecuta(QStringLiteral(AYUDANTE_MANUAL),
                                {carpetaPrograma + QStringLiteral("/Manual de Usuario.doc")}, entorno(), 240);
    QCOMPARE(otra.codigo, 0);
    QCOMPARE(copiasQueQuedan(), QStringList{});
    // El LibreOffice abierto carga el segundo documento a su ritmo y, ocupado
    // en ello, puede no atender la macro que los cuenta: se pregunta otra vez.
    const QStringList dos = uno + uno;
    QStringList abiertos = documentosAbiertos();
    for (int intento = 1; intento < 3 && abiertos != dos; ++intento) {
        QTest::qWait(2000);
        abiertos = documentosAbiertos();
    }
    QCOMPARE(abiertos, dos);

    // Ningún LibreOffice de la prueba sigue sin ventana.
    const QSet<qint64> conVentana = procesosConVentanaDeWriter();
    for (const qint64 pid : procesosDeLaPrueba()) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').first().endsWith("/soffice.bin"))
            QVERIFY2(conVentana.contains(pid), qPrintable(QStringLiteral("soffice.bin %1 sin ventana").arg(pid)));
    }

    // Y si el usuario ya ha cerrado LibreOffice cuando sale del programa.
    QProcess tercero;
    arrancaAyudante(tercero);
    abiertos = documentosAbiertos();
    for (int intento = 1; intento < 3 && abiertos != dos + uno; ++intento) {
        QTest::qWait(2000);
        abiertos = documentosAbiertos();
    }
    QCOMPARE(abiertos, dos + uno);
    cierraLibreOffice();
    QCOMPARE(libreOfficeDeLaPrueba(), QList<qint64>{});
    // LibreOffice borra su tubo al acabar bien, justo después del cerrojo de
    // su perfil; si queda el cerrojo, no ha acabado bien (se ha caído o lo han
    // matado), y no es cosa del programa.
    const bool sinAcabar = QFileInfo::exists(m_casa + QStringLiteral("/.config/libreoffice/4/.lock"));
    for (const QString& tubo : std::as_const(tubos))
        QVERIFY2(!QFileInfo::exists(tubo),
                 qPrintable(tubo + (sinAcabar ? QStringLiteral(" (LibreOffice no ha acabado bien)") : QString())));
    acabaEnElActo(tercero);
}

QTEST_GUILESS_MAIN(tst_escritorio)
#include "tst_escritorio.moc"
