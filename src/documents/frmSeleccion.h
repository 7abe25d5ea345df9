#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class frmSeleccion;
}

// Selector de las solicitudes guardadas del usuario: cargar una, empezar una
// nueva o borrar una. Tras la ventana de carga abre el formulario de la
// solicitud con la función que recibe (la del arranque) y se cierra.
class frmSeleccion : public QWidget {
    Q_OBJECT

public:
    explicit frmSeleccion(std::function<void()> abreSolicitud, QWidget* padre = nullptr);
    ~frmSeleccion() override;

private:
    void Form_Load();
    void cmdCargar_Click();
    void cmdNueva_Click();
    void cmdBorrar_Click();
    // Ventana de carga, formulario y fin del selector.
    void abreFormulario();

    std::unique_ptr<Ui::frmSeleccion> ui;
    std::function<void()> m_abreSolicitud;
};
