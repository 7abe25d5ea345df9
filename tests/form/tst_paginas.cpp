/*
 * Builds the five tab pages of the application form from their Designer classes inside one
 * QTabWidget, then runs ColumnasFormulario over them. It checks the design-time facts the form's
 * rules rely on: Tag properties, control classes, maximum lengths, initial visibility and enabled
 * state, and radio groups. It also checks combo and grid columns, that each page fits its tab
 * without clipping or overlaps, and the tab order of the personal data page. Each test builds its
 * own Solicitud, so changes made by one test never reach another. The layout checks walk the
 * visible widget tree through recogeVisibles and recogeHojas. They treat labels, line edits,
 * buttons, combos and grids as single pieces.
 */
#include "NumeroDeError.h"

#include "form/ColumnasFormulario.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/DataGrid.h"
#include "ui_PaginaCursos.h"
#include "ui_PaginaDatos.h"
#include "ui_PaginaDocumentos.h"
#include "ui_PaginaResultas.h"
#include "ui_PaginaVacantes.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace plataforma;

namespace {

// Las cinco pestañas de la solicitud en un QTabWidget del tamaño de la ventana
// principal a 1280×800 sin su barra de menús.
struct Solicitud {
    // addTab reparents each page to the tab widget, so the tab widget owns the five pages and
    // deletes them with itself. The Ui members only hold pointers.
    QTabWidget tab;
    Ui::PaginaDatos datos;
    Ui::PaginaCursos cursos;
    Ui::PaginaVacantes vacantes;
    Ui::PaginaResultas resultas;
    Ui::PaginaDocumentos documentos;
    // Pages are stored in tab order 0 to 4; the "pagina" columns of the data tables use these
    // indices.
    QWidget* paginas[5];

    Solicitud()
    {
        paginas[0] = new QWidget;
        datos.setupUi(paginas[0]);
        paginas[1] = new QWidget;
        cursos.setupUi(paginas[1]);
        paginas[2] = new QWidget;
        vacantes.setupUi(paginas[2]);
        paginas[3] = new QWidget;
        resultas.setupUi(paginas[3]);
        paginas[4] = new QWidget;
        documentos.setupUi(paginas[4]);
        const char* titulos[] = {"Datos Personales", "Cursos", "Plazas Vacantes", "Plazas Resultas",
                                 "Documentos"};
        for (int i = 0; i < 5; ++i)
            tab.addTab(paginas[i], QString::fromUtf8(titulos[i]));
        // Fills the column definitions of the combos and grids that columnas() checks.
        // faltaUnCombo shows that it raises an error when a combo it expects is absent.
        ColumnasFormulario(tab);
    }

    // findChild searches recursively and returns nullptr when no child has that name; the tests
    // check for that with QVERIFY.
    QWidget* control(const QString& nombre) const { return tab.findChild<QWidget*>(nombre); }
    template <class T>
    T* control(const QString& nombre) const { return tab.findChild<T*>(nombre); }

    void muestra()
    {
        // Layouts settle their final geometry only once the widget is shown. The size and overlap
        // checks depend on that.
        tab.resize(1280, 720);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
    }
};

// Visible por sí mismo, sea cual sea el estado de su contenedor.
bool propioVisible(const QWidget* w) { return w->isVisibleTo(w->parentWidget()); }

// Controles que el usuario ve como una pieza: no se mira dentro de ellos.
bool esHoja(const QWidget* w)
{
    // QAbstractButton covers both push buttons and radio buttons. Frames and group boxes are not
    // leaves, so the walkers look inside them.
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const DataCombo*>(w)
        || qobject_cast<const DataGrid*>(w);
}

// Hidden children are skipped together with their whole subtree. Containers are entered but not
// collected, so only leaves end up in the list.
void recogeHojas(QWidget* w, QList<QWidget*>& hojas)
{
    for (QWidget* hijo : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!hijo->isVisible())
            continue;
        if (esHoja(hijo))
            hojas.append(hijo);
        else
            recogeHojas(hijo, hojas);
    }
}

// Unlike recogeHojas, containers are collected too, but the walk does not descend into a leaf.
// Each widget's own internal children are therefore never checked.
void recogeVisibles(QWidget* w, QList<QWidget*>& visibles)
{
    for (QWidget* hijo : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!hijo->isVisible())
            continue;
        visibles.append(hijo);
        if (!esHoja(hijo))
            recogeVisibles(hijo, visibles);
    }
}

// Lo que hace falta para que una página se lea bien: cabe en su pestaña sin
// recortes, ningún control pisa a otro y todos tienen al menos su tamaño mínimo.
void compruebaDisposicion(QWidget* pagina)
{
    // If the page's minimum size exceeds its real size, the layout is squeezing it and something
    // is clipped.
    QVERIFY2(pagina->minimumSizeHint().height() <= pagina->height(),
             qPrintable(QString("la página necesita %1 px de alto y tiene %2")
                            .arg(pagina->minimumSizeHint().height())
                            .arg(pagina->height())));
    QVERIFY2(pagina->minimumSizeHint().width() <= pagina->width(),
             qPrintable(QString("la página necesita %1 px de ancho y tiene %2")
                            .arg(pagina->minimumSizeHint().width())
                            .arg(pagina->width())));

    QList<QWidget*> visibles;
    recogeVisibles(pagina, visibles);
    for (QWidget* w : visibles) {
        const QSize minimo = w->minimumSizeHint();
        // Widgets with no size hint return an invalid size and have no minimum to check.
        if (!minimo.isValid())
            continue;
        QVERIFY2(w->width() >= minimo.width() && w->height() >= minimo.height(),
                 qPrintable(QString("%1 mide %2×%3, menos que su mínimo %4×%5")
                                .arg(w->objectName())
                                .arg(w->width())
                                .arg(w->height())
                                .arg(minimo.width())
                                .arg(minimo.height())));
    }

    // Cada caja deja ver lo que cabe en ella: los dígitos de su longitud máxima, si
    // es corta, o su texto de ayuda; las demás cajas y los combos, un nombre.
    for (QWidget* w : visibles) {
        // Example: txtCP has maxLength 5, so it needs the width of "00000", or of its placeholder
        // if that is wider, plus 12 px. A box with 100 or 32767 needs 80 px plus 12. Widgets that
        // are neither boxes nor combos need 0, so they always pass.
        int necesita = 0;
        if (auto* caja = qobject_cast<QLineEdit*>(w)) {
            const QFontMetrics fm(caja->font());
            necesita = caja->maxLength() <= 12 ? fm.horizontalAdvance(QString(caja->maxLength(), '0'))
                                               : 80;
            necesita = std::max(necesita, fm.horizontalAdvance(caja->placeholderText())) + 12;
        } else if (qobject_cast<DataCombo*>(w)) {
            necesita = 70;
        }
        QVERIFY2(w->width() >= necesita,
                 qPrintable(QString("%1 mide %2 px de ancho; necesita %3")
                                .arg(w->objectName())
                                .arg(w->width())
                                .arg(necesita)));
    }

    QList<QWidget*> hojas;
    recogeHojas(pagina, hojas);
    // A page that rendered almost empty would pass the overlap check trivially. This guards
    // against that.
    QVERIFY(hojas.size() > 5);
    QList<QRect> rects;
    for (QWidget* w : hojas) {
        // Positions are mapped into page coordinates, so leaves nested in frames can be compared
        // with each other.
        const QRect r(w->mapTo(pagina, QPoint(0, 0)), w->size());
        QVERIFY2(pagina->rect().contains(r),
                 qPrintable(w->objectName() + " se sale de la página"));
        rects.append(r);
    }
    // Every pair of leaves is compared once (j > i), so each overlap is reported with both names.
    for (int i = 0; i < hojas.size(); ++i)
        for (int j = i + 1; j < hojas.size(); ++j)
            QVERIFY2(!rects[i].intersects(rects[j]),
                     qPrintable(hojas[i]->objectName() + " pisa a " + hojas[j]->objectName()));
}

// Para mirarla: en la carpeta de compilación de la prueba, no en la temporal.
void guardaImagen(QWidget* pagina, const QString& nombre)
{
    // CARPETA_IMAGENES comes from the build; mkpath creates it if it is missing and does nothing
    // if it exists.
    QDir().mkpath(QStringLiteral(CARPETA_IMAGENES));
    // grab() renders the page as currently laid out, and the picture is saved under the row's
    // image name.
    pagina->grab().save(QStringLiteral(CARPETA_IMAGENES "/") + nombre + ".png");
}

// Los 53 Tag del diseño: nombre del campo del documento, control y su clase.
struct TagEsperado {
    // Value expected in the control's dynamic "Tag" property.
    const char* tag;
    // objectName of the control in the Designer form.
    const char* control;
    // Exact class name as reported by metaObject()->className().
    const char* clase;
};
const char* const kTexto = "QLineEdit";
const char* const kOpcion = "QRadioButton";
// className() includes the namespace, so the plataforma:: prefix is part of the expected text.
const char* const kCombo = "plataforma::DataCombo";

// tags_data takes each row's name from the control, so every control name here must be unique.
const TagEsperado kTags[] = {
    {"NDNI", "txtDNI", kTexto},
    {"NOMBRE", "txtNombre", kTexto},
    {"PRIMERAPELLIDO", "txtApellido1", kTexto},
    {"SEGUNDOAPELLIDO", "txtApellido2", kTexto},
    {"FECHANACIMIENTO", "txtFecNacimiento", kTexto},
    {"TELEFONO", "txtTelefono", kTexto},
    {"DOMICILIO", "txtDomicilio", kTexto},
    {"LOCALIDAD", "txtLocalidad", kTexto},
    {"CPOSTAL", "txtCP", kTexto},
    {"NDNICONYUGE", "txtDNIConyuge", kTexto},
    {"CONYUPRIMERAPELLIDO", "txtConyuApellido1", kTexto},
    {"CONYUSEGUNDOAPELLIDO", "txtCOnyuApellido2", kTexto},
    {"CONYUNOMBRE", "txtConyuNombre", kTexto},
    {"TIPODISCAPACIDAD", "txtTipoDisc", kTexto},
    {"ADAPTACIONESPRECISAS", "txtAdaptaciones", kTexto},
    {"NUMEROREGISTRO", "txtNRP", kTexto},
    {"FECHAINGRESO", "txtFechaIngreso", kTexto},
    {"FECHASIT", "txtFechaSit", kTexto},
    {"CUALOTRAS", "txtSitAdm", kTexto},
    {"SSCUALOTROS", "txtSS", kTexto},
    {"INSTITUCIONACT", "txtPuesto", kTexto},
    {"ZBSACT", "txtLocalidadPuesto", kTexto},
    {"PROVINCIAACT", "txtProvinciaPuesto", kTexto},
    {"DESTDEMARCACION", "txtDemarDest", kTexto},
    {"DESTLOCALIDAD", "txtLocaDest", kTexto},
    {"FECHAPOSESION", "txtFecPosesion", kTexto},
    {"ACTIVO", "optActivo", kOpcion},
    {"OTRAS", "optOtras", kOpcion},
    {"FORZOSO", "optForzoso", kOpcion},
    {"VOLUNTARIO", "optVoluntario", kOpcion},
    {"DISCAPACIDADSI", "optDiscSi", kOpcion},
    {"DISCAPACIDADNO", "optDiscNo", kOpcion},
    {"SEACOMPAÑAPETICIONSI", "optPetConyugeSi", kOpcion},
    {"SEACOMPAÑAPETICIONNO", "optPetConyugeNo", kOpcion},
    {"REINGRESOSI", "optReingesoSi", kOpcion},
    {"REINGRESONO", "optReingresoNo", kOpcion},
    {"AREAPREFERENCIASI", "optAreaPrefSi", kOpcion},
    {"AREAPREFERENCIANO", "optAreaPrefNo", kOpcion},
    {"NORVA", "optSSNorva", kOpcion},
    {"SSOTROS", "optSSOtros", kOpcion},
    {"DEFINITIVO", "optDefinitivo", kOpcion},
    {"TEMPORAL", "optTemporal", kOpcion},
    {"CUERPOOESCALA", "cboCuerpo", kCombo},
    {"GRUPO", "cboGrupo", kCombo},
    {"PROVINCIA", "cboProvincia", kCombo},
    {"AREAPREFERENCIA", "cboPrefArea", kCombo},
    {"LOCALIDADPREFERENCIA", "cboPrefLocalidad", kCombo},
    {"ZBSPREFERENCIA", "cboPrefProvincia", kCombo},
    {"AREA_PREFERENCIA", "cboAreaPref", kCombo},
    {"PROVINCIAQel", "cboProvinciasQel", kCombo},
    {"AREAQel", "cboAreaQel", kCombo},
    {"LOCALIDADQel", "cboLocalidadesQel", kCombo},
    {"ZBSQel", "cboZBSQel", kCombo},
};

// Grupos de opciones: cada uno en su propio contenedor, con la opción marcada en el diseño.
struct GrupoOpciones {
    // objectName of the frame that must be the direct parent of the options.
    const char* contenedor;
    // Options in the order findChildren returns them inside the frame.
    QStringList opciones;
    // The option checked when the page is first built.
    const char* marcada;
};
// The order of this table is the order of the list that gruposDeOpcionesExclusivos compares.
const GrupoOpciones kGrupos[] = {
    {"fraForzVol", {"optForzoso", "optVoluntario"}, "optVoluntario"},
    {"fraAcopPetConyu", {"optPetConyugeSi", "optPetConyugeNo"}, "optPetConyugeNo"},
    {"Frame2", {"optDiscSi", "optDiscNo"}, "optDiscNo"},
    {"fraSitAdmva", {"optActivo", "optOtras"}, "optActivo"},
    {"fraReingreso", {"optReingesoSi", "optReingresoNo"}, "optReingresoNo"},
    {"Frame7", {"optSSNorva", "optSSOtros"}, "optSSNorva"},
    {"fraDefTemp", {"optDefinitivo", "optTemporal"}, "optDefinitivo"},
    {"fraAreaPref", {"optAreaPrefSi", "optAreaPrefNo"}, "optAreaPrefNo"},
    {"fraOptSiNo", {"OptSi", "OptNo"}, "OptSi"},
};

// Each column becomes "title=field", joined by "; ", with hidden columns in parentheses. A hidden
// CodArea column reads "(CodArea=CodArea)", and an untitled one reads "=Grupo".
QString columnasComoTexto(const QVector<ColumnaDatos>& columnas)
{
    QStringList partes;
    for (const ColumnaDatos& c : columnas)
        partes << (c.oculta ? "(" : "") + c.titulo + "=" + c.campo + (c.oculta ? ")" : "");
    return partes.join("; ");
}

} // namespace

class TstPaginas : public QObject {
    Q_OBJECT

private slots:
    // Each *_data slot feeds the slot of the same name without the suffix, once per row.
    void tags_data();
    void tags();
    void ningunOtroControlLlevaTag();
    void controles_data();
    void controles();
    void gruposDeOpcionesExclusivos();
    void marcasDeLaEtiquetaYLaRejilla();
    void columnas_data();
    void columnas();
    void faltaUnCombo();
    void disposicion_data();
    void disposicion();
    void ordenDeTabulacion();
};

void TstPaginas::tags_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("clase");
    // fromUtf8 keeps the Ñ in the tags that contain it.
    for (const TagEsperado& t : kTags)
        QTest::newRow(t.control) << QString::fromUtf8(t.tag) << t.control << t.clase;
}

void TstPaginas::tags()
{
    QFETCH(QString, tag);
    QFETCH(QString, control);
    QFETCH(QString, clase);
    Solicitud s;
    QWidget* w = s.control(control);
    QVERIFY2(w, qPrintable(control));
    // Compared as text, so a subclass of the expected class fails as well.
    QCOMPARE(QString(w->metaObject()->className()), clase);
    // Tag is a dynamic property set in the design; toString reads it as text.
    QCOMPARE(w->property("Tag").toString(), tag);
    // Los Tag son de la pestaña de datos personales.
    QVERIFY(s.paginas[0]->isAncestorOf(w));
}

// The reverse of tags(): no widget outside kTags may carry a Tag. Both lists are sorted, so only
// their contents count, and a duplicate would show as an extra entry.
void TstPaginas::ningunOtroControlLlevaTag()
{
    Solicitud s;
    QStringList conTag;
    for (QWidget* w : s.tab.findChildren<QWidget*>())
        if (w->property("Tag").isValid())
            conTag << w->objectName();
    QStringList esperados;
    for (const TagEsperado& t : kTags)
        esperados << t.control;
    conTag.sort();
    esperados.sort();
    QCOMPARE(conTag, esperados);
}

// Lo que las reglas del formulario dan por supuesto de cada control al abrirse.
// maxLength -1: no es una caja de texto; 32767 es "sin límite". marcada -1: no es opción.
void TstPaginas::controles_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("clase");
    QTest::addColumn<int>("pagina");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("activo");
    QTest::addColumn<int>("marcada");

    const QString caja = "QLineEdit", opcion = "QRadioButton", combo = "plataforma::DataCombo",
                  marco = "QGroupBox", boton = "QPushButton", etiqueta = "QLabel",
                  rejilla = "plataforma::DataGrid";
    // Most rows are enabled and not options, hence the defaults activo = true and marcada = -1.
    auto fila = [](const char* nombre, const QString& clase, int pagina, int maxLength, bool visible,
                   bool activo = true, int marcada = -1) {
        QTest::newRow(nombre) << QString(nombre) << clase << pagina << maxLength << visible << activo
                              << marcada;
    };
    // Longitudes de las que dependen las reglas de los campos.
    fila("txtDNI", caja, 0, 9, true);
    fila("txtDNIConyuge", caja, 0, 9, true);
    fila("txtCP", caja, 0, 5, true);
    fila("txtTelefono", caja, 0, 9, true);
    fila("txtFecNacimiento", caja, 0, 10, true);
    fila("txtFechaIngreso", caja, 0, 10, true);
    // Unlike the other date boxes, txtFechaSit starts hidden; it belongs to the administrative
    // situation controls.
    fila("txtFechaSit", caja, 0, 10, false);
    fila("txtFecPosesion", caja, 0, 10, true);
    fila("txtNombre", caja, 0, 30, true);
    fila("txtAno", caja, 1, 4, true);
    fila("txtHoras", caja, 1, 5, true);
    fila("txtCurso", caja, 1, 100, true);
    fila("txtCentro", caja, 1, 100, true);
    // 32767 is the default maxLength of QLineEdit: the design sets no limit.
    fila("txtIdCurso", caja, 1, 32767, false);
    fila("txtCodVacante", caja, 2, 5, true);
    fila("txtOrdenVacante", caja, 2, 5, true);
    fila("txtDemPlaza", caja, 2, 50, true); // lo que cabe en Demarcacion
    fila("txtDescVacantes", caja, 2, 32767, false);
    fila("txtIdSolicitudVacantes", caja, 2, 32767, false);
    fila("txtCodResulta", caja, 3, 32767, true);
    fila("txtOrdenResultas", caja, 3, 5, true);
    fila("txtDescResultas", caja, 3, 32767, false);
    fila("txtIdSolicitudResultas", caja, 3, 32767, false);
    fila("txtDoc", caja, 4, 100, true);
    fila("txtNumHoras", caja, 4, 32767, false);
    fila("txtFechaFin", caja, 4, 32767, false);
    fila("txtCentroFormacion", caja, 4, 32767, false);
    fila("txtIdDoc", caja, 4, 32767, false);
    // Estado de diseño de los controles que dependen de las opciones.
    fila("fraForzVol", marco, 0, -1, false);
    fila("fraAcopPetConyu", marco, 0, -1, false);
    fila("fraDNIConyuge", marco, 0, -1, false);
    fila("lblTipoDis", etiqueta, 0, -1, false);
    fila("lblAdap", etiqueta, 0, -1, false);
    fila("txtTipoDisc", caja, 0, 25, false);
    fila("txtAdaptaciones", caja, 0, 30, false);
    // The only row that starts visible but disabled.
    fila("fraReingreso", marco, 0, -1, true, false);
    fila("lblFechaSit", etiqueta, 0, -1, false);
    fila("cboSituaciones", combo, 0, -1, false);
    fila("txtSitAdm", caja, 0, 60, false);
    fila("txtSS", caja, 0, 45, false);
    fila("lblPosesion", etiqueta, 0, -1, true);
    fila("cboAreaPref", combo, 0, -1, false);
    fila("fraPreferencias", marco, 0, -1, false);
    fila("Frame2", marco, 0, -1, true);
    fila("Frame3", marco, 0, -1, true);
    fila("Frame7", marco, 0, -1, true);
    fila("fraDefTemp", marco, 0, -1, true);
    fila("fraSitAdmva", marco, 0, -1, true);
    fila("fraOptSiNo", marco, 0, -1, false);
    // Opciones: la marcada en el diseño.
    fila("optForzoso", opcion, 0, -1, true, true, 0);
    fila("optVoluntario", opcion, 0, -1, true, true, 1);
    fila("optPetConyugeSi", opcion, 0, -1, true, true, 0);
    fila("optPetConyugeNo", opcion, 0, -1, true, true, 1);
    fila("optDiscSi", opcion, 0, -1, true, true, 0);
    fila("optDiscNo", opcion, 0, -1, true, true, 1);
    fila("optActivo", opcion, 0, -1, true, true, 1);
    fila("optOtras", opcion, 0, -1, true, true, 0);
    fila("optReingesoSi", opcion, 0, -1, true, true, 0);
    fila("optReingresoNo", opcion, 0, -1, true, true, 1);
    fila("optSSNorva", opcion, 0, -1, true, true, 1);
    fila("optSSOtros", opcion, 0, -1, true, true, 0);
    fila("optDefinitivo", opcion, 0, -1, true, true, 1);
    fila("optTemporal", opcion, 0, -1, true, true, 0);
    fila("optAreaPrefSi", opcion, 0, -1, true, true, 0);
    fila("optAreaPrefNo", opcion, 0, -1, true, true, 1);
    // OptSi starts checked although it is hidden with its frame.
    fila("OptSi", opcion, 0, -1, false, true, 1);
    fila("OptNo", opcion, 0, -1, false, true, 0);
    // Los del panel de cada lista y las etiquetas que rellena el formulario.
    fila("cmdAceptarVacante", boton, 2, -1, true);
    fila("cmdTodasVacantes", boton, 2, -1, true);
    fila("cmdInsertaTodasResultas", boton, 3, -1, true);
    fila("cmdDelDoc", boton, 4, -1, true);
    fila("cboPuestoVacante", combo, 2, -1, true);
    fila("cboPuestoResultas", combo, 3, -1, true);
    fila("lblCat", etiqueta, 2, -1, true);
    fila("lblPlazas", etiqueta, 2, -1, true);
    fila("lblGrid_0", etiqueta, 0, -1, true);
    fila("lblGrid_1", etiqueta, 1, -1, true);
    fila("lblGrid_2", etiqueta, 2, -1, true);
    fila("lblGrid_3", etiqueta, 3, -1, true);
    fila("lblGrid_4", etiqueta, 4, -1, true);
    fila("grdCursos", rejilla, 1, -1, true);
    fila("grdVacantes", rejilla, 2, -1, true);
    fila("grdResultas", rejilla, 3, -1, true);
    fila("grdDocumentos", rejilla, 4, -1, true);
}

void TstPaginas::controles()
{
    QFETCH(QString, control);
    QFETCH(QString, clase);
    QFETCH(int, pagina);
    QFETCH(int, maxLength);
    QFETCH(bool, visible);
    QFETCH(bool, activo);
    QFETCH(int, marcada);
    Solicitud s;
    QWidget* w = s.control(control);
    QVERIFY2(w, qPrintable(control));
    QCOMPARE(QString(w->metaObject()->className()), clase);
    // The control must sit on the page given in the row, not just anywhere in the tab widget.
    QVERIFY(s.paginas[pagina]->isAncestorOf(w));
    // The -1 of non-box rows is never compared, because this check runs only for line edits.
    if (auto* caja = qobject_cast<QLineEdit*>(w))
        QCOMPARE(caja->maxLength(), maxLength);
    // The pages are never shown here, so visibility is judged relative to the parent widget rather
    // than on screen.
    QCOMPARE(propioVisible(w), visible);
    // Enabled state is likewise judged against the parent only, so a disabled container above it
    // does not count.
    QCOMPARE(w->isEnabledTo(w->parentWidget()), activo);
    if (auto* opcion = qobject_cast<QRadioButton*>(w))
        QCOMPARE(int(opcion->isChecked()), marcada);
    if (auto* etiqueta = qobject_cast<QLabel*>(w))
        QCOMPARE(etiqueta->textFormat(), Qt::PlainText);
}

// Marcar una opción solo desmarca las de su grupo; los demás grupos conservan la suya.
void TstPaginas::gruposDeOpcionesExclusivos()
{
    Solicitud s;
    QHash<QString, QWidget*> contenedores;
    for (const GrupoOpciones& g : kGrupos) {
        // The container must exist before its children can be checked.
        QWidget* marco = s.control(g.contenedor);
        QVERIFY2(marco, g.contenedor);
        for (const QString& nombre : g.opciones)
            QCOMPARE(s.control(nombre)->parentWidget(), marco);
        // Qt busca los compañeros de una opción entre todos los descendientes de su
        // padre: otro grupo dentro del marco se mezclaría con este.
        QStringList dentro;
        // findChildren is recursive, so a second group nested in the frame would appear here and
        // fail the comparison.
        for (QRadioButton* r : marco->findChildren<QRadioButton*>())
            dentro << r->objectName();
        QCOMPARE(dentro, g.opciones);
    }
    // Collects the checked options in kGrupos order, one entry per group when the groups are
    // exclusive.
    auto marcadas = [&] {
        QStringList m;
        for (const GrupoOpciones& g : kGrupos)
            for (const QString& nombre : g.opciones)
                if (s.control<QRadioButton>(nombre)->isChecked())
                    m << nombre;
        return m;
    };
    QStringList esperadas;
    for (const GrupoOpciones& g : kGrupos)
        esperadas << g.marcada;
    QCOMPARE(marcadas(), esperadas);

    // Each option is checked in turn; only its own group's entry may change in the expected list.
    for (int i = 0; i < int(std::size(kGrupos)); ++i) {
        for (const QString& nombre : kGrupos[i].opciones) {
            s.control<QRadioButton>(nombre)->setChecked(true);
            esperadas[i] = nombre;
            QCOMPARE(marcadas(), esperadas);
        }
    }
    // Ninguna otra opción fuera de estos grupos.
    int total = 0;
    for (const GrupoOpciones& g : kGrupos)
        total += g.opciones.size();
    // 9 groups of 2 means exactly 18 radio buttons in the whole tab widget.
    QCOMPARE(s.tab.findChildren<QRadioButton*>().size(), total);
}

void TstPaginas::marcasDeLaEtiquetaYLaRejilla()
{
    // Las cinco etiquetas sobre la rejilla, una por pestaña, en su orden: el
    // formulario las recorre por índice.
    Solicitud s;
    // The form addresses these labels by index, so label i must live on page i.
    for (int i = 0; i < 5; ++i) {
        auto* etiqueta = s.control<QLabel>(QString("lblGrid_%1").arg(i));
        QVERIFY(etiqueta);
        QVERIFY(s.paginas[i]->isAncestorOf(etiqueta));
    }
    // Captions of three grids. grdResultas is not checked here.
    QCOMPARE(s.control<DataGrid>("grdVacantes")->Caption(), QString("Puestos"));
    QCOMPARE(s.control<DataGrid>("grdCursos")->Caption(),
             QString::fromUtf8("Cursos de Formación de Funcionarios"));
    QCOMPARE(s.control<DataGrid>("grdDocumentos")->Caption(), QString("Documentos"));
}

void TstPaginas::columnas_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("columnas");
    // Título=campo; entre paréntesis, las ocultas.
    QTest::newRow("cboCuerpo") << "cboCuerpo"
                               << QString::fromUtf8("Código=CodCuerpo; Categoría=DescCuerpo; Grupo=Grupo");
    // cboGrupo has a single visible column with an empty title.
    QTest::newRow("cboGrupo") << "cboGrupo" << "=Grupo";
    QTest::newRow("cboConsejeriaResultas")
        << "cboConsejeriaResultas"
        << QString::fromUtf8("Código=CodConsejeria; Intitución=Consejeria; (CodArea=CodArea)");
    QTest::newRow("cboLocalidadVacantes")
        << "cboLocalidadVacantes"
        << QString::fromUtf8("Código=CodLocalidad; Localidad=Localidad; (CodProvincia=CodProvincia)");
    QTest::newRow("cboSituaciones")
        << "cboSituaciones" << "Codigo=CodSituacion; Situacion=Situacion; (esOtras=esOtras)";
    QTest::newRow("cboAreasResultas") << "cboAreasResultas" << QString::fromUtf8("Código=CodArea; Área=Area");
    QTest::newRow("cboZonasVacantes")
        << "cboZonasVacantes"
        << QString::fromUtf8("Código=CodZona; Zona Básica=Zona; (CodProvincia=CodProvincia); "
                             "(CodInstitucion=CodInstitucion); (CodArea=CodArea)");
    QTest::newRow("cboPuestoVacante")
        << "cboPuestoVacante"
        << QString::fromUtf8("Codigo=CodConvocatoria; Denominación=NomConvocatoria; "
                             "Institución=Consejeria; Localidad/Z.B.S.=Localidad; "
                             "(CodLocalidad=CodLocalidad); (CodConsejeria=CodConsejeria); "
                             "(CodProvincia=CodProvincia); (CodArea=CodArea); (CodZona=CodZona); "
                             "Área=Area; (Demarcacion=)");
    QTest::newRow("cboPuestoResultas")
        << "cboPuestoResultas"
        << QString::fromUtf8("Código=CodConvocatoria; Convocatoria=NomConvocatoria; "
                             "Institución=Consejeria; Localidad/Z.B.S.=Localidad; "
                             "(CodLocalidad=CodLocalidad); (CodConsejeria=CodConsejeria); "
                             "(CodProvincia=CodProvincia); Area=CodArea; (CodZona=CodZona)");
    QTest::newRow("grdCursos") << "grdCursos"
                               << QString::fromUtf8("Curso=Curso; Horas=NHoras; Año=Ano; Centro=Centro; "
                                                    "(IdCurso=IdCurso)");
    QTest::newRow("grdVacantes")
        << "grdVacantes"
        << QString::fromUtf8("Orden=Orden; Código=CodConvocatoria; Denominación=NomConvocatoria; "
                             "Institución=Consejeria; Localidad/Z.B.S.=Localidad; "
                             "(IdSolicitud=IdSolicitud); (CodConsejeria=CodConsejeria); "
                             "(CodLocalidad=CodLocalidad); (CodProvincia=CodProvincia); "
                             "(CodArea=CodArea); (CodZona=CodZona); Área=Area; (Zona=Zona); "
                             "(Demarcacion=Demarcacion)");
    QTest::newRow("grdResultas")
        << "grdResultas"
        << QString::fromUtf8("Orden=Orden; Código=CodConvocatoria; Denominación=NomConvocatoria; "
                             "Institución=Consejeria; Localidad o Z.B.S. (Provincia)=Localidad; "
                             "(IdSolicitud=IdSolicitud); (CodConsejeria=CodConsejeria); "
                             "(CodLocalidad=CodLocalidad); (CodProvincia=CodProvincia); "
                             "(CodArea=CodArea); (CodZona=CodZona); Área=Area; (Zona=Zona)");
    QTest::newRow("grdDocumentos")
        << "grdDocumentos"
        << "(IdDocumento=IdDocumento); Documento=Documento; (Horas=Horas); (Fecha=Fecha); "
           "(Centro=Centro)";
}

void TstPaginas::columnas()
{
    QFETCH(QString, control);
    QFETCH(QString, columnas);
    Solicitud s;
    QWidget* w = s.control(control);
    QVERIFY(w);
    // Every row names either a DataCombo or a DataGrid; any other widget would give a null grid
    // here.
    if (auto* combo = qobject_cast<DataCombo*>(w))
        QCOMPARE(columnasComoTexto(combo->Columnas()), columnas);
    else
        QCOMPARE(columnasComoTexto(qobject_cast<DataGrid*>(w)->Columnas()), columnas);
}

void TstPaginas::faltaUnCombo()
{
    // Solo la pestaña de cursos: faltan todos los combos.
    QWidget pagina;
    Ui::PaginaCursos cursos;
    cursos.setupUi(&pagina);
    // NumeroDeError runs the call and returns the number of the error it raised.
    QCOMPARE(NumeroDeError([&] { ColumnasFormulario(pagina); }), NumError::ObjetoNoEstablecido);
}

// Each row gives the page index, whether every dependent control is shown, and the image file
// name.
void TstPaginas::disposicion_data()
{
    QTest::addColumn<int>("pagina");
    QTest::addColumn<bool>("todoAlaVista");
    QTest::addColumn<QString>("imagen");
    QTest::newRow("datos") << 0 << false << "0_datos";
    QTest::newRow("datos con todo a la vista") << 0 << true << "0_datos_todo";
    QTest::newRow("cursos") << 1 << false << "1_cursos";
    QTest::newRow("vacantes") << 2 << false << "2_vacantes";
    QTest::newRow("vacantes modificando") << 2 << true << "2_vacantes_modificando";
    QTest::newRow("resultas") << 3 << false << "3_resultas";
    QTest::newRow("resultas modificando") << 3 << true << "3_resultas_modificando";
    QTest::newRow("documentos") << 4 << false << "4_documentos";
}

void TstPaginas::disposicion()
{
    QFETCH(int, pagina);
    QFETCH(bool, todoAlaVista);
    QFETCH(QString, imagen);
    Solicitud s;
    // Showing every dependent control gives the largest amount of content the page can ever hold,
    // which is the hardest fit.
    if (todoAlaVista) {
        // Lo más que puede llegar a verse: cada opción con sus dependientes a la vista.
        const char* dependientes[] = {"fraAcopPetConyu", "fraDNIConyuge", "lblTipoDis", "lblAdap",
                                      "txtTipoDisc", "txtAdaptaciones", "lblFechaSit", "txtFechaSit",
                                      "cboSituaciones", "txtSitAdm", "txtSS", "cboAreaPref",
                                      "txtDescVacantes", "txtDescResultas"};
        for (const char* nombre : dependientes)
            s.control(nombre)->setVisible(true);
    } else {
        // In the normal state only this frame is shown, as the form does when it loads.
        s.control("fraAcopPetConyu")->setVisible(true); // lo muestra la carga del formulario
    }
    // Los títulos de la instalación de ejemplo (conf.xml).
    const char* titulos[] = {"", "Cursos realizados",
                             "Plazas vacantes solicitadas por orden de preferencia",
                             "Plazas de resultas solicitadas por orden de preferencia",
                             "Documentación aportada"};
    s.control<QLabel>(QString("lblGrid_%1").arg(pagina))->setText(QString::fromUtf8(titulos[pagina]));
    if (pagina == 2) {
        // A long category text, to check that the label fits the page width.
        s.control<QLabel>("lblCat")->setText(QString::fromUtf8("Enfermero/a Especialista en Enfermería Familiar y Comunitaria"));
        s.control<QLabel>("lblPlazas")->setText(QString::fromUtf8("Códigos Localizados: 1234"));
    }
    // The page is made current before showing, so it is the one that gets laid out at full size.
    s.tab.setCurrentIndex(pagina);
    s.muestra();
    // The image is saved before the checks, so it also exists when a check fails.
    guardaImagen(s.paginas[pagina], imagen);
    compruebaDisposicion(s.paginas[pagina]);
}

// El tabulador recorre los datos personales en el orden en que se rellena el
// impreso, con todo a la vista. Un grupo de opciones es una parada (las flechas
// se mueven dentro de él), y se anota por su marco.
void TstPaginas::ordenDeTabulacion()
{
    // Dependent controls are shown first, because hidden widgets are skipped by the tab chain.
    Solicitud s;
    for (const char* nombre : {"fraAcopPetConyu", "fraDNIConyuge", "lblTipoDis", "lblAdap", "txtTipoDisc",
                               "txtAdaptaciones", "lblFechaSit", "txtFechaSit", "cboSituaciones",
                               "txtSitAdm", "txtSS", "cboAreaPref"})
        s.control(nombre)->setVisible(true);
    // fraReingreso starts disabled; it is enabled here so it takes part as a stop.
    s.control("fraReingreso")->setEnabled(true);
    s.muestra();
    // Keyboard focus only moves inside the active window.
    QApplication::setActiveWindow(&s.tab);
    s.control("txtDNI")->setFocus();

    QStringList recorrido;
    // The cap of 100 stops the walk if Tab keeps cycling inside the page. In that case the
    // comparison below fails.
    while (recorrido.size() < 100) {
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        // The walk ends when focus leaves the personal data page, for example to the tab bar.
        if (!s.paginas[0]->isAncestorOf(foco))
            break;
        QWidget* parada = foco;
        // Focus can land on a child of a DataCombo; the stop is recorded as the combo itself.
        if (qobject_cast<DataCombo*>(foco->parentWidget()))
            parada = foco->parentWidget();
        else if (qobject_cast<QRadioButton*>(foco))
            parada = foco->parentWidget();
        recorrido << parada->objectName();
        // The key goes to the focused widget, as a real Tab press would.
        QTest::keyClick(foco, Qt::Key_Tab);
    }
    // The order follows the printed form: identity, address, body and group, disability,
    // situation, posts, preferences and spouse.
    const QStringList esperado{
        "txtDNI", "txtFecNacimiento", "txtApellido1", "txtApellido2", "txtNombre", "txtTelefono",
        "txtDomicilio", "txtLocalidad", "cboProvincia", "txtCP",
        "cboCuerpo", "cboGrupo", "txtNRP", "txtFechaIngreso",
        "Frame2", "txtTipoDisc", "txtAdaptaciones",
        "fraSitAdmva", "cboSituaciones", "txtSitAdm", "txtFechaSit", "fraReingreso",
        "txtPuesto", "txtLocalidadPuesto", "txtProvinciaPuesto", "txtDemarDest", "txtLocaDest",
        "cboProvinciasQel", "cboAreaQel", "cboLocalidadesQel", "cboZBSQel",
        "Frame7", "txtSS", "fraDefTemp", "txtFecPosesion",
        "fraAreaPref", "cboAreaPref",
        "fraAcopPetConyu", "txtDNIConyuge", "txtConyuApellido1", "txtCOnyuApellido2", "txtConyuNombre"};
    QCOMPARE(recorrido, esperado);
}

// The tests create widgets, so a full QApplication is required.
QTEST_MAIN(TstPaginas)
#include "tst_paginas.moc"
