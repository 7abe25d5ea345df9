#pragma once

#include "ControlesPrueba.h"

#include "catalogues/CargaCombo.h"
#include "catalogues/Catalogos.h"

#include <QLabel>
#include <QPushButton>

// Una de las dos pestañas de plazas elegidas, con sus controles y sus listas,
// para que cada prueba valga para Vacantes y Resultas.
struct Lado {
    bool vacantes;
    int pestana;
    QString titulo;
    QLineEdit* orden;
    QLineEdit* codigo;
    QLineEdit* descripcion;
    QLineEdit* id;
    plataforma::DataCombo* puesto;
    plataforma::DataGrid* rejilla;
    QPushButton* aceptar;
    QPushButton* cancelar;
    QPushButton* modificar;
    QPushButton* borrar;
    QPushButton* todas;
    plataforma::RecordsetPtr& lista;
    plataforma::RecordsetPtr& disponibles;
    qint16& modo;

    static Lado De(frmSolicitudes& f, bool vacantes)
    {
        using namespace ModCargaFicheros;
        auto& v = f.vacantes;
        auto& r = f.resultas;
        if (vacantes)
            return {true, 2, "Solicitud Vacantes", v.txtOrdenVacante, v.txtCodVacante, v.txtDescVacantes,
                    v.txtIdSolicitudVacantes, v.cboPuestoVacante, v.grdVacantes, v.cmdAceptarVacante,
                    v.cmdCancelarVacante, v.cmdUpdateVacante, v.cmdDelVacante, v.cmdTodasVacantes,
                    rsVacantesSolicitadas, rsVacantesCuerpo, f.modoVacante};
        return {false, 3, "Solicitud Resultas", r.txtOrdenResultas, r.txtCodResulta, r.txtDescResultas,
                r.txtIdSolicitudResultas, r.cboPuestoResultas, r.grdResultas, r.cmdAceptarResultas,
                r.cmdCancelarResultas, r.cmdUpdateResultas, r.cmdDelResultas, r.cmdInsertaTodasResultas,
                rsResultasSolicitadas, rsResultasCuerpo, f.modoResultas};
    }

    // Los primeros códigos de las plazas disponibles, tal como se listan.
    QStringList Codigos(int n) const { return Prueba::Columna(disponibles, "CodConvocatoria").mid(0, n); }

    // Elige la plaza en su combo (con su orden, si se da) y pulsa Aceptar.
    void Acepta(const QString& codigo, const QString& ordenPedido = {})
    {
        if (!ordenPedido.isEmpty()) {
            orden->clear();
            Usuario::Teclea(*orden, ordenPedido);
        }
        Usuario::Elige(*puesto, codigo);
        Usuario::Pulsa(*aceptar);
    }

    void AceptaVarias(const QStringList& codigos)
    {
        for (const QString& c : codigos)
            Acepta(c);
    }

    // Valores de un campo de la lista, por IdSolicitud.
    QStringList PorId(const char* campo) const
    {
        const plataforma::RecordsetPtr copia = lista->Clone();
        copia->SetSort("IdSolicitud");
        return Prueba::Columna(copia, campo);
    }
};

namespace Prueba {

// El formulario con un Cuerpo y la pestaña del lado a la vista.
inline frmSolicitudes* EnPestana(ProgramaPrueba& programa, bool vacantes, const QString& cuerpo = "20101")
{
    frmSolicitudes* f = ConCuerpo(programa, cuerpo);
    if (f)
        f->tabPrincipal()->setCurrentIndex(vacantes ? 2 : 3);
    return f;
}

// Lista de plazas disponibles hecha a mano: códigos 60000 en adelante, todas
// del área 03 y la zona 10; ajusta cambia lo que haga falta de cada una.
inline plataforma::RecordsetPtr Plazas(int n, const std::function<void(int, plataforma::Recordset&)>& ajusta = {})
{
    plataforma::RecordsetPtr rs;
    ModCargaFicheros::CreaRSPlazas(rs);
    for (int i = 0; i < n; ++i) {
        rs->AddNew();
        rs->SetValor("CodConvocatoria", QString::number(60000 + i));
        rs->SetValor("NomConvocatoria", QStringLiteral("Plaza %1").arg(i));
        rs->SetValor("Consejeria", QStringLiteral("Complejo Hospitalario de Montecerro"));
        rs->SetValor("Localidad", QStringLiteral("Montecerro"));
        rs->SetValor("CodConsejeria", QStringLiteral("06"));
        rs->SetValor("CodLocalidad", QStringLiteral("7200700"));
        rs->SetValor("CodProvincia", QStringLiteral("72"));
        rs->SetValor("CodArea", QStringLiteral("03"));
        rs->SetValor("CodZona", QStringLiteral("10"));
        if (ajusta)
            ajusta(i, *rs);
        rs->Update();
    }
    return rs;
}

// Pone unas plazas hechas a mano como las disponibles del lado.
inline void PonDisponibles(Lado& lado, const plataforma::RecordsetPtr& plazas)
{
    lado.disponibles = plazas;
    ModCargaFicheros::CargaCombo(*lado.puesto, plazas);
}

} // namespace Prueba
