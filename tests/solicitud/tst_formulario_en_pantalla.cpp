#include "ControlesPrueba.h"
#include "PantallaPrueba.h"

#include <QScreen>

// El formulario en una pantalla de portátil de 1366×768 con un panel de
// escritorio de 30 píxeles: cabe en el área libre y no crece cuando aparecen
// las partes de los datos personales que dependen de las opciones.
class TestFormularioEnPantalla : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ProgramaPrueba::cierraFormularios(); }

    void cabeYNoCreceAlMostrarLoOpcional()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::ConCuerpo(programa, QStringLiteral("20101"));
        QVERIFY(f);
        const QRect pantalla = f->screen()->availableGeometry();
        QCOMPARE(pantalla.size(), QSize(1366, 738));
        const QRect antes = f->frameGeometry();
        QVERIFY(pantalla.contains(antes));

        f->datos.optPetConyugeSi->setChecked(true);
        f->datos.optDiscSi->setChecked(true);
        f->datos.txtSitAdm->setVisible(true);
        Usuario::Espera();
        QVERIFY(f->datos.fraDNIConyuge->isVisible());
        QVERIFY(f->datos.txtTipoDisc->isVisible());
        QCOMPARE(f->frameGeometry(), antes);
        QVERIFY(f->sizeHint().height() <= antes.height());
    }
};

int main(int argc, char** argv)
{
    PantallaPrueba pantalla(1366, 738);
    QApplication aplicacion(argc, argv);
    TestFormularioEnPantalla prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_formulario_en_pantalla.moc"
