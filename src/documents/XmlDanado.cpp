/*
 * Keeps a process-wide set of XML paths that were damaged when their request was loaded, and asks
 * once before a save overwrites one. RecuerdaXmlDanado adds or removes a path as each load
 * reports. ConfirmaSustituirXmlDanado lets the save go ahead for any path not in the set, and
 * drops the path after a yes, so later saves no longer ask.
 */
#include "XmlDanado.h"

#include "plataforma/nucleo/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Una ruta por fichero, la escriba quien la escriba.
QString clave(const QString& ruta)
{
    // Both functions key on the cleaned absolute path, so "a/./b.xml" and "a/b.xml" reach the same
    // entry.
    return QDir::cleanPath(QFileInfo(ruta).absoluteFilePath());
}

QSet<QString>& danados()
{
    static QSet<QString> rutas;
    return rutas;
}

} // namespace

void RecuerdaXmlDanado(const QString& rutaXml, bool danado)
{
    if (danado)
        danados().insert(clave(rutaXml));
    else
        danados().remove(clave(rutaXml));
}

bool ConfirmaSustituirXmlDanado(const QString& rutaXml)
{
    const QString ruta = clave(rutaXml);
    if (!danados().contains(ruta))
        return true;
    using namespace plataforma;
    const Respuesta respuesta = MsgBox(
        QStringLiteral("El fichero con las listas de esta solicitud (%1) está dañado y no se ha podido leer: "
                       "las plazas, los cursos y los documentos se han recuperado vacíos.\n\n"
                       "¿Desea sustituirlo por las listas que tiene ahora la solicitud?")
            .arg(QFileInfo(rutaXml).fileName()),
        Botones::SiNo, Icono::Exclamacion, QStringLiteral("Guardar Solicitud"));
    if (respuesta != Respuesta::Si)
        return false;
    danados().remove(ruta);
    return true;
}
