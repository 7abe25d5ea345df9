#pragma once

// Interno del motor de recordsets: las filas que comparten un recordset y sus
// clones, guardadas por columnas, y los índices de igualdad.

#include "TablaTextos.h"
#include "plataforma/recordset/Recordset.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace plataforma::detalle {

// Índice de igualdad de un campo: para cada clave, las filas (por número de
// fila guardada, de menor a mayor) que la tienen. Null no entra nunca.
struct IndiceIgualdad {
    QHash<QString, std::vector<int>> porTexto;
    QHash<qint64, std::vector<int>> porEntero;
};

struct Columna {
    QString nombre;
    TipoCampo tipo = TipoCampo::Texto;
    int tamano = 0;
    std::vector<quint32> textos;     // campo de texto: número en TablaTextos (0 es Null)
    std::vector<qint64> enteros;     // campo entero
    std::vector<char> nulos;         // campo entero: 1 si Null
    std::unique_ptr<IndiceIgualdad> indice; // se construye al primer uso

    bool esNulo(int fila) const
    {
        return tipo == TipoCampo::Texto ? textos[fila] == TablaTextos::Nulo : nulos[fila] != 0;
    }
    // Campo de texto: su valor (QString nulo si es Null).
    const QString& texto(int fila) const { return TablaTextos::global().texto(textos[fila]); }
    QVariant valor(int fila) const;
};

// Clave con la que el texto se compara por igualdad: sin distinguir
// mayúsculas ni blancos finales.
QString claveTexto(const QString& texto);

// Convierte un valor a entero de 64 bits como lo hace una asignación a un
// campo entero: números tal cual, textos con dígitos (admite coma o punto
// decimal, y entonces redondea al par más próximo). Vacío o no numérico: 13;
// fuera de rango: 6.
qint64 aEntero(const QVariant& valor);
// Lectura numérica de un texto (coma o punto decimal); nullopt si no lo es.
std::optional<double> leeNumero(const QString& texto);

// Un número escrito como lo admite leeNumero, leído sin pasar por double para
// compararlo con exactitud con los enteros de 64 bits: cerca de los extremos
// un double no distingue un entero de sus vecinos.
struct NumeroExacto {
    enum class Rango { Dentro, Encima, Debajo }; // de los enteros de 64 bits
    Rango rango = Rango::Dentro;
    qint64 suelo = 0;          // Dentro: el mayor entero que no pasa del número
    bool decimales = false;    // Dentro: el número pasa de su suelo

    bool esEntero() const { return rango == Rango::Dentro && !decimales; }
    // Signo de (v - número): -1, 0 o 1.
    int frente(qint64 v) const;
};
std::optional<NumeroExacto> leeNumeroExacto(const QString& texto);

struct Datos {
    std::vector<Columna> campos;
    QHash<QString, int> porNombre;         // nombre tal como se declaró
    QHash<QString, int> porNombrePlegado;  // nombre sin mayúsculas
    std::vector<char> borradas;
    std::vector<Recordset*> vistas;        // recordsets que comparten estas filas

    int numFilas() const { return static_cast<int>(borradas.size()); }
    int indiceCampo(const QString& nombre) const;
    // Índice de igualdad del campo, construido si aún no existe.
    const IndiceIgualdad& indice(int campo);
    // Filas guardadas (de menor a mayor, incluidas las borradas) cuyo campo es
    // igual al valor según la regla del motor; vacío si el valor no puede
    // compararse con el campo.
    const std::vector<int>* filasIguales(int campo, const QVariant& valor);

    void anadeFila();
    // Sitio para tantas filas más.
    void reserva(int filas);
    // Guardan un valor ya convertido al tipo del campo y mantienen su índice.
    void guardaTexto(int campo, int fila, quint32 texto); // número en TablaTextos
    void guardaEntero(int campo, int fila, std::optional<qint64> valor);
};

} // namespace plataforma::detalle
