#pragma once

#include "plataforma/nucleo/MsgBox.h"

#include <QList>
#include <functional>
#include <optional>

// Respondedor de cajas de mensajes para las pruebas. Cada caja que se muestre
// debe ser la siguiente esperada (texto exacto y, si se indican, botones,
// icono y título); cualquier otra hace fallar la prueba. Al destruirse, falla
// también si quedó alguna esperada sin mostrarse.
class GuionMensajes {
public:
    struct Esperado {
        QString texto;
        plataforma::Respuesta respuesta = plataforma::Respuesta::Aceptar;
        std::optional<plataforma::Botones> botones;
        std::optional<plataforma::Icono> icono;
        std::optional<QString> titulo;
        // Se ejecuta al mostrarse la caja, antes de responder.
        std::function<void()> alMostrar;
    };

    GuionMensajes();
    ~GuionMensajes();
    GuionMensajes(const GuionMensajes&) = delete;
    GuionMensajes& operator=(const GuionMensajes&) = delete;

    GuionMensajes& espera(Esperado esperado);
    // Atajo: texto, respuesta y, opcionales, icono y título.
    GuionMensajes& espera(const QString& texto,
                          plataforma::Respuesta respuesta = plataforma::Respuesta::Aceptar,
                          std::optional<plataforma::Icono> icono = std::nullopt,
                          std::optional<QString> titulo = std::nullopt);

    const QList<plataforma::Mensaje>& mostrados() const { return m_mostrados; }
    int pendientes() const { return m_esperados.size(); }

private:
    plataforma::Respuesta responde(const plataforma::Mensaje& mensaje);

    QList<Esperado> m_esperados;
    QList<plataforma::Mensaje> m_mostrados;
};
