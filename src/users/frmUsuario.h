#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmUsuario;
}

// Ventana de entrada: el DNI y, si el DNI tiene contraseña, la contraseña.
// Al cerrarse deja fijados strDNIUsuario, bUsuarioRegistrado y bAccesoValido.
class frmUsuario : public QDialog {
    Q_OBJECT

public:
    // Carga el almacén de usuarios de la carpeta del programa.
    explicit frmUsuario(const QString& carpetaPrograma, QWidget* padre = nullptr);
    ~frmUsuario() override;

    // Si el almacén no pudo cargarse, la ventana se cierra sin llegar a verse.
    int exec() override;

private:
    void txtDNI_GotFocus();
    void txtDNI_KeyPress(int& KeyAscii);
    void txtDNI_KeyUp(int KeyCode);
    void txtDNI_LostFocus();
    void cmdAceptarDNI_Click();
    void cmdAceptarPwd_Click();
    void cmdSalir_Click();

    // Muestra u oculta lo de la contraseña; Intro acepta lo que se está pidiendo.
    void pidePassword(bool pedir);

    std::unique_ptr<Ui::frmUsuario> ui;
    bool m_almacenCargado = false;
};

// Entrada al programa: muestra la ventana de entrada modal y devuelve si se
// aceptó (bAccesoValido).
bool IniciaSesion(const QString& carpetaPrograma);
