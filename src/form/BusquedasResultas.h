#pragma once

#include <QObject>

class BusquedasPlazas;
class frmSolicitudes;

// Búsqueda de Resultas: cada manejador estrecha por su cuenta las listas que
// dependen de su combo (la provincia, las localidades, áreas y zonas; el
// área, las zonas e instituciones) y vuelve a filtrar las plazas.
class BusquedasResultas : public QObject {
    Q_OBJECT

public:
    BusquedasResultas(frmSolicitudes& formulario, BusquedasPlazas& busquedas);

private:
    void cboProvinciaResultas_Seleccion();
    void cboProvinciaResultas_Salida();
    void cboAreasResultas_Seleccion();
    void cboAreasResultas_Salida();
    void cboLocalidadResultas_Seleccion();
    void cboLocalidadResultas_Salida();
    void cboZonasResultas_Seleccion();
    void cboZonasResultas_Salida();
    void cboConsejeriaResultas_Seleccion();
    void cboConsejeriaResultas_Salida();
    // Vacía la caja de código y pasa al siguiente campo.
    void sigue();

    frmSolicitudes& f;
    BusquedasPlazas& b;
};
