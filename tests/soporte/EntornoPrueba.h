#pragma once

#include "plataforma/nucleo/Reloj.h"
#include "plataforma/nucleo/Terminador.h"

#include <QDateTime>

// Mientras vive, terminar el programa solo queda anotado: la llamada lanza
// ProgramaTerminado, que el manejador de eventos recoge.
class TerminadorPrueba {
public:
    TerminadorPrueba()
    {
        plataforma::instalaTerminador([this](int estado) {
            ++m_veces;
            m_estado = estado;
            throw plataforma::ProgramaTerminado{};
        });
    }
    ~TerminadorPrueba() { plataforma::instalaTerminador(nullptr); }
    TerminadorPrueba(const TerminadorPrueba&) = delete;
    TerminadorPrueba& operator=(const TerminadorPrueba&) = delete;

    bool terminado() const { return m_veces > 0; }
    int veces() const { return m_veces; }
    // Estado de salida con el que terminó la última vez (-1 si no terminó).
    int estado() const { return m_estado; }

private:
    int m_veces = 0;
    int m_estado = -1;
};

// Reloj parado en un instante; se puede mover.
class RelojFijo {
public:
    explicit RelojFijo(QDateTime instante)
        : m_instante(std::move(instante))
    {
        plataforma::instalaReloj([this] { return m_instante; });
    }
    ~RelojFijo() { plataforma::instalaReloj({}); }
    RelojFijo(const RelojFijo&) = delete;
    RelojFijo& operator=(const RelojFijo&) = delete;

    void fija(QDateTime instante) { m_instante = std::move(instante); }

private:
    QDateTime m_instante;
};
