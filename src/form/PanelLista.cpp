/*
 * Drives the twin entry panels for courses and for documents. Cursos and Documentos bundle each
 * list's recordset, grid, boxes, field names and buttons into a Gemelo. The constructor connects
 * the four buttons to handlers that work only through that bundle and the form. The mode value
 * held by the form chooses the path: 1 makes Aceptar add a row, and 2, set by Modificar, writes
 * back the row it loaded into the boxes. Limpia clears the boxes and returns to mode 1 after
 * accept, cancel and delete.
 */
#include "PanelLista.h"
#include "plataforma/formularios/EventosControl.h"

#include "SiguienteId.h"
#include "frmSolicitudes.h"

#include "catalogues/ModCargaFicheros.h"
#include "plataforma/formularios/DataGrid.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"

#include <QLineEdit>
#include <QPushButton>

using namespace ModCargaFicheros;
using plataforma::Botones;
using plataforma::Icono;
using plataforma::Intenta;
using plataforma::MsgBox;
using plataforma::Recordset;

// For courses, a 0 from SiguienteId stays as id 0. All four boxes are required, a failed check
// leaves focus where it is, and a delete does not move to the first row.
PanelLista::Gemelo PanelLista::Cursos(frmSolicitudes& f)
{
    auto& c = f.cursos;
    return {rsCursos,
            c.grdCursos,
            f.modoCurso,
            {c.txtCurso, c.txtHoras, c.txtAno, c.txtCentro},
            {"Curso", "NHoras", "Ano", "Centro"},
            c.txtIdCurso,
            "IdCurso",
            QStringLiteral("curso"),
            0,
            c.txtCurso,
            c.cmdAceptar,
            c.cmdCancelar,
            c.cmdUpdate,
            c.cmdDel,
            {{c.txtCurso, QStringLiteral("Es obligatorio rellenar el nombre del curso ")},
             {c.txtHoras, QStringLiteral("Es obligatorio rellenar el nº de horas del curso ")},
             {c.txtAno, QStringLiteral("Es obligatorio rellenar el año de realización del curso ")},
             {c.txtCentro, QStringLiteral("Es obligatorio rellenar el centro que impartió el curso ")}},
            false,
            false};
}

// For documents, a 0 from SiguienteId becomes id 1. Only the name box is required, a failed check
// moves focus to it, and a delete moves back to the first row.
PanelLista::Gemelo PanelLista::Documentos(frmSolicitudes& f)
{
    auto& d = f.documentos;
    return {rsDocumentos,
            d.grdDocumentos,
            f.modoDocumento,
            {d.txtDoc, d.txtNumHoras, d.txtFechaFin, d.txtCentroFormacion},
            {"Documento", "Horas", "Fecha", "Centro"},
            d.txtIdDoc,
            "IdDocumento",
            QStringLiteral("Documento"),
            1,
            d.txtDoc,
            d.cmdAceptarDoc,
            d.cmdCancelarDoc,
            d.cmdModDoc,
            d.cmdDelDoc,
            {{d.txtDoc, QStringLiteral("Es obligatorio rellenar el nombre del documento")}},
            true,
            true};
}

PanelLista::PanelLista(frmSolicitudes& formulario, Gemelo gemelo)
    : f(formulario)
    , g(std::move(gemelo))
{
    // Each button's click calls the given member on this panel through the pointer to member.
    const auto pulsa = [this](QPushButton* boton, void (PanelLista::*manejador)()) {
        plataforma::AlPulsar(*boton, *this, [this, manejador] { (this->*manejador)(); });
    };
    pulsa(g.aceptar, &PanelLista::cmdAceptar_Click);
    pulsa(g.cancelar, &PanelLista::cmdCancelar_Click);
    pulsa(g.modificar, &PanelLista::cmdUpdate_Click);
    pulsa(g.borrar, &PanelLista::cmdDel_Click);
}

void PanelLista::Limpia()
{
    for (QLineEdit* caja : g.cajas)
        caja->clear();
    g.id->clear();
    f.PonFoco(*g.foco);
    // Mode 1 makes the next Aceptar add a new row instead of rewriting one.
    g.modo = 1;
    g.grid->LimpiaSeleccion();
}

bool PanelLista::Valida()
{
    // Solo cuenta la caja sin ningún carácter: unos blancos valen.
    for (const auto& [caja, aviso] : g.obligatorias) {
        if (caja->text().isEmpty()) {
            MsgBox(aviso);
            // Only documents move the focus to the empty box.
            if (g.focoAlFallar)
                caja->setFocus();
            return false;
        }
    }
    return true;
}

void PanelLista::cmdAceptar_Click()
{
    if (!Valida())
        return;
    Recordset& lista = Rs(g.lista);
    const QString campoId = QLatin1String(g.campoId);
    // In mode 1 the new row takes the id from SiguienteId. Each box's text then goes to the field
    // at the same index in campos, so cajas and campos must stay in the same order.
    if (g.modo == 1) {
        qint32 id = SiguienteId(lista, g.nombreId, true);
        if (id == 0)
            id = g.primerId;
        lista.AddNew();
        lista.SetValor(campoId, id);
        for (size_t i = 0; i < g.cajas.size(); ++i)
            lista.SetValor(QLatin1String(g.campos[i]), g.cajas[i]->text());
    } else if (g.modo == 2) {
        // In mode 2 the row is found with a criterion built as "field=id text". The id box holds
        // the id Modificar loaded, and that id is written back unchanged.
        lista.MoveFirst();
        lista.Find(campoId + QStringLiteral("=") + g.id->text());
        lista.SetValor(campoId, g.id->text());
        for (size_t i = 0; i < g.cajas.size(); ++i)
            lista.SetValor(QLatin1String(g.campos[i]), g.cajas[i]->text());
    }
    if (lista.RecordCount() > 0)
        lista.MoveFirst();
    lista.Update();
    lista.MoveLast();
    g.grid->Refresca();
    Limpia();
}

void PanelLista::cmdCancelar_Click()
{
    Limpia();
    g.modo = 1;
}

void PanelLista::cmdUpdate_Click()
{
    // Editing needs exactly one selected row; otherwise the mode is left as it was.
    const QList<int> filas = g.grid->FilasSeleccionadas();
    if (filas.size() != 1)
        return;
    g.modo = 2;
    // La fila seleccionada tal como la enseña la rejilla.
    const Recordset& lista = Rs(g.lista);
    const auto valor = [&](const char* campo) {
        // Reads the selected grid row by index, not the recordset's current row; a null value
        // shows as an empty box.
        const QVariant v = lista.ValorEnFila(filas.front(), lista.IndiceCampo(QLatin1String(campo)));
        return v.isNull() ? QString() : v.toString();
    };
    g.id->setText(valor(g.campoId));
    for (size_t i = 0; i < g.cajas.size(); ++i)
        g.cajas[i]->setText(valor(g.campos[i]));
}

void PanelLista::cmdDel_Click()
{
    // Cada paso que falla se salta y se sigue con el siguiente.
    bool borrar = false;
    Intenta([&] {
        // Because of the short-circuit, the question is asked only when exactly one row is
        // selected.
        borrar = g.grid->NumFilasSeleccionadas() == 1
                 && MsgBox(QStringLiteral("¿Desea borrar la fila seleccionada?"), Botones::SiNo, Icono::Exclamacion,
                           QStringLiteral("Solicitudes"))
                        == plataforma::Respuesta::Si;
    });
    if (borrar) {
        Intenta([&] { Rs(g.lista).Delete(); });
        Intenta([&] { Rs(g.lista).Update(); });
        if (g.borrarVuelveAlPrincipio)
            Intenta([&] {
                if (!Rs(g.lista).Eof())
                    Rs(g.lista).MoveFirst();
            });
        Intenta([&] { g.grid->Refresca(); });
    }
    // Runs whether or not a row was deleted, so every delete attempt ends back in mode 1 with
    // empty boxes.
    Intenta([&] { Limpia(); });
}
