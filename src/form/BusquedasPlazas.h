#pragma once

#include <QObject>

class frmSolicitudes;

// Búsquedas en los catálogos y filtros de las plazas disponibles.
class BusquedasPlazas : public QObject {
    Q_OBJECT

public:
    explicit BusquedasPlazas(frmSolicitudes& formulario);

    // Habilita los combos de búsqueda de Vacantes según haya o no provincia.
    void HabilitaCombosVacantes();

private:
    frmSolicitudes& f;
};
