/*
 * Registers the script commands that drive the request form: opening a request, clicking tabs and
 * menu items, firing the timer, closing the form and dumping its state. Each command checks its
 * arguments through Interprete and finds the form through ModGeneral::frmSolicitudActual. Bad
 * input stops the script with status 2, while an action the user couldn't reach only prints a
 * warning and does nothing. Registra must run before the interpreter starts. It sets how the main
 * window is found, filters out Timer1's real ticks and loads the Cuerpos catalogue.
 */
#include "OrdenesFormulario.h"

#include "Clics.h"
#include "Controles.h"
#include "Interprete.h"
#include "Salida.h"

#include "app/AbreSolicitud.h"
#include "catalogues/CargaCatalogos.h"
#include "catalogues/ModCargaFicheros.h"
#include "form/frmSolicitudes.h"
#include "general/VariablesGenerales.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/DataGrid.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

using namespace plataforma;

namespace OrdenesFormulario {

namespace {

frmSolicitudes* formulario()
{
    // Null when no form is open or the current one is not a frmSolicitudes.
    return qobject_cast<frmSolicitudes*>(ModGeneral::frmSolicitudActual.data());
}

frmSolicitudes& exigeFormulario(const LineaGuion& linea)
{
    frmSolicitudes* f = formulario();
    if (!f)
        Interprete::falla(linea, QStringLiteral("no hay ningún formulario de solicitud abierto"));
    return *f;
}

// Lo que el usuario no alcanza (el formulario bajo una ventana modal) no hace nada.
bool alAlcance(const LineaGuion& linea, const QWidget& control)
{
    if (Controles::AlAlcance(control))
        return true;
    // Returns false so the command skips its action and the script goes on.
    Salida::Avisa(QStringLiteral("aviso: línea %1: el formulario no está al alcance; no pasa nada").arg(linea.numero));
    return false;
}

int exigeNumero(const LineaGuion& linea, const QString& texto)
{
    bool esNumero = false;
    // Text that toInt rejects, such as "2a", stops the script.
    const int numero = texto.toInt(&esNumero);
    if (!esNumero)
        Interprete::falla(linea, QStringLiteral("%1 no es un número").arg(texto));
    return numero;
}

// Los tics de Timer1 los da el guion (TEMPORIZADOR), nunca el reloj: así la
// salida no depende de lo que tarde cada orden.
class SinTicsPropios : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // Returning true swallows only timer events sent to a QTimer named Timer1; all other
        // events pass through.
        return evento->type() == QEvent::Timer && qobject_cast<QTimer*>(objeto)
            && objeto->objectName() == QLatin1String("Timer1");
    }
};

// La carga de los catálogos de la ventana de carga, sin la ventana: si no
// llega al final avisa como ella y el programa termina.
void cargaCatalogos()
{
    ModCargaFicheros::CargaSinVentana ventana;
    // Errors from the load are caught here, so none leaves this function.
    const auto error = Intenta([&] { ModCargaFicheros::CargaCatalogos(ventana); });
    if (!error)
        return;
    // The message carries the line that the load had reached, plus the error's description and
    // number.
    MsgBox(QStringLiteral("Error en línea %1.%2 %3").arg(ventana.linea()).arg(error->descripcion()).arg(error->numero()));
    TerminaPrograma();
}

void Abrir(const LineaGuion& linea)
{
    const QStringList a = Interprete::exigeArgumentos(linea, 0, 1);
    EjecutaEvento([&] {
        // The file name must be set before the catalogues are loaded and the request is opened.
        ModGeneral::strFicheroSolicitud = a.value(0);
        cargaCatalogos();
        AbreSolicitud();
    });
}

void Pestana(const LineaGuion& linea)
{
    const QStringList a = Interprete::exigeArgumentos(linea, 1, 1);
    QTabWidget* pestanas = exigeFormulario(linea).tabPrincipal();
    const int indice = exigeNumero(linea, a[0]);
    // A tab that is out of range, hidden or disabled stops the script, whereas an unreachable tab
    // bar only warns.
    if (indice < 0 || indice >= pestanas->count() || !pestanas->isTabVisible(indice)
        || !pestanas->isTabEnabled(indice))
        Interprete::falla(linea, QStringLiteral("esa pestaña no existe o no se ve"));
    if (alAlcance(linea, *pestanas->tabBar()))
        Clics::ClicEnPestana(*pestanas, indice);
}

void Menu(const LineaGuion& linea)
{
    const QStringList a = Interprete::exigeArgumentos(linea, 1, 1);
    frmSolicitudes& f = exigeFormulario(linea);
    // mnuP yields null for an index with no menu item.
    QAction* elemento = f.mnuP(exigeNumero(linea, a[0]));
    if (!elemento)
        Interprete::falla(linea, QStringLiteral("el menú no tiene ese elemento"));
    // Un elemento oculto o desactivado no se puede pulsar.
    if (alAlcance(linea, f) && elemento->isVisible() && elemento->isEnabled())
        elemento->trigger();
    // Lets the action's queued work run before the command returns.
    QCoreApplication::processEvents();
}

void Temporizador(const LineaGuion& linea)
{
    Interprete::exigeArgumentos(linea, 0, 0);
    frmSolicitudes& f = exigeFormulario(linea);
    // Calls the handler only while the timer is running, as a real tick would, since real ticks
    // are filtered out.
    if (f.Timer1().isActive())
        EjecutaEvento([&f] { f.Timer1_Timer(); });
    QCoreApplication::processEvents();
}

void Cierra(const LineaGuion& linea)
{
    Interprete::exigeArgumentos(linea, 0, 0);
    frmSolicitudes& f = exigeFormulario(linea);
    if (alAlcance(linea, f))
        f.close();
    QCoreApplication::processEvents();
}

// El texto de un control con Tag, como lo guarda la solicitud.
QString textoCampo(const ControlFormulario& c)
{
    // Radio buttons give "1" or "0". Types marked Otro fall through to Controles::Texto.
    switch (c.tipo) {
    case TipoControl::BotonOpcion:
        return static_cast<const QAbstractButton*>(c.control)->isChecked() ? QStringLiteral("1")
                                                                           : QStringLiteral("0");
    case TipoControl::ComboDatos: return static_cast<const DataCombo*>(c.control)->Text();
    case TipoControl::CuadroTexto: return static_cast<const QLineEdit*>(c.control)->text();
    case TipoControl::Otro: break;
    }
    return Controles::Texto(*c.control);
}

// Las filas de una lista en el orden en que las muestra su rejilla (el del
// propio recordset, con su filtro y su orden), sin mover su fila actual.
void vuelcaLista(const frmSolicitudes& f, const QString& nombre, const char* rejilla,
                 const RecordsetPtr& delModulo)
{
    const auto* grid = f.findChild<const DataGrid*>(QLatin1String(rejilla));
    // The grid's own data source keeps its filter and order. The module's recordset is used when
    // the grid is missing or unbound.
    const RecordsetPtr rs = grid && grid->DataSource() ? grid->DataSource() : delModulo;
    // A null or closed recordset writes nothing.
    if (!rs || rs->State() != EstadoRecordset::Abierto)
        return;
    for (int fila = 0; fila < rs->RecordCount(); ++fila) {
        QStringList campos;
        for (const QVariant& valor : rs->ValoresDeFila(fila))
            campos.append(valor.isNull() ? QString() : Salida::EnUnaLinea(valor.toString()));
        Salida::Escribe(nombre + QLatin1Char(' ') + campos.join(QLatin1Char('|')));
    }
}

void Vuelca(const LineaGuion& linea)
{
    Interprete::exigeArgumentos(linea, 0, 0);
    const frmSolicitudes& f = exigeFormulario(linea);
    for (const ControlFormulario& c : f.Controles()) {
        if (!c.Tag.isEmpty())
            Salida::Escribe(QStringLiteral("CAMPO %1=%2").arg(c.Tag, Salida::EnUnaLinea(textoCampo(c))));
    }
    using namespace ModCargaFicheros;
    vuelcaLista(f, QStringLiteral("VACANTE"), "grdVacantes", rsVacantesSolicitadas);
    vuelcaLista(f, QStringLiteral("RESULTA"), "grdResultas", rsResultasSolicitadas);
    vuelcaLista(f, QStringLiteral("CURSO"), "grdCursos", rsCursos);
    vuelcaLista(f, QStringLiteral("DOCUMENTO"), "grdDocumentos", rsDocumentos);
    // Writes five lines, for indexes 1000 to 5000. Each is S when the item exists and is enabled,
    // and N otherwise, for example "MENU 3000=N".
    for (int indice = 1000; indice <= 5000; indice += 1000) {
        const QAction* elemento = f.mnuP(indice);
        Salida::Escribe(QStringLiteral("MENU %1=%2").arg(indice).arg(QLatin1Char(elemento && elemento->isEnabled() ? 'S' : 'N')));
    }
}

} // namespace

void Registra(Interprete& interprete)
{
    // The lambda is called on every lookup, so a form opened later is found.
    interprete.fijaVentanaPrincipal([] { return ModGeneral::frmSolicitudActual.data(); });
    // Parented to qApp, the filter lasts as long as the application.
    qApp->installEventFilter(new SinTicsPropios(qApp));

    // Como el arranque: el catálogo de Cuerpos se carga antes que nada.
    EjecutaEvento([] { ModCargaFicheros::CargaCuerpos(ModCargaFicheros::rsCuerpos); });

    // Names are matched exactly, so the script must write them in capitals, including the Ñ in
    // PESTAÑA.
    interprete.registra(QStringLiteral("ABRIR"), Abrir);
    interprete.registra(QStringLiteral("PESTAÑA"), Pestana);
    interprete.registra(QStringLiteral("MENU"), Menu);
    interprete.registra(QStringLiteral("TEMPORIZADOR"), Temporizador);
    interprete.registra(QStringLiteral("CIERRA"), Cierra);
    interprete.registra(QStringLiteral("VUELCA"), Vuelca);
}

} // namespace OrdenesFormulario
