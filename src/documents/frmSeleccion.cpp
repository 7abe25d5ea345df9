/*
 * Window that lists saved requests in a multi-column combo, filled from ModGeneral::rsSolicitudes
 * on load. Load and New hide it, load the catalogues, run the abreSolicitud callback and then
 * close it, which deletes it because of WA_DeleteOnClose. Load first puts the chosen file in the
 * shared ModGeneral::strFicheroSolicitud. Delete removes the document and its XML, rebuilds the
 * list with ListaSolicitudes, and then refills the combo or disables the controls.
 */
#include "frmSeleccion.h"
#include "general/IconoPrograma.h"
#include "plataforma/formularios/EventosControl.h"

#include "ListaSolicitudes.h"
#include "catalogues/CargaCombo.h"
#include "catalogues/ModCargaFicheros.h"
#include "general/VariablesGenerales.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"
#include "startup/frmProgreso.h"
#include "ui_frmSeleccion.h"

#include <QFile>

using plataforma::Botones;
using plataforma::EjecutaEvento;
using plataforma::Icono;
using plataforma::MsgBox;
using plataforma::Respuesta;

namespace {

const QVector<plataforma::ColumnaDatos> kColumnas{
    {QStringLiteral("DNI"), QStringLiteral("DNI"), false, 1300},
    {QStringLiteral("Categoría"), QStringLiteral("Cuerpo"), false, 1000},
    {QStringLiteral("Grupo"), QStringLiteral("Grupo"), false, 700},
    {QStringLiteral("Fichero"), QStringLiteral("Fichero"), false, 2600},
    {QStringLiteral("Descripción"), QStringLiteral("DescCuerpo"), false, 5000},
};
// Index 3 of kColumnas is the "Fichero" column; Columna(3) gives the file name that is opened or
// deleted.
constexpr int kColumnaFichero = 3;

// Elegida es una solicitud de la lista con su fila; un texto tecleado que no
// muestra ninguna no elige nada (no tiene fichero que abrir ni que borrar).
bool nadaElegido(const plataforma::DataCombo& combo)
{
    if (combo.ValorEnLista())
        return false;
    MsgBox(QStringLiteral("Seleccione una Solicitud"), Botones::Aceptar, Icono::Exclamacion,
           QStringLiteral("Solicitudes"));
    return true;
}

} // namespace

frmSeleccion::frmSeleccion(std::function<void()> abreSolicitud, QWidget* padre)
    : QWidget(padre)
    , ui(std::make_unique<Ui::frmSeleccion>())
    , m_abreSolicitud(std::move(abreSolicitud))
{
    ui->setupUi(this);
    ModGeneral::PreparaVentana(*this, true);
    setAttribute(Qt::WA_DeleteOnClose);
    ui->cboSolicitudes->SetColumnas(kColumnas);
    // Each button click calls its member handler through plataforma::AlPulsar, bound to this
    // window.
    const auto boton = [this](QPushButton* b, void (frmSeleccion::*manejador)()) {
        plataforma::AlPulsar(*b, *this, [this, manejador] { (this->*manejador)(); });
    };
    boton(ui->cmdCargar, &frmSeleccion::cmdCargar_Click);
    boton(ui->cmdNueva, &frmSeleccion::cmdNueva_Click);
    boton(ui->cmdBorrar, &frmSeleccion::cmdBorrar_Click);
    EjecutaEvento([this] { Form_Load(); });
}

frmSeleccion::~frmSeleccion() = default;

void frmSeleccion::Form_Load()
{
    // With no recordset, or an empty one, the combo is left unfilled.
    if (ModGeneral::rsSolicitudes && !ModGeneral::rsSolicitudes->Eof())
        ModCargaFicheros::CargaCombo(*ui->cboSolicitudes, ModGeneral::rsSolicitudes);
}

void frmSeleccion::abreFormulario()
{
    // close() comes last: with WA_DeleteOnClose it deletes this window, so no member may be used
    // after it.
    hide();
    MuestraCargaCatalogos();
    m_abreSolicitud();
    close();
}

void frmSeleccion::cmdCargar_Click()
{
    if (nadaElegido(*ui->cboSolicitudes))
        return;
    ModGeneral::strFicheroSolicitud = ui->cboSolicitudes->Columna(kColumnaFichero);
    abreFormulario();
}

void frmSeleccion::cmdNueva_Click()
{
    abreFormulario();
}

void frmSeleccion::cmdBorrar_Click()
{
    if (nadaElegido(*ui->cboSolicitudes))
        return;
    if (MsgBox(QStringLiteral("¿Desea borrar esta solicitud?"), Botones::SiNo, Icono::Pregunta,
               QStringLiteral("Borrar"))
        == Respuesta::No)
        return;
    // A reference to the global, so the assignment below changes the shared value, and the clear
    // at the end empties it again.
    QString& fichero = ModGeneral::strFicheroSolicitud;
    fichero = ui->cboSolicitudes->Columna(kColumnaFichero);
    // Desde aquí nada detiene el borrado: un fichero que ya no está o que no
    // se deja borrar se salta, como cualquier otro paso que falle.
    const QString carpeta = ModCargaFicheros::strRutaSolicitudes;
    QFile::remove(carpeta + fichero);
    // chopped(3) drops the extension letters, so "ABC.doc" becomes "ABC." plus "xml", giving
    // "ABC.xml", the request's XML.
    QFile::remove(carpeta + fichero.chopped(3) + QStringLiteral("xml"));
    qint16 quedan = 0;
    // ListaSolicitudes receives the first nine characters of the file name and returns how many
    // requests remain; if it fails inside Intenta, quedan stays 0 and the controls are disabled.
    plataforma::Intenta([&] { quedan = ListaSolicitudes(fichero.left(9)); });
    if (quedan != 0) {
        plataforma::Intenta([this] { ModCargaFicheros::CargaCombo(*ui->cboSolicitudes, ModGeneral::rsSolicitudes); });
    } else {
        ui->cmdCargar->setEnabled(false);
        ui->cmdBorrar->setEnabled(false);
        ui->cboSolicitudes->setEnabled(false);
    }
    // The deleted entry is no longer selected, so Load and Delete need a new choice.
    ui->cboSolicitudes->SetValue(QString());
    fichero.clear();
}
