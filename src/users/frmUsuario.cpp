#include "frmUsuario.h"

#include "EstadoSesion.h"
#include "Iconos.h"
#include "Validacion.h"
#include "plataforma/formularios/EventosControl.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"
#include "general/IconoPrograma.h"
#include "general/ModGeneral.h"
#include "general/PasoDNI.h"
#include "ui_frmUsuario.h"

#include <QDir>
#include <QTimer>

using plataforma::EventosControl;
using plataforma::Botones;
using plataforma::Icono;

frmUsuario::frmUsuario(const QString& carpetaPrograma, QWidget* padre)
    : QDialog(padre)
    , ui(std::make_unique<Ui::frmUsuario>())
{
    ui->setupUi(this);
    // Los iconos van aquí y no en el diseño: esta es la primera ventana del
    // programa, y los del diseño cargarían antes de verla todos los
    // complementos de imagen de Qt (IconoUsuarios).
    ui->cmdAceptarDNI->setIcon(IconoUsuarios(QStringLiteral("aceptar")));
    ui->cmdAceptarPwd->setIcon(IconoUsuarios(QStringLiteral("clave")));
    ui->cmdSalir->setIcon(IconoUsuarios(QStringLiteral("salir")));
    ModGeneral::PreparaVentana(*this, true);
    pidePassword(false);

    auto& dni = EventosControl::de(*ui->txtDNI);
    dni.GotFocus = [this] { txtDNI_GotFocus(); };
    dni.KeyPress = [this](int& KeyAscii) { txtDNI_KeyPress(KeyAscii); };
    dni.KeyUp = [this](int KeyCode, Qt::KeyboardModifiers) { txtDNI_KeyUp(KeyCode); };
    dni.LostFocus = [this] { txtDNI_LostFocus(); };
    plataforma::AlPulsar(*ui->cmdAceptarDNI, *this, [this] { cmdAceptarDNI_Click(); });
    plataforma::AlPulsar(*ui->cmdAceptarPwd, *this, [this] { cmdAceptarPwd_Click(); });
    plataforma::AlPulsar(*ui->cmdSalir, *this, [this] { cmdSalir_Click(); });

    m_almacenCargado = Validacion::CargaUsuarios(QDir(carpetaPrograma).filePath(QStringLiteral("usuarios.xml")));
}

frmUsuario::~frmUsuario()
{
    EventosControl::de(*ui->txtDNI).desconecta();
}

int frmUsuario::exec()
{
    if (!m_almacenCargado)
        return QDialog::Rejected;
    return QDialog::exec();
}

void frmUsuario::pidePassword(bool pedir)
{
    ui->lblPwd->setVisible(pedir);
    ui->txtPwd->setVisible(pedir);
    ui->cmdAceptarPwd->setVisible(pedir);
    ui->txtDNI->setEnabled(!pedir);
    (pedir ? ui->cmdAceptarPwd : ui->cmdAceptarDNI)->setDefault(true);
}

void frmUsuario::txtDNI_GotFocus()
{
    // En cola: el clic que dio el foco colocaría el cursor después.
    QTimer::singleShot(0, ui->txtDNI, &QLineEdit::selectAll);
}

void frmUsuario::txtDNI_KeyPress(int& KeyAscii)
{
    if (KeyAscii == '-' || KeyAscii == '.' || KeyAscii == ',')
        KeyAscii = 0;
}

void frmUsuario::txtDNI_KeyUp(int KeyCode)
{
    // Un solo paso por caja llena y nunca por una tecla que no escribe, de
    // modo que el foco queda en el botón de aceptar (PasoDNI.h).
    ModGeneral::PasaDNICompleto(*ui->txtDNI, KeyCode);
}

void frmUsuario::txtDNI_LostFocus()
{
    if (!ModGeneral::ValidaDNI(*ui->txtDNI)) {
        ui->txtDNI->clear();
        ui->txtDNI->setFocus();
    }
}

void frmUsuario::cmdAceptarDNI_Click()
{
    if (ui->txtDNI->text().isEmpty())
        return;
    ui->txtDNI->setText(ui->txtDNI->text().toUpper());
    if (!ModGeneral::ValidaDNI(*ui->txtDNI)) {
        plataforma::MsgBox(QStringLiteral("El DNI introducido no es válido"), Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    // Con el almacén dañado no se sabe si el DNI tiene contraseña: dejarlo
    // entrar sin ella abriría las solicitudes de quien sí la tiene.
    if (Validacion::AlmacenDanado()) {
        plataforma::MsgBox(QStringLiteral("No se puede iniciar sesión: ") + Validacion::TextoAlmacenDanado(),
                           Botones::Aceptar, Icono::Exclamacion);
        return;
    }
    if (Validacion::ExisteUsuario(ui->txtDNI->text())) {
        pidePassword(true);
        ModGeneral::bUsuarioRegistrado = true;
        ui->txtPwd->setFocus();
    } else {
        ModGeneral::strDNIUsuario = ui->txtDNI->text();
        ModGeneral::bUsuarioRegistrado = false;
        ModGeneral::bAccesoValido = true;
        accept();
    }
}

void frmUsuario::cmdAceptarPwd_Click()
{
    if (ui->txtDNI->text().isEmpty() || ui->txtPwd->text().isEmpty()) {
        plataforma::MsgBox(QStringLiteral("Es obligatorio rellenar Usuario y Password"), Botones::Aceptar,
                           Icono::Exclamacion);
        return;
    }
    if (Validacion::CompruebaPassword(ui->txtDNI->text().toUpper(), ui->txtPwd->text().toUpper())) {
        ModGeneral::strDNIUsuario = ui->txtDNI->text();
        ModGeneral::bAccesoValido = true;
        accept();
    } else {
        plataforma::MsgBox(QStringLiteral("Usuario no válido"), Botones::Aceptar, Icono::Exclamacion);
    }
}

void frmUsuario::cmdSalir_Click()
{
    reject();
}

bool IniciaSesion(const QString& carpetaPrograma)
{
    frmUsuario ventana(carpetaPrograma);
    ventana.exec();
    return ModGeneral::bAccesoValido;
}
