/*
 * Returns one more than the largest non-null value of the chosen field, scanned row by row on a
 * clone. An empty list gives 0.
 */
#include "SiguienteId.h"

#include "plataforma/nucleo/ErrorPrograma.h"

#include <limits>

using plataforma::ErrorPrograma;
using plataforma::NumError::Desbordamiento;

qint32 SiguienteId(plataforma::Recordset& lista, const QString& nombre, bool conId)
{
    const plataforma::RecordsetPtr copia = lista.Clone();
    if (copia->RecordCount() == 0)
        return 0;
    const QString nombreCampo = conId ? QStringLiteral("Id") + nombre : nombre;
    const int campo = copia->IndiceCampo(nombreCampo);
    if (campo < 0)
        throw ErrorPrograma(plataforma::NumError::ElementoNoEncontrado,
                            plataforma::descripcionError(plataforma::NumError::ElementoNoEncontrado)
                                + QStringLiteral(" (campo «%1»)").arg(nombreCampo));

    // Los negativos no cuentan: m empieza en 0.
    qint64 m = 0;
    // Example: values 3, null and 7 give 8. A non-empty list holding only nulls or negatives gives
    // 1.
    for (int fila = 0; fila < copia->RecordCount(); ++fila) {
        const QVariant v = copia->ValorEnFila(fila, campo);
        if (v.isNull())
            continue;
        const qint64 n = v.toLongLong();
        if (n > m) {
            // A maximum of 2147483647 would make m + 1 overflow qint32, so the function throws
            // instead.
            if (n >= std::numeric_limits<qint32>::max())
                throw ErrorPrograma(Desbordamiento);
            m = n;
        }
    }
    return static_cast<qint32>(m + 1);
}
