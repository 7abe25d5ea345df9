// Los datos del solicitante del código de barras, leídos del formulario.
#include "SolicitudPrueba.h"

#include "form/DatosCodBarras.h"

using namespace solicitud_prueba;

namespace {

QStringList campos(const frmSolicitudes& f)
{
    // Each text goes out unescaped, so a "|" inside a text yields an extra element in the split.
    const QString datos = DatosCodBarras(f).GeneraDatosCodBarras();
    return datos.split(u'|');
}

} // namespace

class TestDatosCodBarras : public QObject {
    Q_OBJECT

private slots:
    // Closes every form so each test opens its own fresh form.
    void cleanup() { ProgramaPrueba::cierraFormularios(); }

    // Tal como se abre el formulario: cada opción en su valor de partida y
    // las fechas vacías en ceros.
    void formularioRecienAbierto()
    {
        // The DNI given to the program is expected in field 4.
        ProgramaPrueba programa(QStringLiteral("12345678Z"));
        frmSolicitudes* f = programa.abre();
        const QString datos = DatosCodBarras(*f).GeneraDatosCodBarras();
        // 39 separators plus a trailing "|" split into 40 parts, the last of them empty.
        QCOMPARE(datos.count(u'|'), 39);
        QVERIFY(datos.endsWith(u'|'));
        const QStringList c = campos(*f);
        QCOMPARE(c.size(), 40);
        // Starts with 40 empty strings; only the indices set below hold values.
        QStringList esperado(40);
        esperado[0] = QStringLiteral("N");
        esperado[4] = QStringLiteral("12345678Z");
        for (int i : {5, 22, 25, 33})
            esperado[i] = QStringLiteral("00000000");
        for (int i : {7, 12, 32, 37})
            esperado[i] = QStringLiteral("N");
        esperado[23] = QStringLiteral("A");
        esperado[26] = QStringLiteral("S");
        esperado[28] = QStringLiteral("D");
        QCOMPARE(c, esperado);
    }

    void fechas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("campo");
        // Day/month/year is written as year, month, day with zero padding. Empty text, non-dates
        // and impossible dates all become eight zeros.
        QTest::newRow("día, mes y año") << "07/03/1985" << "19850307";
        QTest::newRow("un dígito") << "7/3/1985" << "19850307";
        QTest::newRow("vacía") << "" << "00000000";
        QTest::newRow("no es una fecha") << "ayer" << "00000000";
        QTest::newRow("fecha que no existe") << "31/02/1985" << "00000000";
    }

    void fechas()
    {
        QFETCH(QString, texto);
        QFETCH(QString, campo);
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        f->datos.txtFecNacimiento->setText(texto);
        f->datos.txtFecPosesion->setText(texto);
        const QStringList c = campos(*f);
        QCOMPARE(c[5], campo);
        // The birth date goes to field 5 and the possession date to field 33, both converted the
        // same way.
        QCOMPARE(c[33], campo);
    }

    void situacion_data()
    {
        QTest::addColumn<bool>("activo");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("libre");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("activo") << true << "" << "" << "A" << "";
        // Any situation other than active is coded "O"; the text comes from the free box if it has
        // text, otherwise from the combo.
        QTest::newRow("otra: el texto libre") << false << "Otra" << "Comisión de servicios" << "O"
                                              << "Comisión de servicios";
        QTest::newRow("otras: el texto del combo") << false << "Servicios especiales" << "" << "O"
                                                   << "Servicios especiales";
    }

    void situacion()
    {
        QFETCH(bool, activo);
        QFETCH(QString, combo);
        QFETCH(QString, libre);
        QFETCH(QString, codigo);
        QFETCH(QString, texto);
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        (activo ? f->datos.optActivo : f->datos.optOtras)->setChecked(true);
        if (!combo.isEmpty())
            f->datos.cboSituaciones->SetText(combo);
        f->datos.txtSitAdm->setText(libre);
        f->datos.txtFechaSit->setText(activo ? QString() : QStringLiteral("01/06/2020"));
        const QStringList c = campos(*f);
        QCOMPARE(c[23], codigo);
        QCOMPARE(c[24], texto);
        // Field 25 holds the situation date, eight zeros when it is empty.
        QCOMPARE(c[25], activo ? QStringLiteral("00000000") : QStringLiteral("20200601"));
    }

    // OptNo solo la marca la carga de una solicitud sin servicio de salud:
    // entonces no se sabe ni el servicio ni el carácter del destino.
    void conOptNoSinServicioNiCaracter()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        f->datos.optSSOtros->setChecked(true);
        f->datos.optTemporal->setChecked(true);
        QStringList c = campos(*f);
        // With the other health service and temporary options checked, fields 26 and 28 hold "O"
        // and "P".
        QCOMPARE(c[26], QStringLiteral("O"));
        QCOMPARE(c[28], QStringLiteral("P"));
        f->datos.OptNo->setChecked(true);
        c = campos(*f);
        // Checking OptNo empties both fields while the total stays at 40.
        QCOMPARE(c[26], QString());
        QCOMPARE(c[28], QString());
        QCOMPARE(c.size(), 40);
    }

    // Los textos van tal cual: con sus blancos y sus "|", y los combos por su código.
    void textosTalCualYCombosPorCodigo()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = programa.abre();
        // Fills the remaining data fields from the shared test values, including the Cuerpo and
        // Grupo compared below.
        rellenaDatos(*f);
        f->datos.txtNombre->setText(QStringLiteral("  Ana|María "));
        f->datos.txtApellido1->setText(QStringLiteral("O'Neill <&> \"Peña\""));
        f->datos.optPetConyugeSi->setChecked(true);
        f->datos.txtDNIConyuge->setText(QStringLiteral("00000023T"));
        f->datos.optDiscSi->setChecked(true);
        f->datos.optAreaPrefSi->setChecked(true);
        const QString datos = DatosCodBarras(*f).GeneraDatosCodBarras();
        // The "|" inside the name adds a separator, giving 41 parts.
        QCOMPARE(datos.count(u'|'), 40);
        const QStringList c = datos.split(u'|');
        QCOMPARE(c[1], QStringLiteral("O'Neill <&> \"Peña\""));
        // The name splits at its "|": the part before it, with its leading blanks, lands in field
        // 3 and the rest in field 4.
        QCOMPARE(c[3], QStringLiteral("  Ana"));
        QCOMPARE(c[4], QStringLiteral("María "));
        // Desde aquí, un campo más a la derecha por el "|" del nombre.
        QCOMPARE(c[8], QStringLiteral("S"));
        QCOMPARE(c[9], QStringLiteral("00000023T"));
        QCOMPARE(c[13], QStringLiteral("S"));
        QCOMPARE(c[20], Cuerpo);
        QCOMPARE(c[21], Grupo);
        QCOMPARE(c[38], QStringLiteral("S"));
    }
};

QTEST_MAIN(TestDatosCodBarras)
#include "tst_datos_codbarras.moc"
