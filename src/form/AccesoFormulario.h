#pragma once

#include "documents/FormularioSolicitud.h"

class frmSolicitudes;

// El formulario de la solicitud tal como lo ven las rutinas de guardar e
// imprimir, que están en una capa de abajo y no lo conocen.
class AccesoFormulario : public FormularioSolicitud {
public:
    explicit AccesoFormulario(frmSolicitudes& formulario);

    const ColeccionControles& Controles() const override;
    QString TextoDNI() const override;
    QString ValorCuerpo() const override;
    QString ValorGrupo() const override;
    bool OptNo() const override;
    QTimer& Timer1() override;
    QAction* mnuP(int indice) const override;
    QWidget& Ventana() override;
    void SeleccionaPlazasRS() override;
    QStringList CamposDemasiadoLargos(const std::function<bool(const QString& datos)>& cabe) const override;

private:
    frmSolicitudes& f;
};
