/*
 * Answers what the program asks of the platform by writing lines to stdout and ending the process
 * with a fixed status. Message boxes are printed as MENSAJE lines. Answers to questions come from
 * a FIFO queue that EncolaRespuesta fills and responde drains one per question. Instala must run
 * before the program shows any box, reports an error or terminates, because it installs the
 * handlers for all three.
 */
#include "ServiciosGuion.h"

#include "Interprete.h"
#include "Salida.h"

#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/Terminador.h"

#include <QList>

using namespace plataforma;

namespace ServiciosGuion {

namespace {

struct RespuestaEnCola {
    Respuesta respuesta;
    LineaGuion linea;
};

// The queue is a function-local static shared by EncolaRespuesta and responde.
QList<RespuestaEnCola>& cola()
{
    static QList<RespuestaEnCola> respuestas;
    return respuestas;
}

QString nombre(Botones botones)
{
    switch (botones) {
    case Botones::Aceptar: return QStringLiteral("Aceptar");
    case Botones::SiNo: return QStringLiteral("SíNo");
    case Botones::SiNoCancelar: return QStringLiteral("SíNoCancelar");
    }
    return {};
}

QString nombre(Icono icono)
{
    switch (icono) {
    case Icono::Ninguno: return QStringLiteral("ninguno");
    case Icono::Exclamacion: return QStringLiteral("exclamación");
    case Icono::Pregunta: return QStringLiteral("pregunta");
    case Icono::Informacion: return QStringLiteral("información");
    case Icono::Critico: return QStringLiteral("crítico");
    }
    return {};
}

// Aceptar fits only the Aceptar-only box. Sí and No fit both kinds of question, and Cancelar fits
// only SiNoCancelar.
bool tieneBoton(Botones botones, Respuesta respuesta)
{
    switch (respuesta) {
    case Respuesta::Aceptar: return botones == Botones::Aceptar;
    case Respuesta::Si:
    case Respuesta::No: return botones != Botones::Aceptar;
    case Respuesta::Cancelar: return botones == Botones::SiNoCancelar;
    }
    return false;
}

Respuesta responde(const Mensaje& mensaje)
{
    Salida::Escribe(LineaMensaje(mensaje));
    // A box with only Aceptar does not take from the queue, so a queued answer waits for the next
    // real question.
    if (mensaje.botones == Botones::Aceptar)
        return Respuesta::Aceptar;
    if (cola().isEmpty()) {
        Salida::Avisa(QStringLiteral("línea %1: %2: una pregunta sin respuesta en cola")
                          .arg(Interprete::actual().lineaActual().numero)
                          .arg(Interprete::actual().lineaActual().texto));
        Salida::Termina(3);
    }
    // Answers are used in the order they were queued.
    const RespuestaEnCola siguiente = cola().takeFirst();
    if (!tieneBoton(mensaje.botones, siguiente.respuesta))
        Interprete::falla(siguiente.linea, QStringLiteral("la pregunta no tiene ese botón"));
    return siguiente.respuesta;
}

} // namespace

void Instala()
{
    instalaServicioMensajes(responde);
    instalaServicioInformeError([](const ErrorPrograma& error) {
        // Status 1 follows the error line, and status 0 follows FIN, as the help text states.
        Salida::Escribe(QStringLiteral("ERROR %1 %2").arg(error.numero()).arg(Salida::EnUnaLinea(error.descripcion())));
        Salida::Termina(1);
    });
    instalaTerminador([] {
        Salida::Escribe(QStringLiteral("FIN"));
        Salida::Termina(0);
    });
}

void EncolaRespuesta(Respuesta respuesta, const LineaGuion& linea)
{
    cola().append({respuesta, linea});
}

QString LineaMensaje(const Mensaje& mensaje)
{
    return QStringLiteral("MENSAJE %1|%2|%3|%4")
        .arg(Salida::EnUnaLinea(mensaje.titulo), Salida::EnUnaLinea(mensaje.texto), nombre(mensaje.botones),
             nombre(mensaje.icono));
}

} // namespace ServiciosGuion
