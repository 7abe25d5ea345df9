#include "DatosCodBarras.h"

#include "frmSolicitudes.h"

#include "general/FechaTexto.h"
#include "plataforma/formularios/DataCombo.h"

#include <QLineEdit>
#include <QRadioButton>

namespace {

QString siNo(const QRadioButton& opcion)
{
    return opcion.isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

// Una caja de fecha que no tiene una fecha (vacía, o con un texto que nunca
// pasó su comprobación) da ceros: la primera hoja nunca lleva una fecha que
// el usuario no ha escrito.
QString fecha(const QLineEdit& caja)
{
    if (caja.text().isEmpty())
        return QStringLiteral("00000000");
    const QDate d = FechaTexto(caja.text());
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("00000000");
}

} // namespace

DatosCodBarras::DatosCodBarras(const frmSolicitudes& formulario)
    : f(formulario)
{
}

QString DatosCodBarras::CodigoSituacion() const
{
    return f.datos.optActivo->isChecked() ? QStringLiteral("A") : QStringLiteral("O");
}

QString DatosCodBarras::GeneraDatosCodBarras() const
{
    const auto& d = f.datos;
    QString situacion;
    if (CodigoSituacion() == QLatin1String("O")) {
        const QString textoCombo = d.cboSituaciones->Text();
        situacion = textoCombo == QLatin1String("Otra") ? d.txtSitAdm->text() : textoCombo;
    }
    // Mientras OptNo está marcada (una solicitud recuperada sin servicio de
    // salud marcado) no se sabe el servicio ni el carácter del destino.
    const bool sinServicio = d.OptNo->isChecked();
    const QString servicio = sinServicio ? QString()
                             : d.optSSNorva->isChecked() ? QStringLiteral("S")
                                                         : QStringLiteral("O");
    const QString caracter = sinServicio ? QString()
                             : d.optDefinitivo->isChecked() ? QStringLiteral("D")
                                                            : QStringLiteral("P");

    const QString campos[] = {
        siNo(*d.optForzoso),
        d.txtApellido1->text(),
        d.txtApellido2->text(),
        d.txtNombre->text(),
        d.txtDNI->text(),
        fecha(*d.txtFecNacimiento),
        d.txtTelefono->text(),
        siNo(*d.optPetConyugeSi),
        d.txtDNIConyuge->text(),
        d.txtConyuApellido1->text(),
        d.txtCOnyuApellido2->text(),
        d.txtConyuNombre->text(),
        siNo(*d.optDiscSi),
        d.txtTipoDisc->text(),
        d.txtAdaptaciones->text(),
        d.txtDomicilio->text(),
        d.txtLocalidad->text(),
        d.cboProvincia->Value(),
        d.txtCP->text(),
        d.cboCuerpo->Value(),
        d.cboGrupo->Value(),
        d.txtNRP->text(),
        fecha(*d.txtFechaIngreso),
        CodigoSituacion(),
        situacion,
        fecha(*d.txtFechaSit),
        servicio,
        d.txtSS->text(),
        caracter,
        d.cboPrefLocalidad->Value(),
        d.cboPrefProvincia->Value(),
        d.cboPrefArea->Value(),
        siNo(*d.optReingesoSi),
        fecha(*d.txtFecPosesion),
        d.txtPuesto->text(),
        d.txtLocalidadPuesto->text(),
        d.txtProvinciaPuesto->text(),
        siNo(*d.optAreaPrefSi),
        d.cboAreaPref->Value(),
    };
    static_assert(std::size(campos) == 39);
    QString resultado;
    for (const QString& campo : campos)
        resultado += campo + u'|';
    return resultado;
}
