#pragma once

#include <QObject>

class frmSolicitudes;

// El menú del formulario: imprimir, guardar, salir, el manual y el cambio de
// contraseña, con la comprobación de los datos que exige una impresión completa.
class MenuSolicitud : public QObject {
    Q_OBJECT

public:
    explicit MenuSolicitud(frmSolicitudes& formulario);

    void mnuP_Click(qint16 Index);
    bool ValidaCamposObligatorios();

private:
    frmSolicitudes& f;
};
