#pragma once

#include "Documento.h"
#include "Seleccion.h"

#include <QString>
#include <memory>
#include <vector>

namespace plataforma::procesador {

class Aplicacion;

class Documentos {
public:
    // Documento nuevo basado en una plantilla o en un documento guardado (el
    // fichero no se abre para editarlo); pasa a ser el documento activo.
    Documento Add(const QString& plantilla);
    int Count() const;
    Documento Item(int indice) const;

private:
    friend class Aplicacion;
    explicit Documentos(Aplicacion& aplicacion)
        : m_aplicacion(aplicacion)
    {
    }
    Aplicacion& m_aplicacion;
};

// Instancia del procesador de textos. Nueva() arranca una; Activa() se une a
// la que ya está viva en el programa. Tras Quit, todo uso es el error 462.
class Aplicacion : public std::enable_shared_from_this<Aplicacion> {
public:
    // Error 429 si no hay procesador instalado.
    static std::shared_ptr<Aplicacion> Nueva();
    // La última instancia viva; error 429 si no hay ninguna.
    static std::shared_ptr<Aplicacion> Activa();

    ~Aplicacion();
    Aplicacion(const Aplicacion&) = delete;
    Aplicacion& operator=(const Aplicacion&) = delete;

    // Visible: cada documento abierto se muestra en el procesador de
    // escritorio como un documento nuevo, sin título, hecho a partir del
    // fichero del que salió (no de lo que se le haya cambiado aquí).
    bool Visible() const;
    void setVisible(bool visible);

    Documentos& Documents();
    // Error 4248 sin documentos abiertos.
    Documento ActiveDocument();
    Seleccion Selection();

    void Quit(bool guardarCambios = false);
    // Imprime el documento activo tal como está en la impresora predeterminada
    // y vuelve con el trabajo entregado; la impresora lo imprime después, en
    // segundo plano. Lo que impide imprimir (sin procesador, sin impresora, un
    // documento que no se convierte, un trabajo rechazado o una impresora
    // detenida) es error aquí, con el motivo.
    void PrintOut(bool background = true);
    // La versión del procesador, "mayor.menor...".
    QString Version() const;

private:
    friend class Documentos;
    friend class Documento;
    Aplicacion() : m_documentos(*this) {}
    void compruebaViva() const;
    void muestra(detalle::EstadoDocumento& documento);
    void cierra(const detalle::EstadoDocumento* documento);

    Documentos m_documentos;
    std::vector<EstadoPtr> m_abiertos;
    bool m_visible = false;
    bool m_salida = false;
    int m_numeroDocumento = 0;
};

} // namespace plataforma::procesador
