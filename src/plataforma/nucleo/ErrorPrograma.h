#pragma once

#include <QString>
#include <exception>

namespace plataforma {

// Números de error de la plataforma en los que se apoya el programa.
namespace NumError {
constexpr int ArgumentoNoValido = 5;
constexpr int Desbordamiento = 6;
constexpr int SubindiceFueraDeIntervalo = 9;
constexpr int TiposNoCoinciden = 13;
constexpr int ArchivoNoEncontrado = 53;
constexpr int ErrorES = 57;
constexpr int DiscoLleno = 61;
constexpr int PermisoDenegado = 70;
constexpr int RutaNoEncontrada = 76;
constexpr int ObjetoNoEstablecido = 91;
constexpr int UsoNoValidoDeNull = 94;
constexpr int ArgumentosIncorrectos = 3001;   // criterio de filtro o búsqueda que no se entiende
constexpr int SinRegistroActual = 3021;       // BOF o EOF
constexpr int ElementoNoEncontrado = 3265;    // campo que no existe
constexpr int OperacionNoPermitida = 3219;    // operación no permitida en el estado del objeto
constexpr int ObjetoCerrado = 3704;           // recordset cerrado
constexpr int MiembroNoExiste = 5941;         // procesador de textos: marcador, campo o tabla
constexpr int ErroresVariosPasos = -2147217887; // valor que no cabe en el campo
}

// Descripción en castellano de un número de error de la plataforma.
QString descripcionError(int numero);

// Error con número y descripción, como los que da la plataforma.
class ErrorPrograma : public std::exception {
public:
    explicit ErrorPrograma(int numero);
    ErrorPrograma(int numero, QString descripcion);

    int numero() const noexcept { return m_numero; }
    const QString& descripcion() const noexcept { return m_descripcion; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    int m_numero;
    QString m_descripcion;
    QByteArray m_utf8;
};

} // namespace plataforma
