#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>

namespace plataforma::procesador {

// Lo que el procesador de textos necesita del sistema: su versión, imprimir
// un documento y mostrarlo en el procesador de escritorio. El del programa
// usa LibreOffice y CUPS; las pruebas instalan uno simulado.
class ServicioProcesador {
public:
    virtual ~ServicioProcesador() = default;

    // ¿Se puede arrancar el procesador?
    virtual bool instalado() = 0;
    // Versión del procesador ("7.4.7.2"); lanza ErrorPrograma si no hay.
    virtual QString version() = 0;
    // Lanza ErrorPrograma si ahora no se podría imprimir (sin procesador, sin
    // impresora predeterminada): es lo que se comprueba antes de imprimir
    // en segundo plano.
    virtual void compruebaImpresion() = 0;
    // Imprime el documento (DOCX) en la impresora predeterminada y espera a
    // que el trabajo esté entregado; lo que lo impide (no se puede convertir,
    // la impresora lo rechaza o está detenida) es ErrorPrograma con el motivo.
    // Puede llamarse fuera del hilo principal.
    virtual void imprime(const QString& documento, const QString& titulo) = 0;
    // Adelanta en segundo plano lo que tarda la primera impresión (arrancar el
    // procesador), sin esperar a que acabe; nunca falla.
    virtual void prepara() {}
    // Abre en el procesador de escritorio, sin esperar, un documento nuevo sin
    // título hecho a partir del fichero dado, que solo se lee.
    virtual void muestra(const QString& documento) = 0;
};

// La carpeta temporal de la ejecución (CarpetaTemporal), para todo lo que el
// procesador escribe fuera de los documentos; ErrorPrograma si no se puede
// crear. Al crearla se borra también lo que el LibreOffice de una ejecución
// muerta dejó fuera de ella (sus tubos, en /tmp).
QString carpetaTemporalProcesador();

// El servicio en uso; sin instalar ninguno, el de LibreOffice.
std::shared_ptr<ServicioProcesador> servicioProcesador();
// Un puntero vacío repone el de LibreOffice.
void instalaServicioProcesador(std::shared_ptr<ServicioProcesador> servicio);

// LibreOffice (soffice) para convertir a PDF y mostrar, la biblioteca de CUPS
// para imprimir.
class ServicioLibreOffice : public ServicioProcesador {
public:
    bool instalado() override;
    QString version() override;
    void compruebaImpresion() override;
    void imprime(const QString& documento, const QString& titulo) override;
    void muestra(const QString& documento) override;
    void prepara() override;

    // Convierte un documento a PDF en la carpeta dada; devuelve la ruta del PDF.
    // Usa un LibreOffice que se arranca con prepara() o en la primera
    // conversión y sigue abierto hasta el final del programa (se vuelve a
    // arrancar si muere); sin
    // Python con el puente UNO, un LibreOffice nuevo en cada conversión.
    static QString convierteAPdf(const QString& documento, const QString& carpeta);
    // Con un LibreOffice nuevo que acaba al convertir.
    static QString convierteUnaVez(const QString& documento, const QString& carpeta);
    // El proceso del LibreOffice abierto para convertir; 0 si no hay ninguno.
    static qint64 pidProcesador();
    // Cierra ese LibreOffice (también se cierra solo al acabar el programa).
    static void cierraProcesador();

    // La versión de un LibreOffice dado por su soffice: la que guarda su
    // configuración de producto (share/registry/main.xcd) y, si no se puede
    // leer, la que escribe `soffice --version`. Vacía si ninguna sirve.
    static QString versionDe(const QString& programa);
};

// Para las pruebas: guarda lo que se imprime y se muestra, sin procesador ni impresora.
class ServicioProcesadorSimulado : public ServicioProcesador {
public:
    bool hayProcesador = true;
    bool hayImpresora = true;
    bool fallaImpresion = false;
    QString textoVersion = QStringLiteral("7.4.7.2");

    bool instalado() override { return hayProcesador; }
    QString version() override;
    void compruebaImpresion() override;
    void imprime(const QString& documento, const QString& titulo) override;
    void muestra(const QString& documento) override;

    // Contenido de cada documento impreso y ruta de cada uno mostrado.
    QList<QByteArray> impresos() const;
    QStringList mostrados() const;

private:
    mutable QMutex m_mutex;
    QList<QByteArray> m_impresos;
    QStringList m_mostrados;
};

} // namespace plataforma::procesador
