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
        plataforma::instalaTerminador([this] {
            ++m_veces;
            throw plataforma::ProgramaTerminado{};
        });
    }
    ~TerminadorPrueba() { plataforma::instalaTerminador({}); }
    TerminadorPrueba(const TerminadorPrueba&) = delete;
    TerminadorPrueba& operator=(const TerminadorPrueba&) = delete;

    bool terminado() const { return m_veces > 0; }
    int veces() const { return m_veces; }

private:
    int m_veces = 0;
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
