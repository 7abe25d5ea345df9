#pragma once

#include "plataforma/formularios/VentanaProgreso.h"

#include <memory>

class QLabel;
class QProgressBar;

namespace Ui {
class frmProgresoGeneral;
}

// Ventana de progreso de guardar, imprimir y recuperar una solicitud: un
// rótulo con lo que se hace y una barra que avanzan las rutinas. Se pinta
// sola al mostrarse y a cada paso de la barra (plataforma::VentanaProgreso).
class frmProgresoGeneral : public plataforma::VentanaProgreso {
    Q_OBJECT

public:
    explicit frmProgresoGeneral(QWidget* padre = nullptr);
    ~frmProgresoGeneral() override;

    QLabel* lblAccion() const;
    QProgressBar* prgBar() const;

    // Un paso más de la barra; pasado el máximo la barra se queda llena.
    void Avanza();

    // El usuario no la cierra: la cierra quien la abrió al acabar.
    void reject() override {}

private:
    std::unique_ptr<Ui::frmProgresoGeneral> ui;
};
