/*
 * Scoped detach of the vacancy and resultas grids from one list. The constructor keeps only the
 * grids whose DataSource is that list (none when it is null) and unbinds them. The destructor
 * binds them back, and Repinta binds, repaints and unbinds again.
 */
#include "RejillasEnPausa.h"

#include "frmSolicitudes.h"

#include "plataforma/formularios/DataGrid.h"

RejillasEnPausa::RejillasEnPausa(frmSolicitudes& f, const plataforma::RecordsetPtr& lista)
    : m_lista(lista)
{
    for (plataforma::DataGrid* rejilla : {f.vacantes.grdVacantes, f.resultas.grdResultas})
        if (lista && rejilla->DataSource() == lista)
            m_rejillas.push_back(rejilla);
    suelta();
}

RejillasEnPausa::~RejillasEnPausa()
{
    liga();
}

void RejillasEnPausa::Repinta(QWidget& ventana)
{
    liga();
    ventana.repaint();
    suelta();
}

void RejillasEnPausa::liga()
{
    for (plataforma::DataGrid* rejilla : m_rejillas)
        rejilla->SetDataSource(m_lista);
}

void RejillasEnPausa::suelta()
{
    for (plataforma::DataGrid* rejilla : m_rejillas)
        rejilla->SetDataSource(nullptr);
}
