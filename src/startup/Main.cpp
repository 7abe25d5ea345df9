#include "Main.h"

#include "catalogues/ModCargaFicheros.h"
#include "catalogues/Programa.h"
#include "frmProgreso.h"

using namespace ModCargaFicheros;

void Main()
{
    strRutaFicheros = Programa::Carpeta() + QStringLiteral("/ficheros/");
    strRutaSolicitudes = Programa::Carpeta() + QStringLiteral("/ficheros/temp/");
    // El único catálogo que se carga antes de iniciar sesión: la lista de
    // solicitudes guardadas necesita la descripción de los Cuerpos.
    CargaCuerpos(rsCuerpos);

    // Aquí entran el inicio de sesión (frmUsuario, que fija bAccesoValido) y la
    // lista de solicitudes guardadas del usuario, que lleva al selector.
    MuestraCargaCatalogos();
    // Y aquí, AbreSolicitud con el formulario de la solicitud.
}
