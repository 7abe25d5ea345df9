#pragma once

#include "plataforma/formularios/VentanaProgreso.h"

#include <memory>

namespace Ui {
class frmProgreso;
}

// Ventana de carga: al mostrarse carga todos los catálogos salvo el de
// Cuerpos, con una barra de progreso, y no se deja cerrar hasta acabar. La
// carga empieza cuando la ventana ya está en pantalla y pintada.
class frmProgreso : public plataforma::VentanaProgreso {
    Q_OBJECT

public:
    explicit frmProgreso(QWidget* padre = nullptr);
    ~frmProgreso() override;

    // La carga llegó al final (paso 690).
    bool CargaTerminada() const { return bCargaTerminada; }

    void reject() override;

protected:
    void alQuedarALaVista() override;

private:
    void Form_Activate();
    void cmdContinuar_Click();

    std::unique_ptr<Ui::frmProgreso> ui;
    bool bCargaTerminada = false;
    bool m_activada = false;
    // Tras avisar de un fallo la ventana ya se puede cerrar.
    bool m_falloAvisado = false;
    bool m_punteroOcupado = false;
};

// Muestra la ventana de carga de forma modal. Si la carga no llega al final,
// el programa termina: el formulario no puede abrirse sin sus catálogos.
void MuestraCargaCatalogos();
