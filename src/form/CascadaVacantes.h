#pragma once

#include <QObject>
#include <QString>

class BusquedasPlazas;
class frmSolicitudes;

// Búsqueda de Vacantes: cada valor de búsqueda estrecha las listas de los
// demás combos (la cascada) y las plazas disponibles se vuelven a filtrar.
class CascadaVacantes : public QObject {
    Q_OBJECT

public:
    CascadaVacantes(frmSolicitudes& formulario, BusquedasPlazas& busquedas);

    // origen: "", "LOCALIDAD" o "ZONABASICA", el combo que la provoca.
    void FiltraCombosVacantes(const QString& origen);

private:
    void cboProvinciaVacantes_Seleccion();
    void cboProvinciaVacantes_Salida();
    // Área e institución comparten los dos cuerpos; Seleccion además pasa al siguiente campo.
    void busqueda_Seleccion();
    void busqueda_Salida();
    void cboLocalidadVacantes_Cambio();
    void cboZonasVacantes_Cambio();
    void localidadesDeInstitucion(const QString& institucion);

    frmSolicitudes& f;
    BusquedasPlazas& b;
};
