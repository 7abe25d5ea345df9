#include "DatosCodBarras.h"

#include "frmSolicitudes.h"

#include "documents/CodigoBarras.h"
#include "general/FechaTexto.h"
#include "plataforma/formularios/DataCombo.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>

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

DatosCodBarras::ListaCampos DatosCodBarras::Campos() const
{
    const auto& d = f.datos;
    QString situacion;
    const QWidget* cajaSituacion = nullptr;
    if (CodigoSituacion() == QLatin1String("O")) {
        const QString textoCombo = d.cboSituaciones->Text();
        const bool libre = textoCombo == QLatin1String("Otra");
        situacion = libre ? d.txtSitAdm->text() : textoCombo;
        cajaSituacion = libre ? static_cast<const QWidget*>(d.txtSitAdm) : d.cboSituaciones;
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
    const auto caja = [](const QLineEdit* c) { return Campo{c->text(), c}; };

    Campo campos[] = {
        {siNo(*d.optForzoso)},
        caja(d.txtApellido1),
        caja(d.txtApellido2),
        caja(d.txtNombre),
        caja(d.txtDNI),
        {fecha(*d.txtFecNacimiento)},
        caja(d.txtTelefono),
        {siNo(*d.optPetConyugeSi)},
        caja(d.txtDNIConyuge),
        caja(d.txtConyuApellido1),
        caja(d.txtCOnyuApellido2),
        caja(d.txtConyuNombre),
        {siNo(*d.optDiscSi)},
        caja(d.txtTipoDisc),
        caja(d.txtAdaptaciones),
        caja(d.txtDomicilio),
        caja(d.txtLocalidad),
        {d.cboProvincia->Value()},
        caja(d.txtCP),
        {d.cboCuerpo->Value()},
        {d.cboGrupo->Value()},
        caja(d.txtNRP),
        {fecha(*d.txtFechaIngreso)},
        {CodigoSituacion()},
        {situacion, cajaSituacion},
        {fecha(*d.txtFechaSit)},
        {servicio},
        caja(d.txtSS),
        {caracter},
        {d.cboPrefLocalidad->Value()},
        {d.cboPrefProvincia->Value()},
        {d.cboPrefArea->Value()},
        {siNo(*d.optReingesoSi)},
        {fecha(*d.txtFecPosesion)},
        caja(d.txtPuesto),
        caja(d.txtLocalidadPuesto),
        caja(d.txtProvinciaPuesto),
        {siNo(*d.optAreaPrefSi)},
        {d.cboAreaPref->Value()},
    };
    // Un campo de más o de menos no compila.
    return std::to_array(campos);
}

QString DatosCodBarras::GeneraDatosCodBarras() const
{
    return junta(Campos());
}

QString DatosCodBarras::junta(const ListaCampos& campos)
{
    QString resultado;
    for (const Campo& campo : campos)
        resultado += campo.texto + u'|';
    return resultado;
}

QStringList DatosCodBarras::CamposDemasiadoLargos(const std::function<bool(const QString& datos)>& cabe) const
{
    ListaCampos campos = Campos();
    if (cabe(junta(campos)))
        return {};
    // Lo más largo tal como va en el código, antes; a igualdad, el orden del
    // formulario. Un texto guardado muy por encima del límite de su caja es
    // siempre de los primeros.
    QList<int> escritos;
    for (int i = 0; i < int(campos.size()); ++i)
        if (campos[i].caja && !campos[i].texto.isEmpty())
            escritos << i;
    const auto enCodigo = [&](int i) { return ModWord::NormalizaTextoCodigo(campos[i].texto).size(); };
    std::stable_sort(escritos.begin(), escritos.end(), [&](int a, int b) { return enCodigo(a) > enCodigo(b); });

    QList<int> nombrados;
    for (const int i : escritos) {
        campos[i].texto.clear();
        nombrados << i;
        if (cabe(junta(campos)))
            break;
    }
    std::sort(nombrados.begin(), nombrados.end());
    QStringList etiquetas;
    for (const int i : nombrados)
        if (const QString e = Etiqueta(*campos[i].caja); !etiquetas.contains(e))
            etiquetas << e;
    return etiquetas;
}

QString DatosCodBarras::Etiqueta(const QWidget& caja) const
{
    // El texto de su etiqueta y, si otra etiqueta dice lo mismo (el nombre y
    // los apellidos del otro concursante), el título de su recuadro.
    QString recuadro;
    for (const QWidget* w = caja.parentWidget(); w && recuadro.isEmpty(); w = w->parentWidget())
        if (const auto* marco = qobject_cast<const QGroupBox*>(w))
            recuadro = marco->title();
    const QList<QLabel*> etiquetas = f.findChildren<QLabel*>();
    for (const QLabel* etiqueta : etiquetas) {
        if (etiqueta->buddy() != &caja)
            continue;
        const QString texto = etiqueta->text();
        const auto mismoTexto = [&](const QLabel* otra) { return otra != etiqueta && otra->text() == texto; };
        if (!recuadro.isEmpty() && std::any_of(etiquetas.begin(), etiquetas.end(), mismoTexto))
            return texto + QStringLiteral(" (") + recuadro + u')';
        return texto;
    }
    // Sin etiqueta propia (la situación y el otro servicio de salud): su recuadro.
    return recuadro.isEmpty() ? caja.objectName() : recuadro;
}
