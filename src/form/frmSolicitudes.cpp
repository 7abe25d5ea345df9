/*
 * Builds the main window: five Designer pages in a tab widget, a menu of five numbered actions,
 * Timer1, a hidden barcode control and a flat list of named controls. It then creates the helper
 * objects that carry the form's behaviour, each taking the form by reference. Qt events become
 * Form_Load (first show only), Form_Activate (only after loading), Form_Unload (which can cancel
 * the close) and tabPrincipal_Cambio, each run through EjecutaEvento. Most public routines that
 * other parts call delegate to the helper that owns them.
 */
#include "frmSolicitudes.h"
#include "general/IconoPrograma.h"

#include "BusquedasPlazas.h"
#include "BusquedasResultas.h"
#include "CascadaVacantes.h"
#include "ColumnasFormulario.h"
#include "EleccionCuerpo.h"
#include "GuardadoSolicitud.h"
#include "ListasDatosPersonales.h"
#include "MenuSolicitud.h"
#include "PanelLista.h"
#include "PanelPlazas.h"
#include "ReglasCajas.h"
#include "ReglasOpciones.h"
#include "barcode/Barvekx.h"
#include "barcode/PropertyBag.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/DataGrid.h"
#include "plataforma/formularios/EventosControl.h"
#include "plataforma/nucleo/Errores.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

using plataforma::DataCombo;
using plataforma::DataGrid;
using plataforma::EjecutaEvento;

namespace {

// Propiedades guardadas del control de código de barras del formulario.
barvek::PropertyBag propiedadesBarvekx1()
{
    barvek::PropertyBag bolsa;
    bolsa.writeProperty(QStringLiteral("pdfECLevel"), 0);
    bolsa.writeProperty(QStringLiteral("pdfbarWidth"), 1);
    bolsa.writeProperty(QStringLiteral("pdfRows"), 0);
    bolsa.writeProperty(QStringLiteral("pdfForeColor"), QVariant::fromValue<quint32>(0x80000012u));
    return bolsa;
}

TipoControl tipoDe(const QWidget& w)
{
    // The first matching cast wins; anything that is not a line edit, a radio button or a
    // DataCombo is Otro.
    if (qobject_cast<const QLineEdit*>(&w))
        return TipoControl::CuadroTexto;
    if (qobject_cast<const QRadioButton*>(&w))
        return TipoControl::BotonOpcion;
    if (qobject_cast<const DataCombo*>(&w))
        return TipoControl::ComboDatos;
    return TipoControl::Otro;
}

// Recorre el árbol de controles en el orden en que se crearon. Las piezas
// internas de los combos y las rejillas no son controles del formulario. Las
// de Qt (la pila de páginas de las pestañas) tampoco, pero los controles de
// las páginas cuelgan de ellas.
void recoge(QWidget& padre, ColeccionControles& controles)
{
    for (QObject* hijo : padre.children()) {
        auto* w = qobject_cast<QWidget*>(hijo);
        // Only QWidget children count; layouts and other plain QObjects are skipped.
        if (!w)
            continue;
        // Los contenedores sin nombre propio (los de las pestañas) no son
        // controles, pero sí lo que llevan dentro.
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            controles.push_back({w, tipoDe(*w), w->property("Tag").toString()});
        // Not descending into a DataCombo or DataGrid keeps their inner widgets out. Unnamed or
        // qt_ containers are still searched.
        if (!qobject_cast<DataCombo*>(w) && !qobject_cast<DataGrid*>(w))
            recoge(*w, controles);
    }
}

} // namespace

frmSolicitudes::frmSolicitudes(QWidget* padre)
    : QMainWindow(padre)
    , m_tabPrincipal(new QTabWidget(this))
    , m_barvekx1(new barvek::Barvekx(this))
{
    setObjectName(QStringLiteral("frmSolicitudes"));
    // With WA_DeleteOnClose, an accepted close deletes the form, which runs the destructor below.
    setAttribute(Qt::WA_DeleteOnClose);

    m_tabPrincipal->setObjectName(QStringLiteral("tabPrincipal"));
    // Each page is set up on a fresh widget and given a name so recoge lists it. It is then added
    // as an untitled tab in call order, so tab 0 is datos and tab 4 is documentos.
    const auto pagina = [this](auto& ui, const QString& nombre) {
        auto* w = new QWidget;
        ui.setupUi(w);
        w->setObjectName(nombre);
        m_tabPrincipal->addTab(w, QString());
    };
    pagina(datos, QStringLiteral("PaginaDatos"));
    pagina(cursos, QStringLiteral("PaginaCursos"));
    pagina(vacantes, QStringLiteral("PaginaVacantes"));
    pagina(resultas, QStringLiteral("PaginaResultas"));
    pagina(documentos, QStringLiteral("PaginaDocumentos"));
    setCentralWidget(m_tabPrincipal);
    // Las partes de los datos personales que aparecen según las opciones
    // guardan su sitio ocultas: el formulario no crece al mostrarlas.
    for (QWidget* opcional : std::initializer_list<QWidget*>{
             datos.fraAcopPetConyu, datos.fraDNIConyuge, datos.lblTipoDis, datos.lblAdap,
             datos.txtAdaptaciones, datos.txtTipoDisc, datos.txtSitAdm}) {
        QSizePolicy politica = opcional->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        opcional->setSizePolicy(politica);
    }
    construyeMenu();
    ModGeneral::PreparaVentana(*this, false);

    m_timer1.setObjectName(QStringLiteral("Timer1"));
    // Ten-second interval. The timer is only configured here, not started.
    m_timer1.setInterval(10000);
    connect(&m_timer1, &QTimer::timeout, this, [this] { EjecutaEvento([this] { Timer1_Timer(); }); });

    // El control vive oculto en el formulario, con sus propiedades guardadas.
    m_barvekx1->setObjectName(QStringLiteral("Barvekx1"));
    m_barvekx1->setAmbientUserMode(true);
    m_barvekx1->readProperties(propiedadesBarvekx1());
    m_barvekx1->hide();

    // Que quepa entero en una pantalla de 1280×800 sin tener que estirarlo.
    if (const QScreen* pantalla = screen())
        resize(sizeHint().boundedTo(pantalla->availableSize() - QSize(40, 60)).expandedTo(minimumSizeHint()));

    ColumnasFormulario(*this);
    // Runs after every page exists, so Controles() holds the widgets of all five pages.
    construyeControles();

    // m_busquedas comes first because CascadaVacantes, BusquedasResultas and both PanelPlazas take
    // a reference to it. Those members are declared after it, so they are also destroyed before
    // it.
    m_busquedas = std::make_unique<BusquedasPlazas>(*this);
    m_cascada = std::make_unique<CascadaVacantes>(*this, *m_busquedas);
    m_busquedasResultas = std::make_unique<BusquedasResultas>(*this, *m_busquedas);
    m_listasDatos = std::make_unique<ListasDatosPersonales>(*this);
    m_panelVacantes = std::make_unique<PanelPlazas>(*this, *m_busquedas, PanelPlazas::Vacantes(*this));
    m_panelResultas = std::make_unique<PanelPlazas>(*this, *m_busquedas, PanelPlazas::Resultas(*this));
    m_panelCursos = std::make_unique<PanelLista>(*this, PanelLista::Cursos(*this));
    m_panelDocumentos = std::make_unique<PanelLista>(*this, PanelLista::Documentos(*this));
    m_cuerpo = std::make_unique<EleccionCuerpo>(*this);
    m_opciones = std::make_unique<ReglasOpciones>(*this);
    m_cajas = std::make_unique<ReglasCajas>(*this);
    m_guardado = std::make_unique<GuardadoSolicitud>(*this);
    m_menuSolicitud = std::make_unique<MenuSolicitud>(*this);

    // Connected after the tabs are added, so the currentChanged emitted when the first tab went in
    // never reaches tabPrincipal_Cambio.
    connect(m_tabPrincipal, &QTabWidget::currentChanged, this,
            [this] { EjecutaEvento([this] { tabPrincipal_Cambio(); }); });
}

// The body runs before the helper members and the child controls are destroyed. Handlers
// registered through EventosControl, whose lambdas capture those helpers, are therefore cut first.
frmSolicitudes::~frmSolicitudes()
{
    // Ningún manejador debe alcanzar ya un formulario a medio destruir.
    for (const auto& c : m_controles)
        plataforma::EventosControl::de(*c.control).desconecta();
}

void frmSolicitudes::construyeMenu()
{
    // Index and caption of each top-level menu action. The index also forms the object name, for
    // example mnuP_1000.
    const std::pair<int, QString> elementos[] = {
        {1000, QStringLiteral("Imprimir")},
        {2000, QStringLiteral("Guardar")},
        {3000, QStringLiteral("Salir")},
        {4000, QStringLiteral("Ayuda")},
        {5000, QStringLiteral("Cambiar contraseña")},
    };
    for (const auto& [indice, titulo] : elementos) {
        QAction* accion = menuBar()->addAction(titulo);
        accion->setObjectName(QStringLiteral("mnuP_%1").arg(indice));
        m_menu[indice] = accion;
    }
    // Imprimir and Guardar start disabled. ReglasCajas enables them once a valid DNI, Cuerpo and
    // Grupo are present.
    m_menu[1000]->setEnabled(false);
    m_menu[2000]->setEnabled(false);
}

void frmSolicitudes::construyeControles()
{
    m_controles.clear();
    recoge(*this, m_controles);
}

QAction* frmSolicitudes::mnuP(int indice) const
{
    const auto it = m_menu.find(indice);
    // An unknown index gives nullptr. Callers that pass 1000 or 2000 rely on construyeMenu having
    // created those actions.
    return it == m_menu.end() ? nullptr : it->second;
}

QLabel* frmSolicitudes::lblGrid(int i) const
{
    // Searches all descendants for the name lblGrid_i and returns nullptr when no such label
    // exists.
    return findChild<QLabel*>(QStringLiteral("lblGrid_%1").arg(i));
}

void frmSolicitudes::showEvent(QShowEvent* evento)
{
    // La carga corre una vez, al mostrarse por primera vez, antes de que
    // AbreSolicitud siga.
    if (!m_cargado) {
        // The flag is set before Form_Load runs, so a show during loading cannot load twice, and
        // changeEvent starts calling Form_Activate only from then on.
        m_cargado = true;
        EjecutaEvento([this] { Form_Load(); });
    }
    QMainWindow::showEvent(evento);
}

void frmSolicitudes::changeEvent(QEvent* evento)
{
    // Reacts to activation only, not deactivation, and never before the first load.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow() && m_cargado)
        EjecutaEvento([this] { Form_Activate(); });
    QMainWindow::changeEvent(evento);
}

void frmSolicitudes::closeEvent(QCloseEvent* evento)
{
    // Form_Unload decides through cancelar. Ignoring the event keeps the window open and, despite
    // WA_DeleteOnClose, not deleted.
    bool cancelar = false;
    EjecutaEvento([&] { Form_Unload(cancelar); });
    if (cancelar)
        evento->ignore();
    else
        evento->accept();
}

void frmSolicitudes::SeleccionaPlazasRS()
{
    m_cuerpo->SeleccionaPlazasRS();
}

bool frmSolicitudes::ExisteSolicitud()
{
    return m_cuerpo->ExisteSolicitud();
}

QString frmSolicitudes::ConstruyeFiltroPlazas(const QString& tipo) const
{
    return m_busquedas->ConstruyeFiltroPlazas(tipo);
}

void frmSolicitudes::PonFoco(QWidget& control)
{
    if (!bFocoQuieto)
        control.setFocus();
}

void frmSolicitudes::LimpiaCurso()
{
    m_panelCursos->Limpia();
}

void frmSolicitudes::LimpiaVacante()
{
    m_panelVacantes->Limpia();
}

void frmSolicitudes::LimpiaResultas()
{
    m_panelResultas->Limpia();
}

void frmSolicitudes::LimpiaDocumento()
{
    m_panelDocumentos->Limpia();
}

bool frmSolicitudes::GuardaSolicitud(bool imprimir, bool borrador)
{
    return m_guardado->GuardaSolicitud(imprimir, borrador);
}
