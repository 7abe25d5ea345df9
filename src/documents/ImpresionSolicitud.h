#pragma once

#include "ParSolicitud.h"

#include "plataforma/procesador/Documento.h"
#include "plataforma/procesador/Seleccion.h"

#include <QString>
#include <QStringList>
#include <optional>

class FormularioSolicitud;
class frmProgresoGeneral;

namespace barvek {
class Barvekx;
}
namespace plataforma::procesador {
class Aplicacion;
}

namespace ModWord {

struct FalloGuardado;

// Una vuelta de ImprimeSolicitudW97 o ImprimeSolicitudWXP: guarda la
// solicitud (el documento y su XML) y, si se pide, sigue con las hojas
// impresas. Las dos rutinas hacen el mismo trabajo para dos plantillas; lo
// que las distingue se decide con la rutina de cada vuelta.
class ImpresionSolicitud {
public:
    enum class Rutina { W97, WXP };

    ImpresionSolicitud(Rutina rutina, const QString& nombre, const QString& carpeta,
                       FormularioSolicitud& formulario, frmProgresoGeneral& progreso,
                       barvek::Barvekx& control, bool imprimir, bool borrador);

    // true si el par guardado (".doc" y ".xml") se sustituyó por el nuevo.
    bool Ejecuta();

private:
    using Tabla = plataforma::procesador::Tabla;

    // --- guardar (ImpresionSolicitud.cpp) ---
    void abreDocumento();
    void rellenaMarcadores();
    void rellenaCampos();
    void rellenaCursos();
    void guardaPar();
    void cierraSinGuardar();
    void falloAlGuardar(const FalloGuardado& fallo);

    // --- seguir una tabla en otra hoja (ContinuacionTabla.cpp) ---
    void saltoDeHoja(const QString& marca);
    void abreLineaCodigo(const QString& marca);
    void tablaContinuacion(int columnas, const QStringList& titulos);

    // --- hojas con código de barras (HojasPlazas.cpp) ---
    void primeraHoja();
    void listaPlazas(bool vacantes);
    void codigoDeHoja(const QString& tipo, QString& codigos, int& plazas);
    void lineaCodigoHoja(const QString& marca, int fila, int columnas, bool continuacion);
    void tablaContinuacionPlazas(bool vacantes);

    // --- documentos e impresión (FinImpresion.cpp) ---
    void tablaDocumentos();
    void imprime();
    void rehusaImpresion();

    // --- ayudas ---
    plataforma::procesador::Aplicacion& word() const;
    plataforma::procesador::Documento documento() const;
    plataforma::procesador::Seleccion seleccion() const;
    Tabla& actual();
    Tabla& modelo();
    void escribeCelda(int fila, int columna, const QVariant& valor);
    bool w97() const { return m_rutina == Rutina::W97; }

    Rutina m_rutina;
    QString m_nombre;
    QString m_carpeta;
    FormularioSolicitud& m_formulario;
    frmProgresoGeneral& m_progreso;
    barvek::Barvekx& m_control;
    bool m_imprimir;
    bool m_borrador;

    ParSolicitud m_par;
    QString m_fecha;
    QString m_hora;
    QString m_prefijo;
    std::optional<Tabla> m_actual;
    std::optional<Tabla> m_modelo;
    qint16 m_fila = 0;
    int m_cuenta = 0;
    qint16 m_hoja = 0;

    // Códigos que no caben en su dibujo: con alguno, no se imprime.
    struct HojaSinCodigo {
        qint16 hoja;
        int plazas;
    };
    bool m_primeraSinCodigo = false;
    std::optional<HojaSinCodigo> m_hojaSinCodigo;
};

// Filas de plazas por hoja: strNumPlazasPorPag si es un entero positivo; si
// no, 35.
int PlazasPorHoja(const QString& texto);

// ¿Cierra hoja la plaza de este Orden, en una lista de n plazas con N por hoja?
bool FinDeHoja(qint64 orden, int n, int porHoja);

} // namespace ModWord
