#pragma once

#include <QString>

class frmSolicitudes;

// Datos del solicitante que lleva el código de barras de la primera hoja:
// 39 campos, cada uno seguido de "|", leídos de los controles tal como están.
class DatosCodBarras {
public:
    explicit DatosCodBarras(const frmSolicitudes& formulario);

    QString GeneraDatosCodBarras() const;
    // "A" con la situación "Activo", "O" con cualquier otra.
    QString CodigoSituacion() const;

private:
    const frmSolicitudes& f;
};
