#pragma once

#include <QDialog>
#include <array>
#include <memory>

class QLineEdit;

namespace Ui {
class frmCreaPwd;
}

// Ventana de la contraseña de un DNI: la primera vez que un usuario nuevo
// guarda una solicitud y cuando la cambia. Quien la abre fija strDNI y la
// muestra modal; no se le dice si la contraseña quedó puesta.
class frmCreaPwd : public QDialog {
    Q_OBJECT

public:
    explicit frmCreaPwd(QWidget* padre = nullptr);
    ~frmCreaPwd() override;

    // DNI cuya contraseña se pone.
    QString strDNI;

private:
    void cmdAceptar_Click();
    void vaciaCasillas();

    std::unique_ptr<Ui::frmCreaPwd> ui;
    // Las dos casillas por su índice: la 1 es la primera, la 0 la repetición.
    std::array<QLineEdit*, 2> txtPwd{};
};
