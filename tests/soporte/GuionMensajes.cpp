/*
 * Scripted replacement for the message box service. The constructor installs responde as the
 * handler, so every box goes to it instead of the screen, and the destructor removes it again.
 * espera queues expectations in order, and responde takes them from the front, compares, runs
 * alMostrar and returns the scripted answer. nombre turns enum values into names for failure
 * messages, and falla records a failure without leaving the caller.
 */
#include "GuionMensajes.h"

#include <QTest>

using namespace plataforma;

namespace {
const char* nombre(Botones b)
{
    switch (b) {
    case Botones::Aceptar: return "Aceptar";
    case Botones::SiNo: return "SiNo";
    case Botones::SiNoCancelar: return "SiNoCancelar";
    }
    // Reached only for a value outside the listed enumerators.
    return "?";
}
const char* nombre(Icono i)
{
    switch (i) {
    case Icono::Ninguno: return "Ninguno";
    case Icono::Exclamacion: return "Exclamacion";
    case Icono::Pregunta: return "Pregunta";
    case Icono::Informacion: return "Informacion";
    case Icono::Critico: return "Critico";
    }
    return "?";
}
void falla(const QString& texto)
{
    // qFail records the failure without returning from the test function, so responde still goes
    // on to return an answer.
    QTest::qFail(qPrintable(texto), __FILE__, __LINE__);
}
} // namespace

GuionMensajes::GuionMensajes()
{
    instalaServicioMensajes([this](const Mensaje& mensaje) { return responde(mensaje); });
}

GuionMensajes::~GuionMensajes()
{
    // The service is uninstalled first, so it is removed even when leftover expectations are
    // reported.
    instalaServicioMensajes({});
    if (!m_esperados.isEmpty())
        falla(QStringLiteral("No se mostró la caja esperada \"%1\"").arg(m_esperados.first().texto));
}

GuionMensajes& GuionMensajes::espera(Esperado esperado)
{
    m_esperados.append(std::move(esperado));
    return *this;
}

GuionMensajes& GuionMensajes::espera(const QString& texto, Respuesta respuesta, std::optional<Icono> icono,
                                     std::optional<QString> titulo)
{
    Esperado esperado;
    esperado.texto = texto;
    esperado.respuesta = respuesta;
    esperado.icono = icono;
    esperado.titulo = std::move(titulo);
    return espera(std::move(esperado));
}

Respuesta GuionMensajes::responde(const Mensaje& mensaje)
{
    // Every box is recorded, including unexpected ones, so mostrados() shows the full sequence.
    m_mostrados.append(mensaje);
    if (m_esperados.isEmpty()) {
        falla(QStringLiteral("Caja inesperada: \"%1\" (título \"%2\")").arg(mensaje.texto, mensaje.titulo));
        // With no script left, a single-button box gets Aceptar and any other gets Cancelar.
        return mensaje.botones == Botones::Aceptar ? Respuesta::Aceptar : Respuesta::Cancelar;
    }
    // The expectation is consumed even if the text differs, so later boxes stay matched by
    // position.
    const Esperado esperado = m_esperados.takeFirst();
    if (mensaje.texto != esperado.texto)
        falla(QStringLiteral("Caja \"%1\"; se esperaba \"%2\"").arg(mensaje.texto, esperado.texto));
    // Buttons, icon and title are compared only when the expectation sets them.
    if (esperado.botones && *esperado.botones != mensaje.botones)
        falla(QStringLiteral("Caja \"%1\": botones %2; se esperaban %3")
                  .arg(mensaje.texto, nombre(mensaje.botones), nombre(*esperado.botones)));
    if (esperado.icono && *esperado.icono != mensaje.icono)
        falla(QStringLiteral("Caja \"%1\": icono %2; se esperaba %3")
                  .arg(mensaje.texto, nombre(mensaje.icono), nombre(*esperado.icono)));
    if (esperado.titulo && *esperado.titulo != mensaje.titulo)
        falla(QStringLiteral("Caja \"%1\": título \"%2\"; se esperaba \"%3\"")
                  .arg(mensaje.texto, mensaje.titulo, *esperado.titulo));
    if (esperado.alMostrar)
        esperado.alMostrar();
    return esperado.respuesta;
}
