/*
 * Qt Test cases for choosing Cuerpo and Grupo on the solicitud form, and for the check for a
 * solicitud that was already saved. ComoUsuario picks from, types into or focuses the DataCombo
 * controls as a user would. The cases then check the Grupo combo, the ModCargaFicheros recordsets
 * bound to the vacantes and resultas combos, the plazas label and the menu items. ExisteSolicitud
 * is tested against empty files that guardada creates under programa.solicitudes(), with names
 * built from the DNI, Cuerpo and Grupo. When such a file exists, the kExiste question appears:
 * "No" clears the combos and "Sí" ends the program.
 */
#include "ComoUsuario.h"
#include "GuionMensajes.h"
#include "ProgramaPrueba.h"

#include "form/EleccionCuerpo.h"

#include <QAction>
#include <QLabel>

using namespace plataforma;
using namespace ModCargaFicheros;

namespace {

// The exact question text expected from ExisteSolicitud, used by the two cases that answer it.
const QString kExiste = QStringLiteral(
    "Ya existe una solicitud con estos datos, si continúa puede sobreescribir los datos anteriormente "
    "guardados. ¿Qué desea hacer? Sí para cerrar la aplicación. No para teclear otro cuerpo y grupo");

// Opening a file for writing creates an empty file, which is enough to count as a saved solicitud.
// A failing QVERIFY here returns only from this helper, so the calling case carries on.
void guardada(const ProgramaPrueba& programa, const QString& nombre)
{
    QFile f(programa.solicitudes() + nombre);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

class TestCuerpoGrupo : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ProgramaPrueba::cierraFormularios(); }

    // Un Cuerpo normal fija su Grupo y trae sus plazas.
    void cuerpoFijaGrupoYPlazas()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        GuionMensajes guion; // ninguno
        // For Cuerpo 20101, Grupo becomes A2 and is locked. The label shows Enfermero/a, and both
        // puesto combos are bound to the new recordsets.
        QVERIFY(ComoUsuario::elige(*f->datos.cboCuerpo, QStringLiteral("20101")));

        QCOMPARE(f->datos.cboCuerpo->Value(), QStringLiteral("20101"));
        QCOMPARE(f->datos.cboGrupo->Value(), QStringLiteral("A2"));
        QVERIFY(!f->datos.cboGrupo->isEnabled());
        QCOMPARE(f->vacantes.lblCat->text(), QStringLiteral("Enfermero/a"));
        QVERIFY(rsVacantesCuerpo && rsResultasCuerpo);
        QCOMPARE(f->vacantes.cboPuestoVacante->DataSourceList(), rsVacantesCuerpo);
        QCOMPARE(f->resultas.cboPuestoResultas->DataSourceList(), rsResultasCuerpo);
        // Vacantes are sorted by CodConvocatoria, and the label shows their count.
        QCOMPARE(rsVacantesCuerpo->Sort(), QStringLiteral("CodConvocatoria"));
        QCOMPARE(f->vacantes.lblPlazas->text(),
                 QStringLiteral("Códigos Localizados: %1").arg(rsVacantesCuerpo->RecordCount()));
        QVERIFY(rsVacantesCuerpo->RecordCount() > 0);
        QVERIFY(f->vacantes.cboProvinciaVacantes->isEnabled());
        QVERIFY(f->resultas.cboLocalidadResultas->isEnabled());
        // Y el foco pasa al siguiente control.
        QVERIFY(QApplication::focusWidget() != f->datos.cboCuerpo->Linea());
    }

    // Los Cuerpos cuyo código empieza por "X" dejan elegir el Grupo.
    void cuerpoConXDejaElegirGrupo()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        // For an X Cuerpo, Grupo A2 is proposed and stays editable, but no vacantes recordset is
        // loaded.
        QVERIFY(ComoUsuario::elige(*f->datos.cboCuerpo, QStringLiteral("X2001")));
        // Al salir del combo se propone el Grupo del Cuerpo, pero se puede cambiar.
        QCOMPARE(f->datos.cboGrupo->Value(), QStringLiteral("A2"));
        QVERIFY(f->datos.cboGrupo->isEnabled());
        QVERIFY(!rsVacantesCuerpo);
        QVERIFY(ComoUsuario::elige(*f->datos.cboGrupo, QStringLiteral("C1")));
        QCOMPARE(f->datos.cboGrupo->Value(), QStringLiteral("C1"));
    }

    void losCuerposDeGrupoXNoSeOfrecen()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        // These two codes are not in the list, so elige fails.
        QVERIFY(!ComoUsuario::elige(*f->datos.cboCuerpo, QStringLiteral("X0101")));
        QVERIFY(!ComoUsuario::elige(*f->datos.cboCuerpo, QStringLiteral("90001")));
    }

    void teclearNoCambiaNada()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        // Typed text is not taken: both Text and Value stay empty, so only picking an item sets a
        // value.
        ComoUsuario::escribe(*f->datos.cboCuerpo, QStringLiteral("Enfermero"));
        QVERIFY(f->datos.cboCuerpo->Text().isEmpty());
        QVERIFY(f->datos.cboCuerpo->Value().isEmpty());
        // Grupo is enabled by hand, because it stays disabled until a Cuerpo allows it.
        f->datos.cboGrupo->setEnabled(true);
        ComoUsuario::escribe(*f->datos.cboGrupo, QStringLiteral("A1"));
        QVERIFY(f->datos.cboGrupo->Value().isEmpty());
    }

    void existeSolicitudSinDatosNoMiraLaCarpeta_data()
    {
        QTest::addColumn<QString>("dni");
        QTest::addColumn<QString>("cuerpo");
        QTest::addColumn<QString>("grupo");
        QTest::newRow("sin DNI") << "" << "20101" << "A2";
        QTest::newRow("sin Cuerpo") << "12345678Z" << "" << "A2";
        QTest::newRow("sin Grupo") << "12345678Z" << "20101" << "";
    }

    void existeSolicitudSinDatosNoMiraLaCarpeta()
    {
        QFETCH(QString, dni);
        QFETCH(QString, cuerpo);
        QFETCH(QString, grupo);
        ProgramaPrueba programa;
        // A saved file exists, yet with one of the three fields empty ExisteSolicitud returns
        // false and shows nothing.
        guardada(programa, QStringLiteral("00000000Z_2010100.doc"));
        frmSolicitudes* f = programa.abre();
        f->datos.txtDNI->setText(dni);
        f->datos.cboCuerpo->SetValue(cuerpo);
        f->datos.cboGrupo->SetValue(grupo);
        GuionMensajes guion; // ninguno
        QVERIFY(!f->ExisteSolicitud());
    }

    // El nombre se corta antes de rellenarse: siempre 9 + 6 + 2 + ".doc".
    void existeSolicitudBuscaElNombre_data()
    {
        // Traced from the rows: the DNI is cut to 9 and left-filled with '0' ("5678Z" to
        // "00005678Z"). Next come '_' and the Cuerpo, cut to 5 and left-filled with '_' ("123" to
        // "__123", "1234567" to "12345"). The Grupo is cut to 2 and left-filled with '0' ("1" to
        // "01", "ABC" to "AB").
        QTest::addColumn<QString>("dni");
        QTest::addColumn<QString>("cuerpo");
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("fichero");
        QTest::newRow("normal") << "12345678Z" << "20101" << "A2" << "12345678Z_20101A2.doc";
        QTest::newRow("cortos") << "5678Z" << "123" << "1" << "00005678Z___12301.doc";
        QTest::newRow("largos") << "123456789012" << "1234567" << "ABC" << "123456789_12345AB.doc";
    }

    void existeSolicitudBuscaElNombre()
    {
        QFETCH(QString, dni);
        QFETCH(QString, cuerpo);
        QFETCH(QString, grupo);
        QFETCH(QString, fichero);
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        f->datos.txtDNI->setText(dni);
        f->datos.cboCuerpo->SetValue(cuerpo);
        f->datos.cboGrupo->SetValue(grupo);
        {
            GuionMensajes ninguno;
            QVERIFY(!f->ExisteSolicitud());
        }
        // Una carpeta con ese nombre no es una solicitud.
        QVERIFY(QDir().mkpath(programa.solicitudes() + fichero));
        QVERIFY(!f->ExisteSolicitud());
        QVERIFY(QDir().rmdir(programa.solicitudes() + fichero));

        // A real file makes it ask. Answering "No" returns true and empties both combos.
        guardada(programa, fichero);
        GuionMensajes guion;
        guion.espera(kExiste, Respuesta::No, Icono::Critico, QStringLiteral("Solicitud Existente"));
        QVERIFY(f->ExisteSolicitud());
        QVERIFY(f->datos.cboCuerpo->Value().isEmpty());
        QVERIFY(f->datos.cboGrupo->Value().isEmpty());
    }

    // Elegir un Cuerpo ya guardado y contestar "No" vacía los combos sin
    // traer plazas; "Sí" cierra el programa sin preguntar si se guarda.
    void cuerpoYaGuardado_data()
    {
        QTest::addColumn<Respuesta>("respuesta");
        QTest::newRow("no") << Respuesta::No;
        QTest::newRow("sí") << Respuesta::Si;
    }

    void cuerpoYaGuardado()
    {
        QFETCH(Respuesta, respuesta);
        ProgramaPrueba programa;
        // This name matches the default program's DNI with Cuerpo 20101 and Grupo A2, so choosing
        // 20101 raises the question.
        guardada(programa, QStringLiteral("12345678Z_20101A2.doc"));
        frmSolicitudes* f = programa.abre();
        // Clearing the recordset first shows that "No" does not load vacantes for the chosen
        // Cuerpo.
        rsVacantesCuerpo.reset();
        TerminadorPrueba terminador;
        GuionMensajes guion;
        guion.espera(kExiste, respuesta, Icono::Critico, QStringLiteral("Solicitud Existente"));
        ComoUsuario::elige(*f->datos.cboCuerpo, QStringLiteral("20101"));
        if (respuesta == Respuesta::No) {
            QVERIFY(!terminador.terminado());
            QVERIFY(f->datos.cboCuerpo->Value().isEmpty());
            QVERIFY(f->datos.cboGrupo->Value().isEmpty());
            QVERIFY(!f->datos.cboGrupo->isEnabled());
            QVERIFY(!rsVacantesCuerpo);
        } else {
            // "Sí" ends the program exactly once and releases the recordsets.
            QCOMPARE(terminador.veces(), 1);
            QVERIFY(!ModCargaFicheros::rsCuerpos); // recordsets soltados
        }
    }

    void cuerpoSinListaDePlazas()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        // Removing the list for 20101 makes BuscaCuerpo return -1. Choosing that Cuerpo then shows
        // the load error and binds no vacantes.
        std::erase_if(arrListasCuerpo, [](const ListaPlazasCuerpo& l) { return l.CodCuerpo == "20101"; });
        QCOMPARE(EleccionCuerpo::BuscaCuerpo(QStringLiteral("20101")), qint16(-1));
        GuionMensajes guion;
        guion.espera(QStringLiteral("Error en la carga de datos. Debe cerrar el programa y volver a arrancarlo. "
                                    "Guarde la información si desea conservar los cambios."),
                     Respuesta::Aceptar, Icono::Exclamacion, QStringLiteral("Cuerpo no válido"));
        ComoUsuario::elige(*f->datos.cboCuerpo, QStringLiteral("20101"));
        QVERIFY(!f->vacantes.cboPuestoVacante->DataSourceList());
    }

    // El recuento es el de la lista de Vacantes con el filtro que aún lleva.
    void recuentoConElFiltroQueQueda()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        const qint16 i = EleccionCuerpo::BuscaCuerpo(QStringLiteral("20101"));
        QVERIFY(i >= 0);
        RecordsetPtr vacantes = arrListasCuerpo[size_t(i)].rsVacantes;
        const int todas = vacantes->RecordCount();
        // The filter is set on the shared recordset before choosing. The label's count shows that
        // choosing keeps that filter.
        vacantes->SetFilter(QStringLiteral("CodProvincia='01'"));
        const int filtradas = vacantes->RecordCount();
        QVERIFY(filtradas < todas);
        ComoUsuario::elige(*f->datos.cboCuerpo, QStringLiteral("20101"));
        QCOMPARE(f->vacantes.lblPlazas->text(), QStringLiteral("Códigos Localizados: %1").arg(filtradas));
    }

    // Con DNI, Cuerpo y Grupo, salir de los combos habilita imprimir y guardar.
    void salirHabilitaElMenu()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        // Leaving cboCuerpo with nothing chosen keeps the menu disabled. After 20101 is chosen,
        // leaving it enables items 1000 and 2000.
        ComoUsuario::foco(*f->datos.cboCuerpo);
        ComoUsuario::foco(*f->datos.txtNombre);
        QVERIFY(!f->mnuP(1000)->isEnabled());
        ComoUsuario::elige(*f->datos.cboCuerpo, QStringLiteral("20101"));
        ComoUsuario::foco(*f->datos.txtNombre);
        QVERIFY(f->mnuP(1000)->isEnabled());
        QVERIFY(f->mnuP(2000)->isEnabled());
    }
};

// QTEST_MAIN supplies main(), and the .moc include builds the meta-object for this class.
QTEST_MAIN(TestCuerpoGrupo)
#include "tst_cuerpo_grupo.moc"
