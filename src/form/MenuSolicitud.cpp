/*
 * Handles the five menu commands. Each one first resets the three mode flags, clears the Resultas,
 * Vacante and Curso panels and the grid selections. It then prints, saves, closes, opens the user
 * manual in a new word-processor instance, or changes the password. Every step goes through
 * Intenta, so a step that throws is dropped and the next one still runs.
 */
#include "MenuSolicitud.h"

#include "DatosCodBarras.h"
#include "frmSolicitudes.h"

#include "catalogues/ModCargaFicheros.h"
#include "catalogues/Programa.h"
#include "documents/ModWord.h"
#include "plataforma/formularios/DataGrid.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/procesador/Aplicacion.h"
#include "users/frmCreaPwd.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScopedValueRollback>

using namespace plataforma;

namespace {

int cuenta(const RecordsetPtr& rs)
{
    if (!rs)
        throw ErrorPrograma(NumError::ObjetoNoEstablecido);
    return rs->RecordCount();
}

// Throws when no help instance exists, so if creating it failed, each later help step fails on its
// own inside Intenta.
procesador::Aplicacion& ayuda(frmSolicitudes& f)
{
    if (!f.objWordAyuda)
        throw ErrorPrograma(NumError::ObjetoNoEstablecido);
    return *f.objWordAyuda;
}

} // namespace

MenuSolicitud::MenuSolicitud(frmSolicitudes& formulario)
    : f(formulario)
{
    for (const qint16 indice : {1000, 2000, 3000, 4000, 5000})
        connect(f.mnuP(indice), &QAction::triggered, this,
                [this, indice] { EjecutaEvento([this, indice] { mnuP_Click(indice); }); });
}

void MenuSolicitud::mnuP_Click(qint16 Index)
{
    QCoreApplication::processEvents();
    f.modoCurso = 1;
    f.modoResultas = 1;
    f.modoVacante = 1;
    // Desde aquí, el paso que falla se abandona y se sigue con el siguiente.
    {
        // Elegir un comando no mueve el foco: si los paneles se lo llevaran
        // (a pestañas que ni se ven), la caja que se estaba escribiendo
        // pasaría antes su comprobación de salida, una vez por panel.
        const QScopedValueRollback focoQuieto(f.bFocoQuieto, true);
        Intenta([this] { f.LimpiaResultas(); });
        Intenta([this] { f.LimpiaVacante(); });
        Intenta([this] { f.LimpiaCurso(); });
    }
    // Grid selections are cleared after the focus lock is released.
    Intenta([this] { f.cursos.grdCursos->LimpiaSeleccion(); });
    Intenta([this] { f.resultas.grdResultas->LimpiaSeleccion(); });
    Intenta([this] { f.vacantes.grdVacantes->LimpiaSeleccion(); });

    switch (Index) {
    case 1000: {
        bool completos = false;
        // If the check throws, completos stays false and the user is offered a draft instead.
        Intenta([&] { completos = ValidaCamposObligatorios(); });
        if (completos) {
            // Si los datos no se pueden leer, se imprime con los de antes.
            Intenta([this] { ModWord::strDatosCodBarras = DatosCodBarras(f).GeneraDatosCodBarras(); });
            Intenta([this] { f.GuardaSolicitud(true, false); });
        } else {
            // Starts as No, so a failed message box prints nothing.
            Respuesta r = Respuesta::No;
            Intenta([&] {
                r = MsgBox(QStringLiteral("Faltan datos por rellenar. ¿Desea imprimir una copia borrador de la "
                                          "solicitud?"),
                           Botones::SiNo, Icono::Pregunta, QStringLiteral("Copia Borrador"));
            });
            if (r == Respuesta::Si)
                Intenta([this] { f.GuardaSolicitud(true, true); });
        }
        break;
    }
    case 2000:
        Intenta([this] { f.GuardaSolicitud(false, false); });
        break;
    case 3000:
        Intenta([this] { f.close(); });
        break;
    case 4000:
        // Una instancia más cada vez; la cierra el usuario.
        Intenta([this] { f.objWordAyuda = procesador::Aplicacion::Nueva(); });
        Intenta([this] { ayuda(f).Documents().Add(Programa::Carpeta() + QStringLiteral("/Manual de Usuario.doc")); });
        Intenta([this] { ayuda(f).setVisible(true); });
        break;
    case 5000:
        Intenta([this] {
            frmCreaPwd ventana(&f);
            ventana.strDNI = f.datos.txtDNI->text();
            ventana.exec();
        });
        break;
    default:
        break;
    }
}

// Nombre, Primer Apellido and Fecha de nacimiento are checked in that order, stopping at the first
// empty one. After that, at least one vacancy or result must be chosen: 0 vacancies and 2 results
// passes.
bool MenuSolicitud::ValidaCamposObligatorios()
{
    bool resultado = true;
    const auto falta = [&resultado](const QString& texto) {
        resultado = false;
        Intenta([&] { MsgBox(texto, Botones::Aceptar, Icono::Exclamacion, QStringLiteral("Validación")); });
        return false;
    };
    const auto obligatorio = [&](const QLineEdit& caja, const QString& etiqueta) {
        bool vacio = false;
        // If reading the text throws, vacio stays false and the field counts as filled.
        Intenta([&] { vacio = caja.text().isEmpty(); });
        return !vacio || falta(QStringLiteral("El campo ") + etiqueta + QStringLiteral(" es obligatorio"));
    };
    const auto& d = f.datos;
    if (!obligatorio(*d.txtNombre, QStringLiteral("Nombre")) || !obligatorio(*d.txtApellido1, QStringLiteral("Primer Apellido"))
        || !obligatorio(*d.txtFecNacimiento, QStringLiteral("Fecha de nacimiento")))
        return resultado;
    bool sinPlazas = false;
    // If either recordset is null, cuenta throws, sinPlazas stays false, and no message is shown.
    Intenta([&] {
        sinPlazas = cuenta(ModCargaFicheros::rsVacantesSolicitadas) == 0
                    && cuenta(ModCargaFicheros::rsResultasSolicitadas) == 0;
    });
    if (sinPlazas)
        falta(QStringLiteral("No hay ninguna plaza seleccionada"));
    return resultado;
}
