#pragma once

#include "MarcasPar.h"

#include <QString>
#include <optional>

// Cómo está un par guardado: cada guardado pone ficheros nuevos (otro nodo),
// y escribir encima de uno cambia su tamaño o su hora.
struct HuellaPar {
    guardado::Identidad doc;
    guardado::Identidad xml;

    // Ninguno de los dos está: no hay par que sustituir.
    bool Vacia() const
    {
        return doc.tipo == guardado::Identidad::Ausente && xml.tipo == guardado::Identidad::Ausente;
    }
    bool operator==(const HuellaPar&) const = default;
};

// El par de una solicitud guardada, el documento y su XML, se cambia entero o
// no se cambia, aunque el programa muera a mitad: el par nuevo se escribe en
// una carpeta oculta dentro de la de las solicitudes; cuando los dos están
// completos se deja en ella una marca y solo entonces sustituyen al anterior.
// Al arrancar (Recupera), una carpeta con marca se termina de poner y una sin
// marca se borra; la marca lleva la identidad de cada fichero del par, y solo
// se sustituye o se quita un fichero guardado que es exactamente el que el
// guardado encontró o puso. Mientras dura el guardado, la carpeta de las
// solicitudes está bloqueada para las demás ventanas del programa; donde el
// sistema de ficheros no sabe bloquear, se guarda igual.
//
// La carpeta oculta nace con otro nombre (".preparando-") y solo lleva el
// nombre de un guardado (".guardando-") cuando ya tiene dentro, entero, quién
// la hizo; y antes de borrarla se le cambia el nombre (".borrando-"). Así,
// sin bloqueo, un arranque sabe de cada una si es de un proceso muerto o ya
// no le sirve a nadie, aunque su dueño muriera al crearla o al borrarla.
class ParSolicitud {
public:
    // Otra ventana está guardando en la misma carpeta y no ha acabado tras la
    // espera, o sin bloqueo ha sustituido el par a la vez que esta: no se ha
    // escrito nada.
    struct Ocupada {};
    // Sin bloqueo: el par guardado ya no es aquel cuya huella dio
    // HuellaGuardada (otra ventana lo ha guardado entretanto). No se ha
    // escrito nada; el par nuevo sigue listo para otro Confirma.
    struct Cambiado {};

    // nombreDoc: el nombre de la solicitud con ".doc"; el XML se llama igual
    // con ".xml" en lugar de las cuatro últimas letras.
    ParSolicitud(const QString& carpeta, const QString& nombreDoc);
    ~ParSolicitud();
    ParSolicitud(const ParSolicitud&) = delete;
    ParSolicitud& operator=(const ParSolicitud&) = delete;

    QString NombreDoc() const { return m_doc; }
    QString NombreXml() const { return m_xml; }
    // Carpeta del par nuevo, con "/" al final. La primera vez bloquea la
    // carpeta de las solicitudes (lanza Ocupada si otra ventana la tiene
    // bloqueada, nunca por un bloqueo imposible), termina lo que dejó a medias
    // un guardado anterior y crea la carpeta nueva.
    // Lanza ErrorPrograma si la carpeta de las solicitudes no la admite.
    QString CarpetaNueva();

    // Sustituye el par guardado por el nuevo y suelta el bloqueo. Lanza
    // ErrorPrograma, con el par anterior intacto, si falta alguno de los
    // nuevos, si alguno de los guardados es de solo lectura o si no se pueden
    // poner; Cambiado si ya no es el que dio HuellaGuardada, y Ocupada si
    // otro guardado lo sustituye mientras tanto.
    void Confirma();

    // Descarta el par nuevo y suelta el bloqueo; el guardado no sigue.
    void Suelta();

    // La carpeta del par nuevo, oculta, sin la ruta ni la "/" final; para
    // quitarla de los mensajes.
    QString NombreCarpetaNueva() const;

    // Termina o descarta lo que dejaron los guardados que no acabaron. No
    // hace nada si otra ventana está guardando ahora; sin bloqueo posible,
    // solo toca lo de procesos que consta que han muerto y lo que no es de
    // ningún guardado vivo (carpetas a medio crear o a medio borrar). Ningún
    // fallo sale de aquí, y sin carpetas ocultas no cuesta más que leer la
    // carpeta.
    static void Recupera(const QString& carpeta);

    // La huella del par nombreDoc de la carpeta tal como está ahora.
    static HuellaPar Huella(const QString& carpeta, const QString& nombreDoc);
    // La del par que está en su sitio, tomada con la carpeta bloqueada (la
    // bloquea si aún no lo está, como CarpetaNueva): nadie más lo cambia
    // hasta que Confirma lo sustituya o Suelta lo deje. Sin bloqueo, Confirma
    // solo sustituye el par que tenga aún esta huella.
    HuellaPar HuellaGuardada();
    // La del par que puso el último Confirma, tomada antes de soltar el bloqueo.
    HuellaPar HuellaPuesta() const { return m_puesta; }

private:
    QString m_carpeta;
    QString m_doc;
    QString m_xml;
    int m_bloqueo = -1;
    // El sistema de ficheros no sabe bloquear: se guarda sin bloqueo.
    bool m_sinBloqueo = false;
    // Después del bloqueo: se borra antes de soltarlo, salvo que haga falta
    // al arranque siguiente. Sin la "/" final.
    QString m_nueva;
    bool m_quedaNueva = false;
    // La huella del par que se puede sustituir, si se ha tomado.
    std::optional<HuellaPar> m_aprobada;
    HuellaPar m_puesta;
};
