// Lo común a las mediciones de la impresión: una copia de la instalación de
// ejemplo con los catálogos cargados y un formulario de solicitud relleno.
#pragma once

#include "app/AbreSolicitud.h"
#include "catalogues/CargaCatalogos.h"
#include "catalogues/ModCargaFicheros.h"
#include "catalogues/Programa.h"
#include "form/frmSolicitudes.h"
#include "general/VariablesGenerales.h"
#include "plataforma/formularios/DataCombo.h"
#include "users/EstadoSesion.h"
#include "users/Validacion.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>

namespace medicion_impresion {

using namespace ModCargaFicheros;

// Una copia de la instalación de ejemplo con los catálogos cargados.
inline void PreparaInstalacion(const QString& carpeta)
{
    // Copies every file of the build's sample installation into carpeta with the same subfolder
    // layout, except the ormedal executable and shared libraries.
    const QString origen = QStringLiteral(PROGRAMA_EJEMPLO);
    QDirIterator it(origen, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString relativa = QDir(origen).relativeFilePath(ruta);
        if (relativa == QLatin1String("ormedal") || relativa.endsWith(QLatin1String(".so")))
            continue;
        // QFile::copy does not create missing parent folders, so each file's folder is made first;
        // a target that already exists is left as it was.
        QDir().mkpath(QFileInfo(carpeta + u'/' + relativa).path());
        QFile::copy(ruta, carpeta + u'/' + relativa);
    }
    // The temp folder is where strRutaSolicitudes points below, so it has to exist before any
    // request is saved there.
    QDir().mkpath(carpeta + QStringLiteral("/ficheros/temp"));
    Programa::FijaCarpeta(carpeta);
    strRutaFicheros = carpeta + QStringLiteral("/ficheros/");
    strRutaSolicitudes = strRutaFicheros + QStringLiteral("temp/");
    // Sets a registered session for a fixed NIF and adds that user to the copied user list only
    // when it is missing, so repeated runs over the same copy don't duplicate it.
    ModGeneral::strDNIUsuario = QStringLiteral("12345678Z");
    ModGeneral::bUsuarioRegistrado = true;
    Validacion::CargaUsuarios(carpeta + QStringLiteral("/usuarios.xml"));
    if (!Validacion::ExisteUsuario(ModGeneral::strDNIUsuario))
        Validacion::AltaUsuario(ModGeneral::strDNIUsuario, QStringLiteral("CLAVE"));
    // Cuerpos first, then the catalogues, in the same order bench_carga times as the program's
    // start-up load.
    CargaCuerpos(rsCuerpos);
    CargaSinVentana ventana;
    CargaCatalogos(ventana);
}

inline void AnadePlazas(plataforma::RecordsetPtr& rs, int n, int primerCodigo)
{
    // Adds n records with IdSolicitud and Orden both running 1..n and codes from primerCodigo+1: n
    // = 3 with primerCodigo 10000 gives codes 10001, 10002 and 10003.
    for (int orden = 1; orden <= n; ++orden) {
        rs->AddNew();
        rs->SetValor(QStringLiteral("IdSolicitud"), orden);
        rs->SetValor(QStringLiteral("Orden"), orden);
        rs->SetValor(QStringLiteral("CodConvocatoria"), QString::number(primerCodigo + orden));
        rs->SetValor(QStringLiteral("NomConvocatoria"), QStringLiteral("Centro de Salud de Valdoria Norte %1").arg(orden));
        rs->SetValor(QStringLiteral("Consejeria"), QStringLiteral("Consejería de Sanidad"));
        rs->SetValor(QStringLiteral("Localidad"), QStringLiteral("Villanueva de la Serena (Valdoria)"));
        rs->SetValor(QStringLiteral("Area"), QStringLiteral("Área de Salud Valdoria Norte"));
        rs->Update();
    }
}

// El formulario de una solicitud con sus datos personales y las plazas dadas
// (se añaden la primera vez).
inline frmSolicitudes* AbreSolicitudConPlazas(int vacantes, int resultas)
{
    // Processing pending events lets the form opened by AbreSolicitud settle before it is read
    // back as the current request form.
    AbreSolicitud();
    QApplication::processEvents();
    auto* f = qobject_cast<frmSolicitudes*>(ModGeneral::frmSolicitudActual.data());
    f->datos.cboCuerpo->SetValue(QStringLiteral("10101"));
    f->datos.cboGrupo->SetValue(QStringLiteral("A1"));
    f->datos.txtNombre->setText(QStringLiteral("María José"));
    f->datos.txtApellido1->setText(QStringLiteral("Peña"));
    f->datos.txtApellido2->setText(QStringLiteral("Núñez"));
    f->datos.txtFecNacimiento->setText(QStringLiteral("07/03/1985"));
    f->datos.txtDomicilio->setText(QStringLiteral("Calle Mayor, 3, 2º izquierda"));
    // Places are added only while the vacancy list is still empty, so later calls in the same
    // process keep the first counts and ignore the ones passed.
    if (rsVacantesSolicitadas->RecordCount() == 0) {
        AnadePlazas(rsVacantesSolicitadas, vacantes, 10000);
        AnadePlazas(rsResultasSolicitadas, resultas, 20000);
    }
    f->tabPrincipal()->setCurrentIndex(1);
    f->tabPrincipal()->setCurrentIndex(0);
    return f;
}

} // namespace medicion_impresion
