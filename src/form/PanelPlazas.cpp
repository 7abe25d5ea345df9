/*
 * Runs the panel that adds, reorders and deletes chosen posts in the Vacantes or the Resultas
 * list. Vacantes and Resultas build a Gemelo for each list, with no demarcation box or count label
 * for Resultas. Every handler works through that Gemelo, the form and the shared BusquedasPlazas.
 * In mode 1, Aceptar checks the post picked in the combo and appends it through anadePlaza. In
 * mode 2, set by Modificar, Aceptar moves the loaded post to the typed position through
 * cambiaOrden. Both paths then save, refresh the grid and call Limpia, which returns to mode 1 and
 * reapplies the search filter.
 */
#include "PanelPlazas.h"

#include "BusquedasPlazas.h"
#include "NumeroCaja.h"
#include "OrdenPlazas.h"
#include "PlazasElegidas.h"
#include "RejillasEnPausa.h"
#include "SiguienteId.h"
#include "frmSolicitudes.h"

#include "catalogues/ModCargaFicheros.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/DataGrid.h"
#include "plataforma/formularios/EventosControl.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace ModCargaFicheros;
using plataforma::Botones;
using plataforma::Icono;
using plataforma::Intenta;
using plataforma::MsgBox;
using plataforma::Recordset;

namespace {

QString texto(const QVariant& valor)
{
    // A null value becomes empty text, so the boxes show nothing rather than a converted null.
    return valor.isNull() ? QString() : valor.toString();
}

} // namespace

PanelPlazas::Gemelo PanelPlazas::Vacantes(frmSolicitudes& f)
{
    auto& v = f.vacantes;
    // Vacantes has five search recordsets, including provinces, which cancel clears along with the
    // rest.
    return {true, QStringLiteral("V"), QStringLiteral("Solicitud Vacantes"), rsVacantesSolicitadas,
            rsVacantesCuerpo, f.modoVacante, f.ordenAnteriorVacante, v.txtOrdenVacante, v.txtCodVacante,
            v.txtDescVacantes, v.txtIdSolicitudVacantes, v.txtDemPlaza, v.lblPlazas, v.cboPuestoVacante,
            v.grdVacantes, v.cmdAceptarVacante, v.cmdCancelarVacante, v.cmdUpdateVacante, v.cmdDelVacante,
            v.cmdTodasVacantes,
            {v.cboConsejeriaVacantes, v.cboLocalidadVacantes, v.cboProvinciaVacantes, v.cboAreasVacantes,
             v.cboZonasVacantes},
            {&rsAreas, &rsZonas, &rsLocalidadesVacantes, &rsConsejeriasVacantes, &rsProvinciasPlazas}};
}

PanelPlazas::Gemelo PanelPlazas::Resultas(frmSolicitudes& f)
{
    auto& r = f.resultas;
    // Resultas passes null for the demarcation box and the count label, so every use of them is
    // guarded. It also has four search recordsets, with none for provinces.
    return {false, QStringLiteral("R"), QStringLiteral("Solicitud Resultas"), rsResultasSolicitadas,
            rsResultasCuerpo, f.modoResultas, f.ordenAnteriorResultas, r.txtOrdenResultas, r.txtCodResulta,
            r.txtDescResultas, r.txtIdSolicitudResultas, nullptr, nullptr, r.cboPuestoResultas,
            r.grdResultas, r.cmdAceptarResultas, r.cmdCancelarResultas, r.cmdUpdateResultas, r.cmdDelResultas,
            r.cmdInsertaTodasResultas,
            {r.cboConsejeriaResultas, r.cboLocalidadResultas, r.cboProvinciaResultas, r.cboAreasResultas,
             r.cboZonasResultas},
            {&rsAreasResultas, &rsZonasResultas, &rsLocalidadesResultas, &rsConsejeriasResultas}};
}

PanelPlazas::PanelPlazas(frmSolicitudes& formulario, BusquedasPlazas& busquedas, Gemelo gemelo)
    : f(formulario)
    , b(busquedas)
    , g(std::move(gemelo))
{
    const auto pulsa = [this](QPushButton* boton, void (PanelPlazas::*manejador)()) {
        plataforma::AlPulsar(*boton, *this, [this, manejador] { (this->*manejador)(); });
    };
    pulsa(g.aceptar, &PanelPlazas::cmdAceptar_Click);
    pulsa(g.cancelar, &PanelPlazas::cmdCancelar_Click);
    pulsa(g.modificar, &PanelPlazas::cmdUpdate_Click);
    pulsa(g.borrar, &PanelPlazas::cmdDel_Click);
    pulsa(g.todas, &PanelPlazas::cmdTodas_Click);
    // Apart from clicks, focus arriving on Aceptar also runs cmdAceptar_GotFocus.
    plataforma::EventosControl::de(*g.aceptar).GotFocus = [this] { cmdAceptar_GotFocus(); };
    // Quien sabe el código de la plaza lo teclea en el combo, como en la caja de código.
    g.puesto->SetCodigoTecleado(true);
}

void PanelPlazas::refiltra()
{
    if (g.esVacantes)
        b.RefiltraVacantes();
    else
        b.RefiltraResultas();
}

void PanelPlazas::Limpia()
{
    g.modo = 1;
    g.orden->clear();
    g.descripcion->clear();
    g.id->clear();
    g.codigo->clear();
    // Unlocks the search controls that Modificar locked.
    Bloquea(false);
    g.descripcion->setVisible(false);
    g.puesto->setEnabled(true);
    g.puesto->SetValue(QString());
    f.PonFoco(*g.puesto);
    // Desde el filtro de las plazas disponibles, lo que falle se salta.
    Intenta([&] { refiltra(); });
    if (g.cuenta)
        g.cuenta->setVisible(true);
    Intenta([&] { f.HabilitaFiltrosPlazas(true); });
}

bool PanelPlazas::Valida()
{
    // Rejects combo text that matches no row of the combo's list.
    if (!g.puesto->ValorEnLista()) {
        MsgBox(QStringLiteral("El puesto elegido no es válido"), Botones::Aceptar, Icono::Exclamacion, g.titulo);
        return false;
    }
    // Column 0 of the combo is compared with CodConvocatoria in the list. On a repeat the panel is
    // cleared, so the user starts over.
    if (PlazasElegidas::ExistePuestoEnLista(g.puesto->Columna(0), Rs(g.lista))) {
        MsgBox(QStringLiteral("Este puesto ya ha sido agregado a la solicitud"), Botones::Aceptar, Icono::Exclamacion,
               g.titulo);
        Limpia();
        return false;
    }
    return true;
}

void PanelPlazas::Bloquea(bool bloquear)
{
    // Durante una edición solo cambian el orden y la demarcación.
    for (int i : {0, 1, 2})
        g.busqueda[i]->setEnabled(!bloquear);
    g.puesto->setEnabled(!bloquear);
    g.codigo->setEnabled(!bloquear);
    g.descripcion->setEnabled(!bloquear);
}

void PanelPlazas::cmdAceptar_Click()
{
    // Only a failed order check in mode 2 returns before the saving steps below.
    if (g.modo == 1) {
        if (Valida())
            anadePlaza();
    } else if (g.modo == 2) {
        if (!cambiaOrden())
            return;
    }
    Recordset& lista = Rs(g.lista);
    // MoveFirst runs only when rows exist, because an empty list has no first row.
    if (lista.RecordCount() > 0)
        lista.MoveFirst();
    // Each step runs under Intenta, so a failure in one still lets the refresh and the clearing
    // run.
    Intenta([&] { lista.Update(); });
    Intenta([&] { lista.MoveLast(); });
    Intenta([&] { g.grid->Refresca(); });
    Intenta([&] { Limpia(); });
}

void PanelPlazas::anadePlaza()
{
    Recordset& lista = Rs(g.lista);
    // Orders travel as 16-bit values, so the 32768th post is refused with a warning and nothing is
    // added.
    if (lista.RecordCount() >= OrdenPlazas::kMaxPlazas) {
        PlazasElegidas::AvisaListaLlena(g.titulo);
        return;
    }
    // Con una plaza elegida ya no se cambia de Cuerpo ni de Grupo.
    f.datos.cboCuerpo->setEnabled(false);
    f.datos.cboGrupo->setEnabled(false);
    const qint32 id = SiguienteId(lista, QStringLiteral("Solicitud"), true);
    RejillasEnPausa rejillas(f, g.lista);
    // CalculaOrden may raise existing rows before AddNew to free the slot. With the box at 2,
    // every row at order 2 or above goes up by one and the new row takes 2. Empty or non-numeric
    // text puts the post at the end.
    const qint32 orden = OrdenPlazas::CalculaOrden(lista, g.orden->text());
    lista.AddNew();
    lista.SetValor(QStringLiteral("IdSolicitud"), id);
    lista.SetValor(QStringLiteral("Orden"), orden);
    // Each field is paired with the combo column it is read from; combo columns 4 to 6 are not
    // stored.
    static const std::pair<const char*, int> columnas[] = {{"CodConvocatoria", 0}, {"NomConvocatoria", 1},
                                                           {"Consejeria", 2},      {"Localidad", 3},
                                                           {"CodArea", 7},         {"CodZona", 8}};
    for (const auto& [campo, columna] : columnas)
        lista.SetValor(QLatin1String(campo), g.puesto->Columna(columna));
    if (g.demarcacion)
        lista.SetValor(QStringLiteral("Demarcacion"), g.demarcacion->text());
    // Fills Area and Zona from the codes just set, before the row is saved.
    PlazasElegidas::PonNombres(f, lista);
    lista.Update();
    // Sorting by Orden makes the grid show the list in preference order.
    lista.SetSort(QStringLiteral("Orden ASC"));
}

bool PanelPlazas::cambiaOrden()
{
    Recordset& lista = Rs(g.lista);
    lista.MoveFirst();
    // Un texto que no es un número tampoco es un orden.
    const auto numero = NumeroCaja::Lee(g.orden->text());
    if (!numero) {
        MsgBox(QStringLiteral("Debe asignar un orden a esta plaza"), Botones::Aceptar, Icono::Exclamacion,
               QStringLiteral("Error"));
        return false;
    }
    // A number past the end is rewritten as the row count. For example, 10 typed in a list of 4
    // becomes 4, so the post goes last.
    if (*numero > lista.RecordCount())
        g.orden->setText(QString::number(lista.RecordCount()));
    // Lee cannot fail here, because the box held a number or has just been set to the row count.
    const qint16 nuevo = NumeroCaja::Entero16(*NumeroCaja::Lee(g.orden->text()));
    RejillasEnPausa rejillas(f, g.lista);
    // The moved row still holds its old order while the others shift. For example, moving from 5
    // to 2 turns rows 2 to 4 into 3 to 5, and then the moved row is set to 2.
    OrdenPlazas::ReordenaLista(lista, QStringLiteral("Orden"), g.ordenAnterior, nuevo);
    lista.MoveFirst();
    const QString id = g.id->text();
    // Vacantes quotes the id in the criterion; Resultas compares it without quotes.
    lista.Find(g.esVacantes ? QStringLiteral("IdSolicitud='") + id + QStringLiteral("' ")
                            : QStringLiteral("IdSolicitud=") + id);
    lista.SetValor(QStringLiteral("Orden"), nuevo);
    if (g.demarcacion)
        lista.SetValor(QStringLiteral("Demarcacion"), g.demarcacion->text());
    lista.MoveFirst();
    // RenumeraOrden rewrites 1 to n in Orden order, so any gap or repeated order left by the steps
    // above disappears.
    OrdenPlazas::RenumeraOrden(lista, QStringLiteral("Orden"));
    if (g.cuenta)
        g.cuenta->setVisible(true);
    return true;
}

void PanelPlazas::cmdAceptar_GotFocus()
{
    // Al elegir una plaza el foco viene aquí: la caja de código la muestra.
    if (g.puesto->ValorEnLista())
        g.codigo->setText(g.puesto->Columna(0));
}

void PanelPlazas::cmdCancelar_Click()
{
    Limpia();
    g.modo = 1;
    // Empties both the text and the value of all five search combos.
    for (plataforma::DataCombo* combo : g.busqueda) {
        combo->SetText(QString());
        combo->SetValue(QString());
    }
    g.codigo->clear();
    g.busqueda[4]->setEnabled(true);
    g.codigo->setEnabled(true);
    // Clears the filters on the lists behind the combos, then refiltra rebuilds the list of
    // available posts.
    for (const plataforma::RecordsetPtr* rs : g.listasBusqueda)
        Rs(*rs).SetFilter(QString());
    refiltra();
    if (g.esVacantes) {
        b.CuentaVacantes();
        b.HabilitaCombosVacantes();
    }
}

void PanelPlazas::cmdUpdate_Click()
{
    if (g.grid->NumFilasSeleccionadas() != 1)
        return;
    // Cancelling first resets the combos and filters, so the edit starts from a clean search
    // state.
    cmdCancelar_Click();
    g.modo = 2;
    Bloquea(true);
    const Recordset& lista = Rs(g.lista);
    // The values come from the list's current row.
    g.id->setText(texto(lista.Valor(QStringLiteral("IdSolicitud"))));
    g.orden->setText(texto(lista.Valor(QStringLiteral("Orden"))));
    // ordenAnterior keeps the starting position for cambiaOrden; an order that is not a number
    // reads as 0.
    g.ordenAnterior = NumeroCaja::Entero16(NumeroCaja::Lee(g.orden->text()).value_or(0));
    const QString codigo = texto(lista.Valor(QStringLiteral("CodConvocatoria")));
    g.codigo->setText(codigo);
    g.descripcion->setVisible(true);
    g.descripcion->setText(texto(lista.Valor(QStringLiteral("NomConvocatoria"))));
    // Selects the post in the combo by its code, so the combo shows the post being edited.
    g.puesto->SetValue(codigo);
    if (g.demarcacion)
        g.demarcacion->setText(texto(lista.Valor(QStringLiteral("Demarcacion"))));
    g.orden->setFocus();
    if (g.cuenta)
        g.cuenta->setVisible(false);
}

void PanelPlazas::cmdDel_Click()
{
    if (g.grid->NumFilasSeleccionadas() == 1
        && MsgBox(QStringLiteral("¿Desea borrar la fila seleccionada?"), Botones::SiNo, Icono::Exclamacion,
                  QStringLiteral("Solicitudes"))
               == plataforma::Respuesta::Si) {
        Recordset& lista = Rs(g.lista);
        // After the delete the remaining orders are closed up. Deleting order 2 from 1 to 4 leaves
        // 1, 3 and 4, which become 1, 2 and 3.
        lista.Delete();
        if (g.esVacantes)
            g.grid->setVisible(false);
        {
            RejillasEnPausa rejillas(f, g.lista);
            OrdenPlazas::RenumeraOrden(lista, QStringLiteral("Orden"));
            // Skipped for an empty list, because MoveFirst and MoveLast need a row.
            if (lista.RecordCount() > 0) {
                lista.MoveFirst();
                lista.Update();
                lista.MoveLast();
            }
        }
        if (lista.RecordCount() > 0)
            g.grid->Refresca();
        if (g.esVacantes)
            g.grid->setVisible(true);
        // Sin ninguna plaza elegida se puede volver a elegir Cuerpo.
        if (Rs(rsVacantesSolicitadas).RecordCount() == 0 && Rs(rsResultasSolicitadas).RecordCount() == 0)
            f.datos.cboCuerpo->setEnabled(true);
    }
    // Runs even when the user answers No, so the panel always returns to mode 1.
    Limpia();
}

void PanelPlazas::cmdTodas_Click()
{
    PlazasElegidas::InsertaTodasPlazas(f, g.disponibles, g.lista, g.titulo);
    // Only the Resultas button is disabled after one use; the Vacantes one stays available.
    if (!g.esVacantes)
        g.todas->setEnabled(false);
}
