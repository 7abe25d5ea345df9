#pragma once

#include <QString>
#include <memory>

class QTemporaryDir;

// El par de una solicitud guardada, el documento y su XML, se cambia entero o
// no se cambia: el par nuevo se escribe en una carpeta oculta dentro de la de
// las solicitudes y solo cuando los dos están completos sustituyen al par
// anterior. Si la sustitución falla a medias, el anterior vuelve a su sitio.
class ParSolicitud {
public:
    // nombreDoc: el nombre de la solicitud con ".doc"; el XML se llama igual
    // con ".xml" en lugar de las cuatro últimas letras.
    ParSolicitud(const QString& carpeta, const QString& nombreDoc);
    ~ParSolicitud();
    ParSolicitud(const ParSolicitud&) = delete;
    ParSolicitud& operator=(const ParSolicitud&) = delete;

    QString NombreDoc() const { return m_doc; }
    QString NombreXml() const { return m_xml; }
    // Carpeta del par nuevo, con "/" al final; se crea la primera vez.
    // Lanza ErrorPrograma si la carpeta de las solicitudes no la admite.
    QString CarpetaNueva();

    // Sustituye el par guardado por el nuevo. Lanza ErrorPrograma, con el
    // par anterior intacto, si falta alguno de los nuevos o no se pueden poner.
    void Confirma();

private:
    QString m_carpeta;
    QString m_doc;
    QString m_xml;
    std::unique_ptr<QTemporaryDir> m_nueva;
};
