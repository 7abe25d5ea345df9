#include "OrdenPlazas.h"

#include "NumeroCaja.h"
#include "SiguienteId.h"

#include "plataforma/nucleo/ErrorPrograma.h"

#include <limits>

using plataforma::Recordset;

namespace OrdenPlazas {

namespace {

// Suma paso al campo de cada fila visible, desde la actual hasta el final.
void sumaATodas(Recordset& lista, const QString& campo, qint64 paso)
{
    const int c = lista.IndiceCampo(campo);
    while (!lista.Eof()) {
        lista.SetValor(c, lista.Valor(c).toLongLong() + paso);
        lista.Update();
        lista.MoveNext();
    }
}

} // namespace

qint32 CalculaOrden(Recordset& lista, const QString& textoOrden)
{
    // Una lista vacía da siempre 1, tenga lo que tenga la caja.
    const qint32 siguiente = SiguienteId(lista, QStringLiteral("Orden"), false);
    if (siguiente == 0)
        return 1;
    // Lo que no es un número cuenta como caja vacía: la plaza va al final.
    const auto t = NumeroCaja::Lee(textoOrden);
    if (!t || *t >= siguiente)
        return siguiente;
    const qint64 p = NumeroCaja::RedondeaPar(*t);
    if (p < std::numeric_limits<qint32>::min() || p > std::numeric_limits<qint32>::max())
        throw plataforma::ErrorPrograma(plataforma::NumError::Desbordamiento);
    DesplazaOrden(lista, static_cast<qint32>(p), QStringLiteral("Orden"), 1);
    return p == 0 ? 1 : static_cast<qint32>(p);
}

void DesplazaOrden(Recordset& lista, qint32 posicion, const QString& campo, qint16 paso)
{
    if (lista.RecordCount() == 0)
        return;
    lista.SetSort(QString());
    lista.MoveFirst();
    lista.SetFilter(QString());
    lista.SetFilter(campo + QStringLiteral(">=") + QString::number(posicion));
    sumaATodas(lista, campo, paso);
    lista.SetFilter(QString());
}

void ReordenaLista(Recordset& lista, const QString& campo, qint16 anterior, qint16 nuevo)
{
    if (lista.RecordCount() == 0)
        return;
    lista.MoveFirst();
    if (anterior > nuevo) {
        // Sube: las de nuevo a anterior - 1 bajan un puesto.
        lista.SetFilter(QString());
        lista.SetFilter(QStringLiteral(" ORDEN < %1 and ORDEN >= %2 ").arg(anterior).arg(nuevo));
        lista.SetSort(QString());
        sumaATodas(lista, campo, 1);
    } else if (anterior < nuevo) {
        // Baja: las de anterior + 1 a nuevo suben un puesto.
        lista.SetFilter(QString());
        lista.SetFilter(QStringLiteral(" ORDEN >= %1 and ORDEN <= %2 ").arg(anterior + 1).arg(nuevo));
        lista.SetSort(QString());
        sumaATodas(lista, campo, -1);
    }
    lista.SetFilter(QString());
}

void RenumeraOrden(Recordset& lista, const QString& campo)
{
    if (lista.RecordCount() == 0)
        return;
    lista.MoveFirst();
    lista.SetSort(campo + QStringLiteral(" ASC "));
    lista.MoveFirst();
    const int c = lista.IndiceCampo(campo);
    for (qint64 i = 1; !lista.Eof(); ++i) {
        lista.SetValor(c, i);
        lista.Update();
        lista.MoveNext();
    }
}

} // namespace OrdenPlazas
