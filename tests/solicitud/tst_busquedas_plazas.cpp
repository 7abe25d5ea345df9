#include "ControlesPrueba.h"
#include "GuionMensajes.h"

#include "plataforma/nucleo/ErrorPrograma.h"

#include <QLabel>

using namespace ModCargaFicheros;
using plataforma::DataCombo;
using plataforma::Recordset;

namespace {

// Lo que se ve de un combo: su lista tal como la deja el filtro.
int listadas(const DataCombo& combo)
{
    return combo.Lista()->model()->rowCount();
}

QString campo(const Recordset& rs, const char* nombre)
{
    return rs.Valor(QLatin1String(nombre)).toString();
}

// Vacantes del Cuerpo elegido que cumplen la condición, contadas a mano.
int vacantes(const std::function<bool(const Recordset&)>& cumple)
{
    return Prueba::Cuenta(rsVacantesCuerpo, cumple);
}

} // namespace

class TestBusquedasPlazas : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ProgramaPrueba::cierraFormularios(); }

    // Valores puestos por el programa en los combos y cajas de cada lado; el
    // filtro que sale se aplica además a las plazas, que nunca lo rechazan.
    void construyeFiltroPlazas_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("valores"); // provincia, localidad, institución, código, área, zona
        QTest::addColumn<QString>("filtro");

        QTest::newRow("R nada") << "R" << QStringList{"", "", "", "", "", ""} << "0";
        QTest::newRow("R provincia y área")
            << "R" << QStringList{"05", "", "", "", "12", ""} << " CodProvincia='05'  AND CodArea='12'";
        QTest::newRow("R todo")
            << "R" << QStringList{"71", "7100700", "01", "10001", "01", "02"}
            << " CodProvincia='71'  AND CodLocalidad='7100700'  AND CodConsejeria='01'  AND "
               "CodConvocatoria='10001'  AND CodArea='01' AND CodZona='02' ";
        QTest::newRow("r minúscula") << "r" << QStringList{"", "", "", "", "", "34"} << " CodZona='34' ";
        QTest::newRow("R valores que la lista no tiene")
            << "R" << QStringList{"99", "", "88", "", "", ""} << " CodProvincia='99'  AND CodConsejeria='88' ";
        QTest::newRow("R comilla en el código")
            << "R" << QStringList{"", "", "", "1'0", "", ""} << " CodConvocatoria='1''0' ";
        QTest::newRow("R comilla tecleada en un combo")
            << "R" << QStringList{"", "", "", "", "", "x' OR CodZona<>'"} << " CodZona='x'' OR CodZona<>''' ";
        QTest::newRow("R comodines")
            << "R" << QStringList{"", "", "", "%*[#", "", ""} << " CodConvocatoria='%*[#' ";
        QTest::newRow("otra clase") << "X" << QStringList{"05", "", "", "1", "12", ""} << "0";

        QTest::newRow("V nada") << "V" << QStringList{"", "", "", "", "", ""} << "0";
        QTest::newRow("v provincia sola") << "v" << QStringList{"05", "", "", "", "", ""} << " (  CodProvincia='05'  ) ";
        QTest::newRow("V provincia y área") << "V" << QStringList{"71", "", "", "", "01", ""} << " CodArea='01'";
        QTest::newRow("V área y zona")
            << "V" << QStringList{"", "", "", "", "12", "02"} << " CodArea='12' AND CodZona='02' ";
        QTest::newRow("V listados")
            << "V" << QStringList{"71", "7100700", "01", "12345", "", ""}
            << " CodLocalidad='7100700'  AND CodConsejeria='01'  AND CodConvocatoria='12345' ";
        // Localidad, institución y zona que su lista no tiene no filtran: queda la provincia.
        QTest::newRow("V no listados")
            << "V" << QStringList{"71", "9999999", "99", "", "", "99"} << " (  CodProvincia='71'  ) ";
        QTest::newRow("V comilla en el código")
            << "V" << QStringList{"", "", "", "1'2", "", ""} << " CodConvocatoria='1''2' ";
        QTest::newRow("V área tecleada con comilla")
            << "V" << QStringList{"", "", "", "", "a'b", ""} << " CodArea='a''b'";
    }

    void construyeFiltroPlazas()
    {
        QFETCH(QString, tipo);
        QFETCH(QStringList, valores);
        QFETCH(QString, filtro);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::ConCuerpo(programa, QStringLiteral("20101"));
        const bool resultas = tipo.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0;
        const auto& v = f->vacantes;
        const auto& r = f->resultas;
        const QList<DataCombo*> combos =
            resultas ? QList<DataCombo*>{r.cboProvinciaResultas, r.cboLocalidadResultas, r.cboConsejeriaResultas,
                                         nullptr, r.cboAreasResultas, r.cboZonasResultas}
                     : QList<DataCombo*>{v.cboProvinciaVacantes, v.cboLocalidadVacantes, v.cboConsejeriaVacantes,
                                         nullptr, v.cboAreasVacantes, v.cboZonasVacantes};
        for (int i = 0; i < combos.size(); ++i) {
            if (combos[i])
                combos[i]->SetValue(valores[i]);
            else
                (resultas ? r.txtCodResulta : v.txtCodVacante)->setText(valores[i]);
        }
        QCOMPARE(f->ConstruyeFiltroPlazas(tipo), filtro);

        Recordset& plazas = Rs(resultas ? rsResultasCuerpo : rsVacantesCuerpo);
        try {
            plazas.SetFilter(filtro);
        } catch (const plataforma::ErrorPrograma& e) {
            QFAIL(qPrintable(e.descripcion()));
        }
        // Lo que lleva una comilla se busca entero, como un código que no hay.
        if (filtro.contains(QLatin1String("''")))
            QCOMPARE(plazas.RecordCount(), 0);
    }

    // Cada paso de la búsqueda de Vacantes: combos habilitados, listas y plazas.
    void cascadaDeVacantes()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::ConCuerpo(programa, QStringLiteral("20101"));
        f->tabPrincipal()->setCurrentIndex(2);
        auto& v = f->vacantes;
        const auto habilitados = [&] {
            return QList<bool>{v.cboProvinciaVacantes->isEnabled(), v.cboLocalidadVacantes->isEnabled(),
                               v.cboAreasVacantes->isEnabled(), v.cboZonasVacantes->isEnabled(),
                               v.cboConsejeriaVacantes->isEnabled()};
        };
        const auto cuenta = [&] { return v.lblPlazas->text(); };
        QCOMPARE(habilitados(), (QList<bool>{true, false, false, false, false}));
        const int total = Rs(rsVacantesCuerpo).RecordCount();
        QVERIFY(total > 100);
        QCOMPARE(cuenta(), QStringLiteral("Códigos Localizados: %1").arg(total));

        Usuario::Elige(*v.cboProvinciaVacantes, QStringLiteral("72"));
        QCOMPARE(habilitados(), (QList<bool>{false, false, true, false, true}));
        QCOMPARE(Rs(rsVacantesCuerpo).Filter(), QStringLiteral(" (  CodProvincia='72'  ) "));
        const int enProvincia = vacantes([](const Recordset& p) { return campo(p, "CodProvincia") == "72"; });
        QVERIFY(enProvincia > 0);
        QCOMPARE(cuenta(), QStringLiteral("Códigos Localizados: %1").arg(enProvincia));
        QCOMPARE(listadas(*v.cboLocalidadVacantes), 27);
        QCOMPARE(listadas(*v.cboAreasVacantes), 2);
        QCOMPARE(listadas(*v.cboConsejeriaVacantes), 4);
        // Las zonas no tienen provincia: con la provincia no queda ninguna.
        QCOMPARE(Rs(rsZonas).Filter(), QStringLiteral("CodProvincia='72' "));
        QCOMPARE(listadas(*v.cboZonasVacantes), 0);
        // El combo del área de preferencia comparte la lista.
        QCOMPARE(listadas(*f->datos.cboPrefArea), 2);

        Usuario::Elige(*v.cboAreasVacantes, QStringLiteral("03"));
        QCOMPARE(Rs(rsVacantesCuerpo).Filter(), QStringLiteral(" CodArea='03'"));
        QCOMPARE(cuenta(), QStringLiteral("Códigos Localizados: %1")
                               .arg(vacantes([](const Recordset& p) { return campo(p, "CodArea") == "03"; })));
        QCOMPARE(Rs(rsZonas).Filter(), QStringLiteral("CodProvincia='72'  AND CodArea='03' "));
        QCOMPARE(Rs(rsConsejeriasVacantes).Filter(), QStringLiteral("CodProvincia='72'  and CodArea='03' "));
        QCOMPARE(listadas(*v.cboConsejeriaVacantes), 2);
        QCOMPARE(habilitados(), (QList<bool>{false, false, true, false, true}));

        Usuario::Elige(*v.cboConsejeriaVacantes, QStringLiteral("05"));
        QCOMPARE(Rs(rsVacantesCuerpo).Filter(), QStringLiteral(" CodConsejeria='05'  AND CodArea='03'"));
        QCOMPARE(cuenta(), QStringLiteral("Códigos Localizados: %1").arg(vacantes([](const Recordset& p) {
                                   return campo(p, "CodConsejeria") == "05" && campo(p, "CodArea") == "03";
                               })));
        QCOMPARE(Rs(rsZonas).Filter(),
                 QStringLiteral("CodProvincia='72'  AND CodArea='03'  AND Codinstitucion=05 "));
        // Las localidades de la institución sustituyen a las de la provincia.
        const int deInstitucion = Prueba::Cuenta(
            rsInstituciones, [](const Recordset& i) { return campo(i, "CodInstitucion") == "05"; });
        QCOMPARE(deInstitucion, 12);
        QCOMPARE(listadas(*v.cboLocalidadVacantes), deInstitucion);
        QVERIFY(Rs(rsLocalidadesVacantes).Filter().startsWith(QStringLiteral(" (  CodLocalidad='")));
        QVERIFY(Rs(rsLocalidadesVacantes).Filter().endsWith(QStringLiteral("'  ) ")));
        QVERIFY(!Rs(rsInstituciones).TieneFiltro());

        // Salir del área sin cambiarla vuelve a hacer la cascada y deja lo mismo.
        const QString antes = Rs(rsVacantesCuerpo).Filter();
        v.cboAreasVacantes->setFocus();
        Usuario::Sal(*v.cboAreasVacantes);
        QCOMPARE(Rs(rsVacantesCuerpo).Filter(), antes);
    }

    // Localidad y zona se excluyen; la localidad estrecha las áreas a su provincia.
    void localidadYZonaDeVacantes()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::ConCuerpo(programa, QStringLiteral("20101"));
        f->tabPrincipal()->setCurrentIndex(2);
        auto& v = f->vacantes;
        // Nada las habilita sin la otra: aquí se abren a mano para elegir en ellas.
        v.cboLocalidadVacantes->setEnabled(true);
        Usuario::Elige(*v.cboLocalidadVacantes, QStringLiteral("7101400"));
        QCOMPARE(Rs(rsAreas).Filter(), QStringLiteral(" CodProvincia='71' "));
        QCOMPARE(Rs(rsVacantesCuerpo).Filter(), QStringLiteral(" CodLocalidad='7101400' "));
        QCOMPARE(v.lblPlazas->text(),
                 QStringLiteral("Códigos Localizados: %1").arg(vacantes([](const Recordset& p) {
                     return campo(p, "CodLocalidad") == "7101400";
                 })));

        // Con la zona abierta y puesta, elegir una localidad la cierra y la vacía.
        v.cboLocalidadVacantes->setEnabled(true);
        v.cboLocalidadVacantes->Linea()->setFocus();
        v.cboZonasVacantes->setEnabled(true);
        v.cboZonasVacantes->SetValue(QStringLiteral("02"));
        Usuario::Elige(*v.cboLocalidadVacantes, QStringLiteral("7100700"));
        QVERIFY(!v.cboZonasVacantes->isEnabled());
        QCOMPARE(v.cboZonasVacantes->Value(), QString());
        QCOMPARE(Rs(rsVacantesCuerpo).Filter(), QStringLiteral(" CodLocalidad='7100700' "));

        // Vaciar la localidad (sin institución) vuelve a abrir la zona.
        v.cboLocalidadVacantes->setEnabled(true);
        v.cboLocalidadVacantes->Linea()->setFocus();
        v.cboLocalidadVacantes->Linea()->selectAll();
        QTest::keyClick(v.cboLocalidadVacantes->Linea(), Qt::Key_Backspace);
        QVERIFY(v.cboZonasVacantes->isEnabled());
        QCOMPARE(Rs(rsVacantesCuerpo).Filter(), QStringLiteral("0"));

        // Y una zona de la lista cierra la localidad, sin más que ella.
        v.cboLocalidadVacantes->setEnabled(true);
        v.cboZonasVacantes->Linea()->setFocus();
        Usuario::Elige(*v.cboZonasVacantes, QStringLiteral("05"));
        QCOMPARE(Rs(rsVacantesCuerpo).Filter(), QStringLiteral(" CodZona='05' "));
        QVERIFY(!v.cboLocalidadVacantes->isEnabled());

        // Con las dos puestas manda la localidad: la cascada cierra y vacía la zona.
        v.cboZonasVacantes->setEnabled(true);
        v.cboLocalidadVacantes->setEnabled(true);
        v.cboLocalidadVacantes->SetValue(QStringLiteral("7100700"));
        v.cboZonasVacantes->Linea()->setFocus();
        Usuario::Elige(*v.cboZonasVacantes, QStringLiteral("06"));
        QVERIFY(!v.cboZonasVacantes->isEnabled());
        QCOMPARE(v.cboZonasVacantes->Value(), QString());
        QCOMPARE(Rs(rsVacantesCuerpo).Filter(), QStringLiteral(" CodLocalidad='7100700' "));
    }

    void resultas()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::ConCuerpo(programa, QStringLiteral("20101"));
        f->tabPrincipal()->setCurrentIndex(3);
        auto& r = f->resultas;
        const auto plazas = [] { return Rs(rsResultasCuerpo).Filter(); };

        r.cboLocalidadResultas->SetValue(QStringLiteral("7100700"));
        r.cboConsejeriaResultas->SetValue(QStringLiteral("01"));
        Usuario::Elige(*r.cboProvinciaResultas, QStringLiteral("72"));
        QCOMPARE(r.cboLocalidadResultas->Value(), QString());
        QCOMPARE(r.cboConsejeriaResultas->Value(), QString());
        for (const auto& rs : {rsLocalidadesResultas, rsAreasResultas, rsZonasResultas})
            QCOMPARE(Rs(rs).Filter(), QStringLiteral("CodProvincia='72' "));
        QVERIFY(!Rs(rsConsejeriasResultas).TieneFiltro());
        QCOMPARE(plazas(), QStringLiteral(" CodProvincia='72' "));
        // La copia de Resultas no estrecha la lista de Vacantes.
        QVERIFY(!Rs(rsAreas).TieneFiltro());

        // El área cambia el filtro de provincia de las zonas por el suyo: aparecen
        // sus zonas. Tras elegir, el TAB sale del combo, que vuelve a filtrar.
        Usuario::Elige(*r.cboAreasResultas, QStringLiteral("03"));
        QCOMPARE(Rs(rsZonasResultas).Filter(), QStringLiteral(" CodArea='03' "));
        QCOMPARE(Rs(rsConsejeriasResultas).Filter(), QStringLiteral(" CodArea='03' "));
        QCOMPARE(listadas(*r.cboZonasResultas), 4);
        QCOMPARE(plazas(), QStringLiteral(" CodProvincia='72'  AND CodArea='03'"));

        Usuario::Elige(*r.cboZonasResultas, QStringLiteral("10"));
        QCOMPARE(plazas(), QStringLiteral(" CodProvincia='72'  AND CodArea='03' AND CodZona='10' "));

        // Una localidad de la lista vacía y cierra la zona; una que no está, la abre.
        Usuario::Elige(*r.cboLocalidadResultas, QStringLiteral("7200700"));
        QCOMPARE(r.cboZonasResultas->Value(), QString());
        QVERIFY(!r.cboZonasResultas->isEnabled());
        QCOMPARE(plazas(), QStringLiteral(" CodProvincia='72'  AND CodLocalidad='7200700'  AND CodArea='03'"));
        r.cboLocalidadResultas->SetText(QStringLiteral("Ninguna"));
        r.cboLocalidadResultas->setFocus();
        Usuario::Sal(*r.cboLocalidadResultas);
        QCOMPARE(r.cboLocalidadResultas->Value(), QString());
        QVERIFY(r.cboZonasResultas->isEnabled());

        Usuario::Elige(*r.cboConsejeriaResultas, QStringLiteral("05"));
        QCOMPARE(plazas(), QStringLiteral(" CodProvincia='72'  AND CodConsejeria='05'  AND CodArea='03'"));

        // Una provincia tecleada que no está en la lista se vacía al salir, con
        // el área, la zona, la institución y todos los filtros de Resultas.
        r.cboZonasResultas->SetValue(QStringLiteral("10"));
        r.cboProvinciaResultas->SetText(QString());
        Usuario::Teclea(*r.cboProvinciaResultas, QStringLiteral("Monte"));
        Usuario::Sal(*r.cboProvinciaResultas);
        for (DataCombo* c : {r.cboProvinciaResultas, r.cboAreasResultas, r.cboZonasResultas, r.cboConsejeriaResultas})
            QCOMPARE(c->Value(), QString());
        for (const auto& rs : {rsLocalidadesResultas, rsAreasResultas, rsZonasResultas, rsConsejeriasResultas})
            QVERIFY(!Rs(rs).TieneFiltro());
        QCOMPARE(plazas(), QStringLiteral("0"));
    }

    // En un combo de búsqueda solo el nombre entero de una provincia listada
    // (sin mirar mayúsculas ni blancos de los extremos) la elige; su código o
    // cualquier otro texto se vacía al salir, con los filtros de Resultas.
    void provinciaTecleada_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<bool>("valida");
        QTest::newRow("nombre") << "nombre" << true;
        QTest::newRow("nombre en minúsculas") << "minúsculas" << true;
        QTest::newRow("nombre entre blancos") << "blancos alrededor" << true;
        QTest::newRow("código") << "código" << false;
        QTest::newRow("parte del nombre") << "parte" << false;
        QTest::newRow("blancos") << "blancos" << false;
    }

    void provinciaTecleada()
    {
        QFETCH(QString, clase);
        QFETCH(bool, valida);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::ConCuerpo(programa, QStringLiteral("20101"));
        f->tabPrincipal()->setCurrentIndex(3);
        auto& r = f->resultas;
        Recordset& provincias = Rs(rsProvinciasPlazas);
        provincias.MoveLast();
        const QString codigo = campo(provincias, "CodProvincia");
        const QString nombre = campo(provincias, "Provincia");
        const QMap<QString, QString> tecleos{
            {"nombre", nombre},
            {"minúsculas", nombre.toLower()},
            {"blancos alrededor", QStringLiteral("  ") + nombre + QStringLiteral(" ")},
            {"código", codigo},
            {"parte", nombre.left(nombre.size() - 1)},
            {"blancos", QStringLiteral("  ")},
        };

        QVERIFY(tecleos.contains(clase));
        ComoUsuario::foco(*r.cboProvinciaResultas->Linea());
        for (const QChar c : tecleos.value(clase))
            QTest::sendKeyEvent(QTest::Click, r.cboProvinciaResultas->Linea(), Qt::Key(c.toUpper().unicode()),
                                QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
        Usuario::Espera();
        QCOMPARE(r.cboProvinciaResultas->ValorEnLista(), valida);
        QCOMPARE(r.cboProvinciaResultas->Columna(1), valida ? nombre : QString());
        Usuario::Sal(*r.cboProvinciaResultas);
        QCOMPARE(r.cboProvinciaResultas->Value(), valida ? codigo : QString());
        const QString filtro = QStringLiteral("CodProvincia='%1' ").arg(codigo);
        for (const auto& rs : {rsLocalidadesResultas, rsAreasResultas, rsZonasResultas})
            QCOMPARE(Rs(rs).Filter(), valida ? filtro : QStringLiteral("0"));
        QCOMPARE(Rs(rsResultasCuerpo).Filter(), valida ? QStringLiteral(" ") + filtro : QStringLiteral("0"));
    }

    // Un código tecleado elige su plaza al salir de la caja, si la búsqueda la deja.
    void cajasDeCodigo()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::ConCuerpo(programa, QStringLiteral("20101"));
        f->tabPrincipal()->setCurrentIndex(2);
        auto& v = f->vacantes;
        Recordset& disponibles = Rs(rsVacantesCuerpo);
        const int total = disponibles.RecordCount();
        disponibles.MoveFirst();
        const QString codigo = campo(disponibles, "CodConvocatoria");
        const QString provincia = campo(disponibles, "CodProvincia");

        Usuario::Teclea(*v.txtCodVacante, codigo);
        Usuario::Sal(*v.txtCodVacante);
        QCOMPARE(v.cboPuestoVacante->Value(), codigo);
        QVERIFY(v.cmdAceptarVacante->hasFocus());
        QCOMPARE(v.txtCodVacante->text(), codigo);
        QCOMPARE(disponibles.RecordCount(), 1);

        // Vacía, con plazas disponibles: el combo se vacía y el foco va a Aceptar.
        v.txtCodVacante->clear();
        v.txtCodVacante->setFocus();
        Usuario::Sal(*v.txtCodVacante);
        QCOMPARE(v.cboPuestoVacante->Value(), QString());
        QVERIFY(v.cmdAceptarVacante->hasFocus());
        QCOMPARE(disponibles.RecordCount(), total);

        // Un código que la búsqueda excluye deja la lista vacía y la cuenta como estaba.
        const bool en71 = provincia == QLatin1String("71");
        Usuario::Elige(*v.cboProvinciaVacantes, en71 ? QStringLiteral("72") : QStringLiteral("71"));
        Usuario::Elige(*v.cboAreasVacantes, en71 ? QStringLiteral("03") : QStringLiteral("01"));
        const QString cuenta = v.lblPlazas->text();
        v.cboPuestoVacante->SetValue(QString());
        Usuario::Teclea(*v.txtCodVacante, codigo);
        Usuario::Sal(*v.txtCodVacante);
        QCOMPARE(disponibles.RecordCount(), 0);
        QCOMPARE(v.lblPlazas->text(), cuenta);
        QCOMPARE(v.cboPuestoVacante->Value(), QString());
        QVERIFY(!v.cmdAceptarVacante->hasFocus());

        // Resultas: sin filtro de teclas ni límite.
        f->tabPrincipal()->setCurrentIndex(3);
        auto& r = f->resultas;
        Recordset& resultas = Rs(rsResultasCuerpo);
        resultas.MoveLast();
        const QString otro = campo(resultas, "CodConvocatoria");
        Usuario::Teclea(*r.txtCodResulta, otro);
        Usuario::Sal(*r.txtCodResulta);
        QCOMPARE(r.cboPuestoResultas->Value(), otro);
        QVERIFY(r.cmdAceptarResultas->hasFocus());
    }

    // Comillas, comodines y corchetes en lo que se teclea nunca rompen un filtro:
    // un código que no tiene ninguna plaza deja la lista vacía, sin más.
    void textoTecleadoNoRompeFiltros_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("comilla") << "1'0";
        QTest::newRow("comilla sola") << "'";
        QTest::newRow("inyección") << "' OR CodArea<>'";
        QTest::newRow("comodines") << "%*";
        QTest::newRow("corchete") << "[CodArea]";
        QTest::newRow("almohadilla") << "#01/01/2000#";
    }

    void textoTecleadoNoRompeFiltros()
    {
        QFETCH(QString, texto);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::ConCuerpo(programa, QStringLiteral("20101"));
        TerminadorPrueba terminador;
        GuionMensajes guion; // ni un informe de error

        f->tabPrincipal()->setCurrentIndex(3);
        auto& r = f->resultas;
        Usuario::Teclea(*r.txtCodResulta, texto);
        Usuario::Sal(*r.txtCodResulta);
        QCOMPARE(Rs(rsResultasCuerpo).RecordCount(), 0);
        r.txtCodResulta->clear();
        Usuario::Teclea(*r.cboZonasResultas, texto);
        Usuario::Sal(*r.cboZonasResultas);
        QCOMPARE(Rs(rsResultasCuerpo).RecordCount(), 0);

        f->tabPrincipal()->setCurrentIndex(2);
        auto& v = f->vacantes;
        Usuario::Elige(*v.cboProvinciaVacantes, QStringLiteral("71"));
        Usuario::Teclea(*v.cboAreasVacantes, texto);
        Usuario::Sal(*v.cboAreasVacantes);
        QCOMPARE(Rs(rsVacantesCuerpo).RecordCount(), 0);
        QCOMPARE(v.lblPlazas->text(), QStringLiteral("Códigos Localizados: 0"));
        QVERIFY(!terminador.terminado());
    }

    // Un Cuerpo cuyo Grupo elige el usuario no trae plazas: buscar no tumba el programa.
    void buscarSinListaDePlazas()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::ConCuerpo(programa, QStringLiteral("X2001"));
        Usuario::Elige(*f->datos.cboGrupo, QStringLiteral("A2"));
        QVERIFY(!rsVacantesCuerpo);
        f->tabPrincipal()->setCurrentIndex(2);
        TerminadorPrueba terminador;
        GuionMensajes guion;
        Usuario::Elige(*f->vacantes.cboProvinciaVacantes, QStringLiteral("71"));
        QCOMPARE(f->vacantes.lblPlazas->text(), QStringLiteral("Códigos Localizados: 0"));
        Usuario::Teclea(*f->vacantes.txtCodVacante, QStringLiteral("1"));
        Usuario::Sal(*f->vacantes.txtCodVacante);
        Usuario::Pulsa(*f->vacantes.cmdTodasVacantes);
        Usuario::Pulsa(*f->vacantes.cmdCancelarVacante);
        QVERIFY(!terminador.terminado());
    }

    // Puesto actual: elegir provincia vacía el área o la localidad solo si
    // siguen en la nueva lista; lo que la lista no tiene se queda.
    void puestoActual_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("localidad");
        QTest::addColumn<QString>("areaDespues");
        QTest::addColumn<QString>("localidadDespues");
        QTest::newRow("de la provincia") << "03" << "7200700" << "" << "";
        QTest::newRow("de otra") << "01" << "7100700" << "01" << "7100700";
    }

    void puestoActual()
    {
        QFETCH(QString, area);
        QFETCH(QString, localidad);
        QFETCH(QString, areaDespues);
        QFETCH(QString, localidadDespues);
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::Abre(programa);
        auto& d = f->datos;
        d.cboAreaQel->SetValue(area);
        d.cboLocalidadesQel->SetValue(localidad);
        Usuario::Elige(*d.cboProvinciasQel, QStringLiteral("72"));
        QCOMPARE(Rs(rsAreasQel).Filter(), QStringLiteral("CodProvincia='72' "));
        QCOMPARE(Rs(rsLocalidadesQel).Filter(), QStringLiteral("CodProvincia='72' "));
        QCOMPARE(listadas(*d.cboAreaQel), 2);
        QCOMPARE(listadas(*d.cboLocalidadesQel), 27);
        QCOMPARE(d.cboAreaQel->Value(), areaDespues);
        QCOMPARE(d.cboLocalidadesQel->Value(), localidadDespues);
        // La lista de localidades de la que es copia no cambia.
        QVERIFY(!Rs(rsLocalidades).TieneFiltro());
    }

    void zonaDelPuestoActual()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::Abre(programa);
        auto& d = f->datos;
        d.cboZBSQel->SetValue(QStringLiteral("10"));
        Usuario::Elige(*d.cboAreaQel, QStringLiteral("03"));
        // El blanco dentro de la comilla no impide encontrar las zonas del área.
        QCOMPARE(Rs(rsZonasQel).Filter(), QStringLiteral("CodArea='03 '"));
        QCOMPARE(listadas(*d.cboZBSQel), 4);
        QCOMPARE(d.cboZBSQel->Value(), QString());
    }

    void provinciaDelDomicilio()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::Abre(programa);
        auto& d = f->datos;
        Usuario::Elige(*d.cboProvincia, QStringLiteral("73"));
        QCOMPARE(d.txtCP->text(), QStringLiteral("73"));
        // Teclear en el combo no escribe nada.
        Usuario::Teclea(*d.cboProvincia, QStringLiteral("abc"));
        QCOMPARE(d.cboProvincia->Text(), QStringLiteral("Riberalta"));
        d.txtCP->setText(QStringLiteral("73001"));
        d.cboProvincia->setFocus();
        Usuario::Sal(*d.cboProvincia);
        QCOMPARE(d.txtCP->text(), QStringLiteral("73"));
    }

    void situacionAdministrativa()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::Abre(programa);
        auto& d = f->datos;
        d.optOtras->click();
        Usuario::Elige(*d.cboSituaciones, QStringLiteral("02"));
        QVERIFY(!d.txtSitAdm->isVisible());
        QCOMPARE(d.txtSitAdm->text(), QStringLiteral("Servicios especiales"));

        Usuario::Elige(*d.cboSituaciones, QStringLiteral("08"));
        QVERIFY(d.txtSitAdm->isVisible());
        QCOMPARE(d.txtSitAdm->text(), QString());
        QTRY_VERIFY(d.txtSitAdm->hasFocus());
    }
};

QTEST_MAIN(TestBusquedasPlazas)
#include "tst_busquedas_plazas.moc"
