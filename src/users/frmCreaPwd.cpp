/*
 * Sets the password of strDNI: both boxes must hold the same text of at least six characters, and
 * then the DNI's entry in the user store is replaced and saved.
 */
#include "frmCreaPwd.h"
#include "plataforma/formularios/EventosControl.h"

#include "Iconos.h"
#include "Validacion.h"
#include "plataforma/nucleo/Errores.h"
#include "general/IconoPrograma.h"
#include "plataforma/nucleo/MsgBox.h"
#include "ui_frmCreaPwd.h"

using plataforma::Botones;
using plataforma::Icono;

frmCreaPwd::frmCreaPwd(QWidget* padre)
    : QDialog(padre)
    , ui(std::make_unique<Ui::frmCreaPwd>())
{
    CargaIconosUsuarios();
    ui->setupUi(this);
    ModGeneral::PreparaVentana(*this, true);
    txtPwd = {ui->txtPwd_0, ui->txtPwd_1};
    plataforma::AlPulsar(*ui->cmdAceptar, *this, [this] { cmdAceptar_Click(); });
}

frmCreaPwd::~frmCreaPwd() = default;

void frmCreaPwd::vaciaCasillas()
{
    txtPwd[0]->clear();
    txtPwd[1]->clear();
    // Focus returns to txtPwd[1], the box whose text becomes the password.
    txtPwd[1]->setFocus();
}

void frmCreaPwd::cmdAceptar_Click()
{
    const QString pwd = txtPwd[1]->text();
    // Length is checked first, so short entries never reach the match message.
    if (pwd.size() < 6 || txtPwd[0]->text().size() < 6) {
        plataforma::MsgBox(QStringLiteral("El password debe tener al menos 6 caracteres"));
        vaciaCasillas();
        return;
    }
    if (pwd != txtPwd[0]->text()) {
        plataforma::MsgBox(QStringLiteral("Escriba la misma contraseña en las dos casillas"));
        vaciaCasillas();
        return;
    }

    // Removing first leaves one entry per DNI, since AltaUsuario appends and its save writes both
    // changes; the hash is of upper-cased text, so abcdef and ABCDEF are one password.
    Validacion::BajaUsuario(strDNI);
    // La ventana se abre en mitad de un guardado: si el almacén no se puede
    // escribir se avisa y el guardado sigue, en vez de acabar el programa.
    if (const auto error = plataforma::Intenta([&] { Validacion::AltaUsuario(strDNI, pwd.toUpper()); }))
        plataforma::MsgBox(QStringLiteral("No se ha podido guardar la contraseña: %1").arg(error->descripcion()),
                           Botones::Aceptar, Icono::Exclamacion);
    accept();
}
