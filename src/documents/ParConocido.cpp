#include "ParConocido.h"

#include "plataforma/nucleo/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

// Una ruta por par, la escriba quien la escriba.
QString clave(const QString& carpeta, const QString& nombreDoc)
{
    return QDir::cleanPath(QFileInfo(carpeta + nombreDoc).absoluteFilePath());
}

bool preguntaSiSustituye(const QString& texto)
{
    using namespace plataforma;
    return MsgBox(texto, Botones::SiNo, Icono::Exclamacion, QStringLiteral("Guardar Solicitud")) == Respuesta::Si;
}

} // namespace

ParConocido& ParConocido::De(QWidget& ventana)
{
    if (auto* conocido = ventana.findChild<ParConocido*>(QString(), Qt::FindDirectChildrenOnly))
        return *conocido;
    return *new ParConocido(&ventana);
}

void ParConocido::Recuperando(const QString& carpeta, const QString& nombreDoc)
{
    // La huella antes de leer: si otra ventana lo cambia mientras se lee, el
    // guardado lo verá cambiado y preguntará.
    m_ruta = clave(carpeta, nombreDoc);
    m_huella = ParSolicitud::Huella(carpeta, nombreDoc);
    m_estado = Estado::CargaFallida;
}

void ParConocido::Recuperado(bool xmlDanado)
{
    m_estado = xmlDanado ? Estado::XmlDanado : Estado::Entero;
}

bool ParConocido::ConfirmaSustituir(const QString& carpeta, const QString& nombreDoc, const HuellaPar& ahora) const
{
    // Sin par en su sitio no se pierde nada (también si otra ventana lo borró).
    if (ahora.Vacia())
        return true;
    if (m_ruta != clave(carpeta, nombreDoc) || m_huella != ahora) {
        // Sea lo que sea lo que tenía la ventana, lo guardado ahora es otra
        // cosa: esta pregunta vale también por las de abajo.
        return preguntaSiSustituye(
            QStringLiteral("La solicitud %1 se ha guardado desde otra ventana mientras la tenía abierta en esta.\n\n"
                           "¿Desea sustituir la solicitud guardada desde la otra ventana por la de esta ventana?")
                .arg(nombreDoc));
    }
    switch (m_estado) {
    case Estado::Entero:
        return true;
    case Estado::XmlDanado: {
        const QString xml = guardado::XmlDe(nombreDoc);
        return preguntaSiSustituye(
            QStringLiteral("El fichero con las listas de esta solicitud (%1) está dañado y no se ha podido leer: "
                           "las plazas, los cursos y los documentos se han recuperado vacíos.\n\n"
                           "¿Desea sustituirlo por las listas que tiene ahora la solicitud?")
                .arg(xml));
    }
    case Estado::CargaFallida:
        return preguntaSiSustituye(
            QStringLiteral("La solicitud guardada %1 no se ha podido recuperar entera: el formulario no tiene todo "
                           "lo que se guardó en ella.\n\n"
                           "¿Desea sustituirla por lo que tiene ahora el formulario?")
                .arg(nombreDoc));
    }
    return false;
}

void ParConocido::Escrito(const QString& carpeta, const QString& nombreDoc, const HuellaPar& puesto)
{
    m_ruta = clave(carpeta, nombreDoc);
    m_huella = puesto;
    m_estado = Estado::Entero;
}
