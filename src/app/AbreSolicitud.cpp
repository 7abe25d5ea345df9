#include "AbreSolicitud.h"

#include "catalogues/ModCargaFicheros.h"
#include "documents/CargaSolicitud.h"
#include "form/AccesoFormulario.h"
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
    if (!ModGeneral::strFicheroSolicitud.isEmpty()) {
        AccesoFormulario acceso(*formulario);
        CargaSolicitud(ModGeneral::strFicheroSolicitud, ModCargaFicheros::strRutaSolicitudes, acceso);
    }
}
