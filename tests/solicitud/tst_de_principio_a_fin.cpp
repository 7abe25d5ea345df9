// El programa entero, como lo usa una persona: entra con un DNI nuevo, rellena
// la solicitud con los controles, la imprime de verdad (LibreOffice y la cola
// PDF de CUPS) y pone su contraseña al guardarla por primera vez; vuelve a
// arrancar el programa, entra con esa contraseña, carga la solicitud y la
// imprime otra vez; arranca una tercera vez y la borra.
#include "GuionMensajes.h"
#include "ImpresoraPdf.h"
#include "PlazasPrueba.h"

#include "app/Main.h"
#include "documents/ModWord.h"
#include "documents/frmSeleccion.h"
#include "startup/CierraRecordsets.h"
#include "startup/frmProgreso.h"
#include "users/frmCreaPwd.h"
#include "users/frmUsuario.h"

#include <QAction>
#include <QRandomGenerator>
#include <QTabBar>
#include <QTimer>

using namespace plataforma;
using namespace ModCargaFicheros;

namespace {

const QString Imprimiendo = QStringLiteral(
    "IMPORTANTE: Espere unos momentos, se está imprimiendo la solicitud. Cuando estén todas las hojas impresas, "
    "pulse el botón Aceptar.");
const QString AlCerrar = QStringLiteral("La aplicación se cerrará, ¿desea guardar los cambios?");
const QString Cuerpo = QStringLiteral("20101");
const QString Clave = QStringLiteral("vera1985");

// Un DNI válido y distinto en cada ejecución: da nombre al trabajo y al PDF.
QString dniNuevo()
{
    const int numero = int(QRandomGenerator::global()->bounded(10000000, 99999999));
    return QString::number(numero) + QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE").at(numero % 23);
}

// Contesta a la ventana modal de la clase dada en cuanto se abra; contesta
// devuelve false si aún no ha acabado con ella (se le vuelve a llamar).
template <class Ventana>
void alAbrirse(std::function<bool(Ventana&)> contesta)
{
    auto* sondeo = new QTimer(qApp);
    QObject::connect(sondeo, &QTimer::timeout, sondeo, [sondeo, contesta] {
        auto* ventana = qobject_cast<Ventana*>(QApplication::activeModalWidget());
        if (!ventana || !ventana->isVisible())
            return;
        sondeo->stop();
        if (contesta(*ventana))
            sondeo->deleteLater();
        else
            sondeo->start();
    });
    sondeo->start(5);
}

template <class Boton = QPushButton>
Boton* hijo(QWidget& ventana, const char* nombre)
{
    return ventana.findChild<Boton*>(QLatin1String(nombre));
}

// La entrada: el DNI y, si ya está dado de alta, su contraseña.
void entra(const QString& dni, const QString& clave = {})
{
    alAbrirse<frmUsuario>([dni, clave](frmUsuario& v) {
        auto* pwd = hijo<QLineEdit>(v, "txtPwd");
        if (!pwd->isVisible()) {
            ComoUsuario::escribe(*hijo<QLineEdit>(v, "txtDNI"), dni);
            hijo(v, "cmdAceptarDNI")->click();
            return clave.isEmpty();
        }
        ComoUsuario::escribe(*pwd, clave);
        hijo(v, "cmdAceptarPwd")->click();
        return true;
    });
}

// "Continuar" en cuanto la ventana de carga lo permita.
void continuaAlCargar()
{
    alAbrirse<frmProgreso>([](frmProgreso& v) {
        QPushButton* continuar = hijo(v, "cmdContinuar");
        if (!continuar->isEnabled())
            return false;
        continuar->click();
        return true;
    });
}

void creaContrasena(int& veces)
{
    alAbrirse<frmCreaPwd>([&veces](frmCreaPwd& v) {
        ++veces;
        ComoUsuario::escribe(*hijo<QLineEdit>(v, "txtPwd_0"), Clave);
        ComoUsuario::escribe(*hijo<QLineEdit>(v, "txtPwd_1"), Clave);
        hijo(v, "cmdAceptar")->click();
        return true;
    });
}

// Lo que un proceso nuevo tiene al empezar: nada cargado, nadie dentro y
// ninguna solicitud elegida.
void nuevaEjecucion()
{
    CierraRecordsets();
    for (RecordsetPtr* rs :
         {&rsCuerpos, &rsGrupos, &rsProvincia, &rsProvinciasPlazas, &rsLocalidades, &rsLocalidadesQel,
          &rsLocalidadesVacantes, &rsLocalidadesResultas, &rsConsejeriasVacantes, &rsConsejeriasResultas, &rsAreas,
          &rsAreasQel, &rsAreasPref, &rsZonas, &rsZonasQel, &rsSituaciones, &rsInstituciones, &rsPlazasCuerpo,
          &rsCatalogoVacantes, &rsCatalogoResultas, &rsAreasResultas, &rsZonasResultas, &rsVacantesSolicitadas,
          &rsResultasSolicitadas, &rsCursos, &rsDocumentos, &rsVacantesCuerpo, &rsResultasCuerpo,
          &ModGeneral::rsSolicitudes})
        rs->reset();
    arrListasCuerpo.clear();
    strRutaFicheros.clear();
    strRutaSolicitudes.clear();
    ModGeneral::strFicheroSolicitud.clear();
    ModGeneral::frmSolicitudActual = nullptr;
    ModGeneral::strDNIUsuario.clear();
    ModGeneral::bUsuarioRegistrado = false;
    ModGeneral::bAccesoValido = false;
    ModWord::objWord.reset();
    ModWord::strDatosCodBarras.clear();
    ModWord::strVersionWord.clear();
    ModWord::strNumPlazasPorPag.clear();
    ModWord::strCarpetaPlantilla.clear();
    ModWord::bWordIniciado = false;
}

frmSolicitudes* formulario()
{
    auto* f = qobject_cast<frmSolicitudes*>(ModGeneral::frmSolicitudActual.data());
    if (f && f->isVisible()) {
        QApplication::setActiveWindow(f);
        (void)QTest::qWaitForWindowActive(f);
    }
    return f && f->isVisible() ? f : nullptr;
}

frmSeleccion* selector()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<frmSeleccion*>(w); s && s->isVisible())
            return s;
    return nullptr;
}

// Pasa a la pestaña con un clic en su solapa.
void pestana(frmSolicitudes& f, int indice)
{
    QTabBar* solapas = f.tabPrincipal()->tabBar();
    QTest::mouseClick(solapas, Qt::LeftButton, {}, solapas->tabRect(indice).center());
    Usuario::Espera();
    QCOMPARE(f.tabPrincipal()->currentIndex(), indice);
}

// Teclea en la caja, tecla a tecla, también las letras acentuadas (las
// teclas de Latin-1 son su carácter en mayúscula).
void teclea(QLineEdit& caja, const QString& texto)
{
    ComoUsuario::foco(caja);
    for (const QChar c : texto) {
        const Qt::KeyboardModifiers mod = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(c.toUpper().unicode()), QString(c), mod);
        Usuario::Espera();
    }
}

void rellena(frmSolicitudes& f)
{
    auto& d = f.datos;
    Usuario::Elige(*d.cboCuerpo, Cuerpo);
    teclea(*d.txtNombre, QStringLiteral("María José"));
    teclea(*d.txtApellido1, QStringLiteral("Peña"));
    teclea(*d.txtApellido2, QStringLiteral("Núñez"));
    teclea(*d.txtFecNacimiento, QStringLiteral("07031985"));
    Usuario::Sal(*d.txtFecNacimiento);
    QCOMPARE(d.txtNombre->text(), QStringLiteral("María José"));
    QCOMPARE(d.txtFecNacimiento->text(), QStringLiteral("07/03/1985"));

    pestana(f, 1);
    auto& c = f.cursos;
    teclea(*c.txtCurso, QStringLiteral("Soporte vital básico"));
    Usuario::Teclea(*c.txtHoras, QStringLiteral("20"));
    Usuario::Teclea(*c.txtAno, QStringLiteral("2019"));
    Usuario::Teclea(*c.txtCentro, QStringLiteral("Escuela de Salud"));
    Usuario::Pulsa(*c.cmdAceptar);
    QCOMPARE(rsCursos->RecordCount(), 1);

    for (const bool vacantes : {true, false}) {
        Lado lado = Lado::De(f, vacantes);
        pestana(f, lado.pestana);
        const QStringList codigos = lado.Codigos(vacantes ? 3 : 2);
        QCOMPARE(codigos.size(), vacantes ? 3 : 2);
        lado.AceptaVarias(codigos);
        QCOMPARE(lado.PorId("CodConvocatoria"), codigos);
    }
    pestana(f, 0);
}

// Imprime con el menú y devuelve los códigos leídos de las páginas del PDF
// (con el texto de la primera); el procesador se cierra con el tic de Timer1.
void imprime(GuionMensajes& guion, frmSolicitudes& f, const QString& dni, QStringList& codigos,
             QString& primeraPagina)
{
    QVERIFY(f.mnuP(1000)->isEnabled());
    guion.espera(Imprimiendo);
    f.mnuP(1000)->trigger();
    QCOMPARE(guion.pendientes(), 0);
    const QString pdf = impresora_pdf::esperaPdf(dni);
    QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("ningún PDF en ") + impresora_pdf::carpetaSalida()));
    const auto borra = qScopeGuard([&] { QFile::remove(pdf); });
    const QList<impresora_pdf::Pagina> paginas = impresora_pdf::paginas(pdf);
    QVERIFY(!paginas.isEmpty());
    primeraPagina = paginas[0].texto;
    for (const auto& p : paginas)
        if (!p.codigo.isEmpty())
            codigos << p.codigo;
    f.Timer1_Timer();
    QVERIFY(!ModWord::objWord);
}

// Sale del programa con el menú, sin guardar otra vez.
void sal(GuionMensajes& guion, frmSolicitudes& f)
{
    QPointer<frmSolicitudes> cerrado = &f;
    guion.espera(AlCerrar, Respuesta::No);
    f.mnuP(3000)->trigger();
    QCOMPARE(guion.pendientes(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(cerrado.isNull());
    QVERIFY(!rsCuerpos && !rsVacantesSolicitadas);
}

// Cada código con su fecha y hora de impresión sustituidas por una marca.
QStringList sinFecha(QStringList codigos, const QString& fechaHora)
{
    for (QString& c : codigos)
        c.replace(fechaHora, QStringLiteral("<fecha>"));
    return codigos;
}

bool todosLlevan(const QStringList& codigos, const QString& fechaHora)
{
    return std::all_of(codigos.begin(), codigos.end(), [&](const QString& c) { return c.count(fechaHora) == 1; });
}

} // namespace

class TestDePrincipioAFin : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        ProgramaPrueba::cierraFormularios();
        if (frmSeleccion* s = selector())
            delete s;
        nuevaEjecucion();
    }

    void solicitudCompleta()
    {
        if (const QString falta = impresora_pdf::faltaAlgo(); !falta.isEmpty())
            QSKIP(qPrintable(falta));
        const QString dni = dniNuevo();
        const QString fichero = dni + QStringLiteral("_20101A2.doc");
        // Solo la copia de la instalación: el resto lo pone el arranque, con
        // el procesador de textos de verdad.
        ProgramaPrueba programa(dni);
        const QString temp = programa.carpeta() + QStringLiteral("/ficheros/temp/");
        procesador::instalaServicioProcesador({});
        RelojFijo reloj(QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9)));
        const QString primeraFecha = QStringLiteral("15/12/202614:05:09");
        // Ninguna caja fuera de las que se esperan en cada paso.
        GuionMensajes guion;

        // Primera vez: un DNI nuevo va directo a la carga y a una solicitud nueva.
        nuevaEjecucion();
        entra(dni);
        continuaAlCargar();
        Main();
        frmSolicitudes* f = formulario();
        QVERIFY(f);
        QCOMPARE(f->datos.txtDNI->text(), dni);
        QVERIFY(!f->datos.txtDNI->isEnabled());
        rellena(*f);
        if (QTest::currentTestFailed())
            return;

        // Al imprimir se guarda por primera vez: antes, la contraseña.
        int ventanasContrasena = 0;
        creaContrasena(ventanasContrasena);
        QStringList primeros;
        QString primeraPagina;
        imprime(guion, *f, dni, primeros, primeraPagina);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(ventanasContrasena, 1);
        QVERIFY(QFile::exists(temp + fichero));
        QVERIFY(primeraPagina.contains(QStringLiteral("Peña")));
        // Datos, una hoja de Vacantes y una de Resultas.
        QCOMPARE(primeros.size(), 3);
        QVERIFY2(primeros[0].startsWith(dni + QStringLiteral("20101A2") + primeraFecha + QStringLiteral("P001")),
                 qPrintable(primeros[0]));
        QVERIFY(todosLlevan(primeros, primeraFecha));
        sal(guion, *f);
        if (QTest::currentTestFailed())
            return;

        // Segunda vez: entra con la contraseña y el selector ofrece la guardada.
        const QString segundaFecha = QStringLiteral("16/12/202609:30:00");
        reloj.fija(QDateTime(QDate(2026, 12, 16), QTime(9, 30, 0)));
        nuevaEjecucion();
        entra(dni, Clave);
        Main();
        QVERIFY(ModGeneral::bUsuarioRegistrado && ModGeneral::bAccesoValido);
        QPointer<frmSeleccion> s = selector();
        QVERIFY(s);
        QVERIFY(!formulario());
        QCOMPARE(ModGeneral::rsSolicitudes->RecordCount(), 1);
        Usuario::Elige(*hijo<DataCombo>(*s, "cboSolicitudes"), fichero);
        continuaAlCargar();
        Usuario::Pulsa(*hijo(*s, "cmdCargar"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(s.isNull());
        f = formulario();
        QVERIFY(f);
        QCOMPARE(f->datos.txtApellido1->text(), QStringLiteral("Peña"));
        // Como el usuario, que repasa sus plazas antes de imprimir.
        pestana(*f, 2);
        pestana(*f, 0);
        QStringList segundos;
        imprime(guion, *f, dni, segundos, primeraPagina);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(todosLlevan(segundos, segundaFecha));
        QCOMPARE(sinFecha(segundos, segundaFecha), sinFecha(primeros, primeraFecha));
        sal(guion, *f);
        if (QTest::currentTestFailed())
            return;

        // Tercera vez: la borra desde el selector y solo queda empezar otra.
        nuevaEjecucion();
        entra(dni, Clave);
        Main();
        s = selector();
        QVERIFY(s);
        Usuario::Elige(*hijo<DataCombo>(*s, "cboSolicitudes"), fichero);
        guion.espera(QStringLiteral("¿Desea borrar esta solicitud?"), Respuesta::Si, Icono::Pregunta,
                     QStringLiteral("Borrar"));
        Usuario::Pulsa(*hijo(*s, "cmdBorrar"));
        QCOMPARE(guion.pendientes(), 0);
        QVERIFY(!QFile::exists(temp + fichero));
        QVERIFY(!QFile::exists(temp + dni + QStringLiteral("_20101A2.xml")));
        QVERIFY(hijo(*s, "cmdNueva")->isEnabled());
        QVERIFY(!hijo(*s, "cmdCargar")->isEnabled());
        QVERIFY(!hijo(*s, "cmdBorrar")->isEnabled());
        QVERIFY(!hijo<DataCombo>(*s, "cboSolicitudes")->isEnabled());
    }
};

QTEST_MAIN(TestDePrincipioAFin)
#include "tst_de_principio_a_fin.moc"
