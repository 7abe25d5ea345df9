#pragma once

#include "plataforma/recordset/Recordset.h"

#include <vector>

class QWidget;
class frmSolicitudes;
namespace plataforma {
class DataGrid;
}

// Mientras vive, las rejillas del formulario que muestran una lista de plazas
// elegidas no la siguen fila a fila: recorrer miles de filas para moverlas o
// numerarlas movería la rejilla con cada una, que es lo que más cuesta. Al
// acabar (o al repintar el formulario) vuelven a mostrarla tal como quedó.
class RejillasEnPausa {
public:
    RejillasEnPausa(frmSolicitudes& f, const plataforma::RecordsetPtr& lista);
    ~RejillasEnPausa();
    RejillasEnPausa(const RejillasEnPausa&) = delete;
    RejillasEnPausa& operator=(const RejillasEnPausa&) = delete;

    // Repinta la ventana con las rejillas al día y sigue en pausa.
    void Repinta(QWidget& ventana);

private:
    void liga();
    void suelta();

    plataforma::RecordsetPtr m_lista;
    std::vector<plataforma::DataGrid*> m_rejillas;
};
