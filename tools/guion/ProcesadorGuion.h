#pragma once

#include "plataforma/procesador/ServicioProcesador.h"

#include <QMutex>
#include <QString>

// El procesador de textos de la herramienta de guiones: el de verdad
// (LibreOffice) para la versión y para convertir, pero la impresora es una
// carpeta: cada documento impreso queda como PDF numerado en el orden de las
// impresiones (001.pdf, 002.pdf...), y mostrar un documento en el procesador
// de escritorio solo escribe "MUESTRA ruta".
class ProcesadorGuion : public plataforma::procesador::ServicioProcesador {
public:
    explicit ProcesadorGuion(QString carpetaImpresos);

    bool instalado() override;
    QString version() override;
    // La impresora siempre está: basta con poder convertir.
    void compruebaImpresion() override;
    void imprime(const QString& documento, const QString& titulo) override;
    void muestra(const QString& documento) override;

private:
    plataforma::procesador::ServicioLibreOffice m_libreOffice;
    const QString m_carpeta;
    QMutex m_mutex;
    int m_impresos = 0;
};
