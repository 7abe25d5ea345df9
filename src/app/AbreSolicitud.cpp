#include "AbreSolicitud.h"

#include "catalogues/ModCargaFicheros.h"
#include "documents/CargaSolicitud.h"
#include "form/AccesoFormulario.h"
#include "form/frmSolicitudes.h"
#include "general/VariablesGenerales.h"
#include "plataforma/procesador/ServicioProcesador.h"
#include "users/EstadoSesion.h"

#include <QLineEdit>

void AbreSolicitud()
{
    auto* formulario = new frmSolicitudes;
    ModGeneral::frmSolicitudActual = formulario;
    // La carga del formulario corre al mostrarse, antes de seguir aquí.
    formulario->show();
    // La primera impresión no espera a que arranque el procesador: arranca
    // ya, en segundo plano, mientras se rellena la solicitud.
    plataforma::procesador::servicioProcesador()->prepara();
    formulario->datos.txtDNI->setText(ModGeneral::strDNIUsuario);
    formulario->datos.txtDNI->setEnabled(false);
    if (!ModGeneral::strFicheroSolicitud.isEmpty()) {
        AccesoFormulario acceso(*formulario);
        CargaSolicitud(ModGeneral::strFicheroSolicitud, ModCargaFicheros::strRutaSolicitudes, acceso);
    }
}
