/*
 * Opens the solicitud form with body 20101 on a 1366×768 screen and opens the drop-down list of
 * every data combo in turn. For each list it checks that the list fits on screen and sits against
 * the combo. It also checks its height in rows, its scroll bars, and that columns are not cut.
 */
#include "ControlesPrueba.h"
#include "PantallaPrueba.h"

#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>

using plataforma::DataCombo;

namespace {

// QTableView declares sizeHintForColumn as protected while QAbstractItemView declares it public.
// The cast reaches the public declaration, and the virtual call still runs the table's override.
int pide(QTableView* vista, int columna)
{
    return static_cast<QAbstractItemView*>(vista)->sizeHintForColumn(columna);
}

} // namespace

// Las listas de todos los combos de datos de la solicitud, abiertas en una
// pantalla de portátil de 1366×768 con el formulario a su tamaño.
class TestListasCombos : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ProgramaPrueba::cierraFormularios(); }

    void cadaListaCabeEnLaPantallaConSusFilas()
    {
        ProgramaPrueba programa;
        frmSolicitudes* f = Prueba::ConCuerpo(programa, QStringLiteral("20101"));
        QVERIFY(f);
        const QRect pantalla = f->screen()->availableGeometry();
        QCOMPARE(pantalla.size(), QSize(1366, 768));
        QVERIFY(pantalla.contains(f->frameGeometry()));

        const QList<DataCombo*> combos = f->findChildren<DataCombo*>();
        QVERIFY(combos.size() >= 20);
        for (DataCombo* combo : combos) {
            const QString nombre = combo->objectName();
            // A la pestaña del combo, y a la vista aunque su estado lo tenga apagado.
            for (int t = 0; t < f->tabPrincipal()->count(); ++t)
                if (f->tabPrincipal()->widget(t)->isAncestorOf(combo))
                    f->tabPrincipal()->setCurrentIndex(t);
            // Forces the combo to be shown and enables it and every parent up to the form, so its
            // list can open whatever state the form left it in.
            combo->setVisible(true);
            for (QWidget* w = combo; w && w != f; w = w->parentWidget())
                w->setEnabled(true);
            Usuario::Espera();
            combo->AbreLista();
            QVERIFY2(combo->ListaAbierta(), qPrintable(nombre));

            QTableView* vista = combo->Lista();
            const QRect lista = vista->window()->geometry();
            const QRect sitio(combo->mapToGlobal(QPoint(0, 0)), combo->size());
            const int filas = vista->model()->rowCount();
            QVERIFY2(pantalla.contains(lista), qPrintable(nombre));
            // QRect::bottom is top + height − 1, so the +1 means the list starts on the row right
            // below the combo or ends right above it.
            QVERIFY2(lista.top() == sitio.bottom() + 1 || lista.bottom() + 1 == sitio.top(), qPrintable(nombre));
            // The list lines up with the combo's left edge or with its right edge.
            QVERIFY2(lista.left() == sitio.left() || lista.right() == sitio.right(), qPrintable(nombre));
            // The viewport is sized for between 1 and 10 rows. With 3 rows of 20 px it is 60 px
            // high; with 25 rows it is 200 px high and the vertical scroll bar shows.
            QCOMPARE(vista->viewport()->height(),
                     std::clamp(filas, 1, 10) * vista->verticalHeader()->defaultSectionSize());
            QCOMPARE(vista->verticalScrollBar()->isVisible(), filas > 10);
            QVERIFY2(!vista->horizontalScrollBar()->isVisible(), qPrintable(nombre));

            // Ninguna columna cortada mientras la lista cabe; si llega al ancho de
            // la pantalla, los códigos siguen enteros.
            int suma = 0;
            for (int c = 0; c < vista->model()->columnCount(); ++c) {
                if (vista->isColumnHidden(c))
                    continue;
                suma += vista->columnWidth(c);
                // Any column must be at least its size hint while the list is narrower than the
                // screen. Once the list reaches screen width, only columns whose hint is under 120
                // px must stay whole.
                const bool enteras = lista.width() < pantalla.width() || pide(vista, c) < 120;
                if (enteras)
                    QVERIFY2(vista->columnWidth(c) >= pide(vista, c),
                             qPrintable(QStringLiteral("%1, columna %2").arg(nombre).arg(c)));
            }
            // The visible columns must fill the viewport exactly, leaving neither a gap nor an
            // overflow.
            QCOMPARE(suma, vista->viewport()->width());
            combo->CierraLista();
        }
    }
};

int main(int argc, char** argv)
{
    // Created ahead of QApplication; the test expects the screen's available geometry to be
    // 1366×768.
    PantallaPrueba pantalla(1366, 768);
    QApplication aplicacion(argc, argv);
    TestListasCombos prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_listas_combos.moc"
