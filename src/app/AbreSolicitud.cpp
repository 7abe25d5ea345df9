#include "AbreSolicitud.h"

#include "form/frmSolicitudes.h"
#include "general/VariablesGenerales.h"
#include "users/EstadoSesion.h"

#include <QLineEdit>

void AbreSolicitud()
{
    auto* formulario = new frmSolicitudes;
    ModGeneral::frmSolicitudActual = formulario;
    // La carga del formulario corre al mostrarse, antes de seguir aquí.
    formulario->show();
    formulario->datos.txtDNI->setText(ModGeneral::strDNIUsuario);
    formulario->datos.txtDNI->setEnabled(false);
    // Las solicitudes guardadas se cargan cuando el programa sepa listarlas.
}
