#include "Espera.h"
#include "ImpresoraPdf.h"
#include "ProcesosPrueba.h"
#include "plataforma/nucleo/CarpetaTemporal.h"
#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/procesador/Aplicacion.h"
#include "plataforma/procesador/ServicioProcesador.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUuid>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using namespace plataforma::procesador;

namespace {

QString ejecuta(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    auto entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(entorno);
    p.start(programa, argumentos);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Por qué no se puede imprimir de verdad aquí; vacío si el destino
// predeterminado es una cola PDF (nunca se imprime en una impresora de verdad).
QString sinColaPdf()
{
    for (const char* programa : {"soffice", "lp", "lpstat", "pdftotext"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty())
            return QStringLiteral("Faltan LibreOffice, CUPS o pdftotext");
    const auto destino = QRegularExpression(QStringLiteral("system default destination: (\\S+)"))
                             .match(ejecuta(QStringLiteral("lpstat"), {QStringLiteral("-d")}));
    if (!destino.hasMatch()
        || !ejecuta(QStringLiteral("lpstat"), {QStringLiteral("-v"), destino.captured(1)})
                .contains(QLatin1String("cups-pdf:")))
        return QStringLiteral("El destino predeterminado no es una cola de cups-pdf (scripts/cups-pruebas.sh)");
    return {};
}

// Imprime la plantilla con una marca en el nombre del archivo y en un campo.
void imprimeConMarca(const QString& marca, bool segundoPlano)
{
    QTemporaryDir dir;
    auto app = Aplicacion::Nueva();
    Documento doc = app->Documents().Add(
        QStringLiteral(ORMEDAL_CARPETA_PROGRAMA "/ficheros/DOT_11111/PlantillaWXP.dot"));
    doc.SaveAs(dir.filePath(QStringLiteral("Impresion%1.doc").arg(marca)));
    doc.FormFields(QStringLiteral("NOMBRE")).setResult(QStringLiteral("Prueba %1").arg(marca));
    app->PrintOut(segundoPlano);
    doc.Close();
    app->Quit();
}

// El texto del PDF que cups-pdf deja para el trabajo con la marca, cuando ha
// acabado de escribirlo; vacío si no llega.
QString textoImpreso(const QString& marca)
{
    const QString pdf = impresora_pdf::esperaPdf(marca);
    if (pdf.isEmpty())
        return {};
    const QString texto = ejecuta(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QFile::remove(pdf);
    return texto;
}

QString nuevaMarca()
{
    return QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// La URL del perfil con el que se arrancó un LibreOffice; vacía si no se sabe.
QString urlDelPerfil(qint64 pid)
{
    const QByteArray prefijo = "-env:UserInstallation=";
    for (const QByteArray& a : procesos_prueba::argumentosDe(pid).split('\0'))
        if (a.startsWith(prefijo))
            return QString::fromLocal8Bit(a.mid(prefijo.size()));
    return {};
}

// Una carpeta temporal propia (con un blanco y una eñe en la ruta) para lo
// que arranque el conversor desde ahora, con su propia carpeta de la
// ejecución; al acabar, el conversor cerrado, esa carpeta borrada y TMPDIR
// como estaba.
class TemporalPropio {
public:
    TemporalPropio()
        : m_antes(qgetenv("TMPDIR"))
        , m_ruta(m_base.filePath(QStringLiteral("temporal con blanco ñ")))
    {
        QDir().mkpath(m_ruta);
        ServicioLibreOffice::cierraProcesador();
        plataforma::CarpetaTemporal::borra();
        qputenv("TMPDIR", QFile::encodeName(m_ruta));
    }
    ~TemporalPropio()
    {
        ServicioLibreOffice::cierraProcesador();
        plataforma::CarpetaTemporal::borra();
        m_antes.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", m_antes);
    }
    QString ruta() const { return m_ruta; }
    // Como aparece en la URL del perfil de LibreOffice.
    QString enUrl() const { return QString::fromLatin1(QUrl::fromLocalFile(m_ruta).toEncoded()); }

private:
    QByteArray m_antes;
    QTemporaryDir m_base;
    QString m_ruta;
};

// Una cola PDF propia, detenida o que no admite trabajos, y PRINTER apuntando
// a ella mientras viva; vacío el nombre si aquí no se puede crear.
class ColaQueNoAdmite {
public:
    ColaQueNoAdmite(bool detenida, const QString& motivo)
        : m_nombre(QStringLiteral("OrmedalRechazo%1").arg(QCoreApplication::applicationPid()))
        , m_antes(qgetenv("PRINTER"))
    {
        int codigo = -1;
        ejecutaConCodigo(QStringLiteral("lpadmin"),
                         {QStringLiteral("-p"), m_nombre, QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                          QStringLiteral("-P"), QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"),
                          QStringLiteral("-E")},
                         codigo);
        if (codigo != 0) {
            m_nombre.clear();
            return;
        }
        ejecutaConCodigo(detenida ? QStringLiteral("cupsdisable") : QStringLiteral("cupsreject"),
                         {QStringLiteral("-r"), motivo, m_nombre}, codigo);
        qputenv("PRINTER", m_nombre.toUtf8());
    }
    ~ColaQueNoAdmite()
    {
        if (m_nombre.isEmpty())
            return;
        m_antes.isNull() ? qunsetenv("PRINTER") : qputenv("PRINTER", m_antes);
        int codigo = 0;
        ejecutaConCodigo(QStringLiteral("lpadmin"), {QStringLiteral("-x"), m_nombre}, codigo);
    }
    QString nombre() const { return m_nombre; }
    // Trabajos que esperan en la cola.
    QString trabajos() const { return ejecuta(QStringLiteral("lpstat"), {QStringLiteral("-o"), m_nombre}).trimmed(); }

private:
    static void ejecutaConCodigo(const QString& programa, const QStringList& argumentos, int& codigo)
    {
        QProcess p;
        p.start(programa, argumentos);
        codigo = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QString m_nombre;
    QByteArray m_antes;
};

} // namespace

class TestImpresion : public QObject {
    Q_OBJECT

    // El perfil de LibreOffice es propio, en la carpeta temporal, y lleva
    // apuntada la versión: no pasa las pruebas gráficas del primer arranque,
    // que dejarían su registro en el perfil.
    static void compruebaPerfilSembrado(qint64 pid)
    {
        const QUrl url(urlDelPerfil(pid));
        QVERIFY2(url.isLocalFile(), qPrintable(url.toString()));
        const QDir perfil(url.toLocalFile());
        QVERIFY(perfil.path().startsWith(QDir::tempPath()));
        QFile registro(perfil.filePath(QStringLiteral("user/registrymodifications.xcu")));
        QVERIFY(registro.open(QIODevice::ReadOnly));
        QVERIFY(registro.readAll().contains("ooSetupLastVersion"));
        QVERIFY(!perfil.exists(QStringLiteral("user/GraphicsRenderTests.log")));
    }

private slots:
    void versionMayorDeLibreOffice()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            QSKIP("Sin LibreOffice");
        instalaServicioProcesador({});
        const QString version = Aplicacion::Nueva()->Version();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)+$")).match(version).hasMatch(),
                 qPrintable(version));
        QVERIFY(version.section(u'.', 0, 0).toInt() > 0);
    }

    void sinImpresoraPredeterminadaFallaEnLaLlamada()
    {
        for (const char* programa : {"soffice", "lpstat"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty())
                QSKIP("Faltan LibreOffice o CUPS");
        // Un servidor de impresión que no existe: no hay destino predeterminado.
        const QByteArray servidor = qgetenv("CUPS_SERVER");
        const QByteArray printer = qgetenv("PRINTER");
        const QByteArray lpdest = qgetenv("LPDEST");
        qputenv("CUPS_SERVER", "/nonexistent/ormedal-cups.sock");
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        const auto repone = qScopeGuard([&] {
            servidor.isNull() ? qunsetenv("CUPS_SERVER") : qputenv("CUPS_SERVER", servidor);
            if (!printer.isNull())
                qputenv("PRINTER", printer);
            if (!lpdest.isNull())
                qputenv("LPDEST", lpdest);
        });
        instalaServicioProcesador({});
        auto app = Aplicacion::Nueva();
        app->Documents().Add(QStringLiteral(ORMEDAL_CARPETA_PROGRAMA "/ficheros/DOT_11111/PlantillaWXP.dot"));
        try {
            app->PrintOut(true);
            QFAIL("sin impresora debe fallar en la llamada");
        } catch (const plataforma::ErrorPrograma& e) {
            QCOMPARE(e.descripcion(), QStringLiteral("No hay ninguna impresora predeterminada."));
        }
    }

    void trabajoRealEnLaColaPdf()
    {
        if (const QString motivo = sinColaPdf(); !motivo.isEmpty())
            QSKIP(qPrintable(motivo));
        instalaServicioProcesador({});
        const QString marca = nuevaMarca();
        imprimeConMarca(marca, true);
        const QString texto = textoImpreso(marca);
        QVERIFY2(!texto.isEmpty(), qPrintable(QStringLiteral("ningún PDF en ") + impresora_pdf::carpetaSalida()));
        QVERIFY(texto.contains(QStringLiteral("Prueba %1").arg(marca)));
        QVERIFY(texto.contains(QStringLiteral("Solicitud de participación")));
    }

    // Las impresiones de una ejecución usan el mismo LibreOffice; si muere
    // entre dos, la siguiente arranca otro y el trabajo llega igual; al
    // cerrarlo no queda ningún proceso, ni los tubos en que escuchaban el
    // matado y el último.
    void mismoLibreOfficeEntreImpresionesYRearranqueSiMuere()
    {
        if (const QString motivo = sinColaPdf(); !motivo.isEmpty())
            QSKIP(qPrintable(motivo));
        instalaServicioProcesador({});
        const QString primera = nuevaMarca();
        imprimeConMarca(primera, true);
        const qint64 pid = ServicioLibreOffice::pidProcesador();
        if (pid == 0)
            QSKIP("Sin el puente UNO de Python (python3-uno): cada impresión arranca LibreOffice");
        QVERIFY(procesos_prueba::vivo(pid));
        compruebaPerfilSembrado(pid);
        QStringList tubos = procesos_prueba::tubosDe(pid);
        QVERIFY(!tubos.isEmpty());
        const QString segunda = nuevaMarca();
        imprimeConMarca(segunda, true);
        QCOMPARE(ServicioLibreOffice::pidProcesador(), pid);

        ::kill(static_cast<pid_t>(pid), SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(!procesos_prueba::vivo(pid), 60000);
        // En primer plano: un fallo llegaría aquí como excepción.
        const QString tercera = nuevaMarca();
        imprimeConMarca(tercera, false);
        const qint64 otro = ServicioLibreOffice::pidProcesador();
        QVERIFY(otro != 0 && otro != pid);
        QVERIFY(procesos_prueba::vivo(otro));
        compruebaPerfilSembrado(otro);
        const QStringList tubosOtro = procesos_prueba::tubosDe(otro);
        QVERIFY(!tubosOtro.isEmpty());
        tubos << tubosOtro;

        for (const QString& marca : {primera, segunda, tercera})
            QVERIFY2(textoImpreso(marca).contains(QStringLiteral("Prueba %1").arg(marca)), qPrintable(marca));

        ServicioLibreOffice::cierraProcesador();
        QCOMPARE(ServicioLibreOffice::pidProcesador(), 0);
        // Matado, tarda en irse lo que tarde el sistema en recogerlo.
        QTRY_VERIFY_WITH_TIMEOUT(!procesos_prueba::vivo(otro), 60000);
        for (const QString& tubo : std::as_const(tubos))
            QVERIFY2(!QFileInfo::exists(tubo), qPrintable(tubo));
    }

    // Con un blanco y una eñe en la carpeta temporal el perfil va en una URL
    // bien formada y se imprime igual; lo que se adelanta al abrir el
    // formulario sirve a la primera impresión, y cerrar a medio arranque no
    // deja ningún proceso.
    void temporalConBlancoYPreparacionEnSegundoPlano()
    {
        if (const QString motivo = sinColaPdf(); !motivo.isEmpty())
            QSKIP(qPrintable(motivo));
        instalaServicioProcesador({});
        {
            TemporalPropio temporal;
            servicioProcesador()->prepara();
            const QString oficina = QStringLiteral("UserInstallation=") + temporal.enUrl();
            // Cerrar mientras arranca, cuando LibreOffice ya escucha en el
            // tubo de una sola instancia y aún no en el del conversor: no
            // espera a que acabe de arrancar, y no deja sus tubos en /tmp.
            QStringList tubos;
            QVERIFY(espera::hasta(
                [&] {
                    for (const qint64 pid : procesos_prueba::procesosCon(oficina.toLatin1()))
                        tubos << procesos_prueba::tubosDe(pid);
                    return !tubos.isEmpty();
                },
                120000));
            ServicioLibreOffice::cierraProcesador();
            QVERIFY(espera::hasta(
                [&] { return procesos_prueba::procesosCon(temporal.enUrl().toLatin1()).isEmpty(); }, 60000));
            for (const QString& tubo : std::as_const(tubos))
                QVERIFY2(!QFileInfo::exists(tubo), qPrintable(tubo));
        }
        TemporalPropio temporal;
        servicioProcesador()->prepara();
        QTRY_VERIFY_WITH_TIMEOUT(ServicioLibreOffice::pidProcesador() != 0, 120000);
        const qint64 pid = ServicioLibreOffice::pidProcesador();
        QVERIFY(urlDelPerfil(pid).contains(temporal.enUrl()));
        QVERIFY(temporal.enUrl().contains(QLatin1String("%20")));
        QVERIFY(temporal.enUrl().contains(QLatin1String("%C3%B1")));
        compruebaPerfilSembrado(pid);
        const QString marca = nuevaMarca();
        imprimeConMarca(marca, true);
        QCOMPARE(ServicioLibreOffice::pidProcesador(), pid);
        QVERIFY(textoImpreso(marca).contains(QStringLiteral("Prueba %1").arg(marca)));
        ServicioLibreOffice::cierraProcesador();
        QVERIFY(espera::hasta(
            [&] { return procesos_prueba::procesosCon(temporal.enUrl().toLatin1()).isEmpty(); }, 60000));
    }

    // Un destino que no admite el trabajo es un error en la llamada, con lo
    // que dice CUPS; en uno detenido no queda ningún trabajo esperando.
    void destinoQueNoAdmite_data()
    {
        QTest::addColumn<bool>("detenida");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("rechaza trabajos") << false << QString();
        QTest::newRow("detenida") << true << QStringLiteral("Sin papel en la bandeja 2");
    }

    void destinoQueNoAdmite()
    {
        QFETCH(bool, detenida);
        QFETCH(QString, motivo);
        if (const QString falta = sinColaPdf(); !falta.isEmpty())
            QSKIP(qPrintable(falta));
        const ColaQueNoAdmite cola(detenida, motivo.isEmpty() ? QStringLiteral("cerrada") : motivo);
        if (cola.nombre().isEmpty())
            QSKIP("Sin permiso para crear una cola de impresión");
        instalaServicioProcesador({});
        auto app = Aplicacion::Nueva();
        app->Documents().Add(QStringLiteral(ORMEDAL_CARPETA_PROGRAMA "/ficheros/DOT_11111/PlantillaWXP.dot"));
        try {
            app->PrintOut(true);
            QFAIL("la impresora no admite el trabajo: debe fallar");
        } catch (const plataforma::ErrorPrograma& e) {
            QCOMPARE(e.numero(), 4198);
            QVERIFY2(e.descripcion().startsWith(QStringLiteral("La impresora no ha aceptado el documento. ")),
                     qPrintable(e.descripcion()));
            QVERIFY2(e.descripcion().contains(cola.nombre()), qPrintable(e.descripcion()));
            if (!motivo.isEmpty())
                QVERIFY2(e.descripcion().contains(motivo), qPrintable(e.descripcion()));
        }
        QCOMPARE(cola.trabajos(), QString());
    }
};

QTEST_GUILESS_MAIN(TestImpresion)
#include "tst_impresion.moc"
