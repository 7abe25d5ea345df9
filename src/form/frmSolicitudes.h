#pragma once

#include "ConfTab.h"
#include "documents/ControlFormulario.h"
#include "plataforma/recordset/Recordset.h"
#include "ui_PaginaCursos.h"
#include "ui_PaginaDatos.h"
#include "ui_PaginaDocumentos.h"
#include "ui_PaginaResultas.h"
#include "ui_PaginaVacantes.h"

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <map>
#include <memory>

class QAction;
class QTabWidget;

namespace barvek {
class Barvekx;
}
namespace plataforma::procesador {
class Aplicacion;
}

class BusquedasPlazas;
class BusquedasResultas;
class CascadaVacantes;
class EleccionCuerpo;
class GuardadoSolicitud;
class ListasDatosPersonales;
class MenuSolicitud;
class PanelLista;
class PanelPlazas;
class ReglasCajas;
class ReglasOpciones;

// Formulario de la solicitud: la ventana principal del programa. Aquí viven
// sus controles (las cinco páginas, el menú, Timer1 y el control de código de
// barras oculto), el estado que comparten sus partes y su ciclo de vida: la
// carga, la activación, el cambio de pestaña, el tic de Timer1 y el cierre.
// Lo demás lo llevan las clases de cada asunto, que viven con él.
class frmSolicitudes : public QMainWindow {
    Q_OBJECT

public:
    explicit frmSolicitudes(QWidget* padre = nullptr);
    ~frmSolicitudes() override;

    // --- controles -------------------------------------------------------------
    Ui::PaginaDatos datos;
    Ui::PaginaCursos cursos;
    Ui::PaginaVacantes vacantes;
    Ui::PaginaResultas resultas;
    Ui::PaginaDocumentos documentos;

    QTabWidget* tabPrincipal() const { return m_tabPrincipal; }
    // Elemento del menú por su índice (1000 a 5000); nullptr si no existe.
    QAction* mnuP(int indice) const;
    QTimer& Timer1() { return m_timer1; }
    barvek::Barvekx& Barvekx1() { return *m_barvekx1; }
    // lblGrid(i), el rótulo sobre la rejilla de la pestaña i.
    QLabel* lblGrid(int i) const;
    // Cuadros de texto, botones de opción, combos de datos y los demás
    // controles, siempre en el mismo orden, con su clase y su Tag.
    const ColeccionControles& Controles() const { return m_controles; }

    // --- estado del formulario ---------------------------------------------------
    qint16 modoCurso = 1;
    qint16 modoVacante = 1;
    qint16 modoResultas = 1;
    qint16 modoDocumento = 1;
    // Orden que tenía la plaza que se modifica; cada pestaña el suyo, así
    // editar las dos a la vez no reordena plazas que nadie ha tocado.
    qint16 ordenAnteriorVacante = 0;
    qint16 ordenAnteriorResultas = 0;
    plataforma::RecordsetPtr rsZonasPref;
    plataforma::RecordsetPtr rsAreasForm;
    plataforma::RecordsetPtr rsAreasPrefForm;
    bool bCerrarSinPreguntar = false;
    // Mientras un comando del menú deja los paneles como nuevos: el menú no
    // mueve el foco (PonFoco no hace nada).
    bool bFocoQuieto = false;
    std::shared_ptr<plataforma::procesador::Aplicacion> objWordAyuda;
    std::array<ConfTab, 5> Tabs;

    // --- rutinas que usan otras partes ------------------------------------------
    // Habilita o deshabilita los combos de provincia, localidad e institución
    // de las dos listas de plazas y vuelve a fijar los de búsqueda de Vacantes.
    void HabilitaFiltrosPlazas(bool habilitar);
    // Pone como plazas disponibles las listas del Cuerpo elegido.
    void SeleccionaPlazasRS();
    // ¿Hay ya una solicitud guardada con el DNI, el Cuerpo y el Grupo del formulario?
    bool ExisteSolicitud();
    // Filtro de las plazas disponibles de Vacantes ("V") o Resultas ("R"); "0" sin filtro.
    QString ConstruyeFiltroPlazas(const QString& tipo) const;
    // El foco al control, como lo pide un panel al quedar como nuevo; nada
    // mientras bFocoQuieto, para que la caja que se estaba escribiendo no
    // pase su comprobación de salida por un comando del menú.
    void PonFoco(QWidget& control);
    // Dejan cada panel de entrada vacío y en modo nuevo (el menú las llama
    // por su nombre).
    Q_INVOKABLE void LimpiaCurso();
    Q_INVOKABLE void LimpiaVacante();
    Q_INVOKABLE void LimpiaResultas();
    Q_INVOKABLE void LimpiaDocumento();
    // Guarda la solicitud y, si se pide, la imprime. true si quedó guardada;
    // si no, el usuario ya ha visto por qué.
    bool GuardaSolicitud(bool imprimir, bool borrador);

    // Manejador del tic de Timer1 (también lo llama quien simula el reloj).
    void Timer1_Timer();

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(bool& cancelar);
    void CargaConfiguracion();
    void tabPrincipal_Cambio();
    void construyeMenu();
    void construyeControles();

    QTabWidget* m_tabPrincipal;
    std::map<int, QAction*> m_menu;
    QTimer m_timer1;
    barvek::Barvekx* m_barvekx1;
    ColeccionControles m_controles;
    bool m_cargado = false;
    bool m_volviendoAPrimera = false;

    std::unique_ptr<ReglasOpciones> m_opciones;
    std::unique_ptr<ReglasCajas> m_cajas;
    std::unique_ptr<EleccionCuerpo> m_cuerpo;
    std::unique_ptr<BusquedasPlazas> m_busquedas;
    std::unique_ptr<CascadaVacantes> m_cascada;
    std::unique_ptr<BusquedasResultas> m_busquedasResultas;
    std::unique_ptr<ListasDatosPersonales> m_listasDatos;
    std::unique_ptr<PanelPlazas> m_panelVacantes;
    std::unique_ptr<PanelPlazas> m_panelResultas;
    std::unique_ptr<PanelLista> m_panelCursos;
    std::unique_ptr<PanelLista> m_panelDocumentos;
    std::unique_ptr<GuardadoSolicitud> m_guardado;
    std::unique_ptr<MenuSolicitud> m_menuSolicitud;
};
