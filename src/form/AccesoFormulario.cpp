/*
 * Adapts frmSolicitudes to the FormularioSolicitud interface. Each override forwards to the
 * wrapped form: some read the data tab's controls directly, and the rest call the form's own
 * member of the same name. The code below can therefore reach the form without knowing its type.
 * The reference member means the form must outlive this object.
 */
#include "AccesoFormulario.h"

#include "DatosCodBarras.h"
#include "frmSolicitudes.h"

#include "plataforma/formularios/DataCombo.h"

#include <QLineEdit>
#include <QRadioButton>

AccesoFormulario::AccesoFormulario(frmSolicitudes& formulario)
    : f(formulario)
{
}

const ColeccionControles& AccesoFormulario::Controles() const
{
    return f.Controles();
}

QString AccesoFormulario::TextoDNI() const
{
    return f.datos.txtDNI->text();
}

QString AccesoFormulario::ValorCuerpo() const
{
    return f.datos.cboCuerpo->Value();
}

QString AccesoFormulario::ValorGrupo() const
{
    return f.datos.cboGrupo->Value();
}

bool AccesoFormulario::OptNo() const
{
    return f.datos.OptNo->isChecked();
}

QTimer& AccesoFormulario::Timer1()
{
    return f.Timer1();
}

QAction* AccesoFormulario::mnuP(int indice) const
{
    return f.mnuP(indice);
}

QWidget& AccesoFormulario::Ventana()
{
    return f;
}

void AccesoFormulario::SeleccionaPlazasRS()
{
    f.SeleccionaPlazasRS();
}

// Each call builds a fresh DatosCodBarras over the form and lets it pick, with the caller's cabe
// test, the fields that do not fit.
QStringList AccesoFormulario::CamposDemasiadoLargos(const std::function<bool(const QString& datos)>& cabe) const
{
    return DatosCodBarras(f).CamposDemasiadoLargos(cabe);
}
