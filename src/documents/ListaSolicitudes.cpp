/*
 * Builds the in-memory list of saved requests, ModGeneral::rsSolicitudes, for one DNI from the
 * names of the files in the requests folder. Each accepted name has a fixed 21-character layout
 * that is cut into DNI, Cuerpo and Grupo, and the Cuerpo description is looked up in the Cuerpos
 * catalogue. The list is recreated on every call, and the return value is the number of rows it
 * got.
 */
#include "ListaSolicitudes.h"

#include "catalogues/ModCargaFicheros.h"
#include "general/VariablesGenerales.h"
#include "plataforma/nucleo/ErrorPrograma.h"

#include <QDir>

using plataforma::Recordset;
using plataforma::RecordsetPtr;
using plataforma::TipoCampo;

namespace {

// The length is 9 characters of DNI, 1 separator that is never checked, 5 of Cuerpo, 2 of Grupo
// and 4 of extension: 9 + 1 + 5 + 2 + 4 = 21.
constexpr int kLargoNombre = 21;

// Descripción del Cuerpo en el catálogo. El código sale de un nombre de
// fichero: sus comillas van dobladas para que no cambien el criterio.
QString descripcionCuerpo(const QString& cuerpo)
{
    Recordset& cuerpos = ModCargaFicheros::Rs(ModCargaFicheros::rsCuerpos);
    QString codigo = cuerpo;
    codigo.replace(QLatin1Char('\''), QStringLiteral("''"));
    // An empty catalogue gives an empty description without moving the cursor.
    if (cuerpos.RecordCount() == 0)
        return {};
    cuerpos.MoveFirst();
    // The search starts from the first record; if no code matches, the recordset is at Eof and the
    // description is empty.
    cuerpos.Find(QStringLiteral("CodCuerpo='") + codigo + QLatin1Char('\''));
    return cuerpos.Eof() ? QString() : cuerpos.Valor(QStringLiteral("DescCuerpo")).toString();
}

} // namespace

void CreaRSSolicitudes(RecordsetPtr& rs)
{
    rs = Recordset::Nuevo();
    rs->AppendCampo(QStringLiteral("Fichero"), TipoCampo::Texto, kLargoNombre);
    rs->AppendCampo(QStringLiteral("DNI"), TipoCampo::Texto, 9);
    rs->AppendCampo(QStringLiteral("Cuerpo"), TipoCampo::Texto, 5);
    // Tan ancho como la descripción del catálogo de Cuerpos, que no se corta.
    rs->AppendCampo(QStringLiteral("DescCuerpo"), TipoCampo::Texto, 100);
    rs->AppendCampo(QStringLiteral("Grupo"), TipoCampo::Texto, 2);
    rs->Open();
}

qint16 ListaSolicitudes(const QString& dni)
{
    const QDir carpeta(ModCargaFicheros::strRutaSolicitudes);
    if (!carpeta.exists())
        throw plataforma::ErrorPrograma(plataforma::NumError::RutaNoEncontrada);
    RecordsetPtr& rs = ModGeneral::rsSolicitudes;
    CreaRSSolicitudes(rs);
    qint16 cuantas = 0;
    // Hidden and system files are included, in no particular order.
    const QStringList ficheros = carpeta.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& nombre : ficheros) {
        // The extension is compared without regard to case, while the DNI must match exactly.
        if (nombre.size() != kLargoNombre || !nombre.right(4).toUpper().endsWith(QLatin1String(".DOC"))
            || nombre.left(9) != dni)
            continue;
        // The check comes before counting, so at most 32767 rows are added; one more match throws
        // and leaves the rows already added.
        if (cuantas == 32767)
            throw plataforma::ErrorPrograma(plataforma::NumError::Desbordamiento);
        ++cuantas;
        const QString cuerpo = nombre.mid(10, 5);
        rs->AddNew();
        rs->SetValor(QStringLiteral("DNI"), nombre.left(9));
        rs->SetValor(QStringLiteral("Cuerpo"), cuerpo);
        rs->SetValor(QStringLiteral("DescCuerpo"), descripcionCuerpo(cuerpo));
        rs->SetValor(QStringLiteral("Grupo"), nombre.mid(15, 2));
        rs->SetValor(QStringLiteral("Fichero"), nombre);
        rs->Update();
    }
    return cuantas;
}
