#include "Main.h"

#include "AbreSolicitud.h"
#include "catalogues/ModCargaFicheros.h"
#include "documents/ListaSolicitudes.h"
#include "documents/ParSolicitud.h"
#include "documents/frmSeleccion.h"
#include "users/EstadoSesion.h"
#include "catalogues/Programa.h"
#include "plataforma/formularios/AlVerse.h"
#include "startup/frmProgreso.h"
#include "users/frmUsuario.h"

using namespace ModCargaFicheros;

namespace {

// Lo que el arranque deja para cuando ya se ve la ventana de entrada: nada de
// esto hace falta para mostrarla ni para iniciar sesión, y todo está hecho
// antes de que Main siga tras la entrada.
void TrasVerEntrada()
{
    // Un guardado que murió a mitad se termina o se descarta antes de que
    // nadie vea la lista: cada solicitud queda con su par entero, el nuevo o
    // el anterior, y sin carpetas ocultas con datos personales.
    ParSolicitud::Recupera(strRutaSolicitudes);
}

} // namespace

void Main()
{
    strRutaFicheros = Programa::Carpeta() + QStringLiteral("/ficheros/");
    strRutaSolicitudes = Programa::Carpeta() + QStringLiteral("/ficheros/temp/");
    // El único catálogo que se carga antes de iniciar sesión: la lista de
    // solicitudes guardadas necesita la descripción de los Cuerpos.
    CargaCuerpos(rsCuerpos);

    plataforma::TrabajoAlVerse trasVerEntrada(TrasVerEntrada);
    const bool dentro = IniciaSesion(Programa::Carpeta());
    trasVerEntrada.Termina();
    // Sin una entrada aceptada no queda ninguna ventana abierta y el programa
    // acaba sin haber cargado nada más.
    if (!dentro)
        return;

    // Sin solicitudes guardadas se empieza una nueva; con alguna, el selector
    // (que no espera) carga los catálogos y abre la elegida.
    if (ListaSolicitudes(ModGeneral::strDNIUsuario) < 1) {
        MuestraCargaCatalogos();
        AbreSolicitud();
        return;
    }
    (new frmSeleccion(AbreSolicitud))->show();
}
