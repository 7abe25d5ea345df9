#pragma once

#include <QObject>

class frmSolicitudes;

// Listas que dependen de otra en la pestaña de datos personales: provincia,
// área, localidad y zona del puesto actual; la provincia del domicilio, que
// da el comienzo del código postal; la situación administrativa y su texto.
class ListasDatosPersonales : public QObject {
    Q_OBJECT

public:
    explicit ListasDatosPersonales(frmSolicitudes& formulario);

private:
    void cboProvinciasQel_Seleccion();
    void cboAreaQel_Seleccion();
    void cboProvincia_Cambio();
    void cboSituaciones_Seleccion();

    frmSolicitudes& f;
};
