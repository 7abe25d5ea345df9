#pragma once

#include <QObject>

class QLineEdit;
class frmSolicitudes;

// Reglas de las cajas de texto: filtros de teclas, el salto al completar el
// DNI, la máscara de las fechas, la selección al entrar y las comprobaciones
// al salir.
class ReglasCajas : public QObject {
    Q_OBJECT

public:
    explicit ReglasCajas(frmSolicitudes& formulario);

private:
    void txtAno_LostFocus();
    void txtHoras_LostFocus();
    void txtOrden_LostFocus(QLineEdit& caja);
    void txtDNI_KeyUp(int tecla);
    void txtDNI_LostFocus();
    void txtDNIConyuge_LostFocus();
    void fecha_KeyUp(QLineEdit& caja, int tecla);
    void fecha_LostFocus(QLineEdit& caja, bool esNacimiento);

    frmSolicitudes& f;
};
