/*
 * Helpers for the lists of chosen posts: a duplicate check on the post code, area and zone names
 * taken from the catalogues, the full-list warning, and bulk insertion of every available post.
 * Code lookups use criteria built by criterio and run on a Clone instead of filtering the list
 * itself. Nombres clones each catalogue only when a name is first needed. InsertaTodasPlazas keeps
 * one Nombres for the whole run, so each catalogue is cloned once per run.
 */
#include "PlazasElegidas.h"

#include "DoblaComillas.h"
#include "OrdenPlazas.h"
#include "RejillasEnPausa.h"
#include "SiguienteId.h"
#include "frmSolicitudes.h"

#include "catalogues/ModCargaFicheros.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/DataGrid.h"
#include "plataforma/nucleo/MsgBox.h"

using ModCargaFicheros::Rs;
using plataforma::Recordset;
using plataforma::RecordsetPtr;

namespace PlazasElegidas {

namespace {

QString criterio(const QString& campo, const QString& valor)
{
    // The value passes through DoblaComillas before it is placed between the single quotes.
    return campo + QStringLiteral("='") + DoblaComillas(valor) + QStringLiteral("' ");
}

// Nombres del área y de la zona por su código, cada uno en su copia del
// catálogo, que se hace la primera vez que hace falta y sirve para toda una
// serie de plazas.
class Nombres {
public:
    explicit Nombres(frmSolicitudes& f)
        : m_f(f)
    {
    }

    void Pon(Recordset& lista)
    {
        // The area name comes from rsAreasForm and the zone name from rsZonasPref.
        ponUno(lista, m_areas, m_f.rsAreasForm, QStringLiteral("CodArea"), QStringLiteral("Area"));
        ponUno(lista, m_zonas, m_f.rsZonasPref, QStringLiteral("CodZona"), QStringLiteral("Zona"));
    }

private:
    static void ponUno(Recordset& lista, RecordsetPtr& copia, const RecordsetPtr& catalogo, const QString& campoCodigo,
                       const QString& campoNombre)
    {
        const QString codigo = lista.Valor(campoCodigo).toString();
        // With no code, the name field is left as it was.
        if (codigo.isEmpty())
            return;
        // The clone is made once per Nombres object and reused for every later row.
        if (!copia)
            copia = Rs(catalogo).Clone();
        copia->SetFilter(QString());
        copia->SetFilter(criterio(campoCodigo, codigo));
        // If no catalogue row matches, the name field is not changed.
        if (copia->RecordCount() > 0)
            lista.SetValor(campoNombre, copia->Valor(campoNombre));
    }

    frmSolicitudes& m_f;
    RecordsetPtr m_areas;
    RecordsetPtr m_zonas;
};

} // namespace

bool ExistePuestoEnLista(const QString& codigo, Recordset& lista)
{
    // Scans every row of the clone by index, comparing as text, and returns true at the first
    // match.
    const RecordsetPtr copia = lista.Clone();
    const int campo = copia->IndiceCampo(QStringLiteral("CodConvocatoria"));
    for (int fila = 0; fila < copia->RecordCount(); ++fila)
        if (copia->ValorEnFila(fila, campo).toString() == codigo)
            return true;
    return false;
}

void PonNombres(frmSolicitudes& f, Recordset& lista)
{
    // A new Nombres is made on each call, so adding one post clones the catalogues it needs again.
    Nombres(f).Pon(lista);
}

void AvisaListaLlena(const QString& titulo)
{
    plataforma::MsgBox(QStringLiteral("No se pueden añadir más plazas: la lista admite como mucho %1.")
                           .arg(OrdenPlazas::kMaxPlazas),
                       plataforma::Botones::Aceptar, plataforma::Icono::Exclamacion, titulo);
}

void InsertaTodasPlazas(frmSolicitudes& f, const RecordsetPtr& origen, const RecordsetPtr& destino,
                        const QString& titulo)
{
    Recordset& d = Rs(destino);
    // New rows continue the order after the existing count and take consecutive ids from
    // SiguienteId. With 3 rows already present, the first inserted row gets order 4.
    qint64 orden = d.RecordCount() + 1;
    qint32 id = SiguienteId(d, QStringLiteral("Solicitud"), true);
    // Sin lista de plazas disponibles no hay nada que insertar.
    if (!origen || origen->RecordCount() == 0)
        return;
    Recordset& o = *origen;
    f.datos.cboCuerpo->setEnabled(false);
    f.datos.cboGrupo->setEnabled(false);

    static const char* const campos[] = {"CodConvocatoria", "NomConvocatoria", "Consejeria",
                                         "Localidad",       "CodArea",         "CodZona"};
    int deOrigen[6];
    int aDestino[6];
    for (int i = 0; i < 6; ++i) {
        deOrigen[i] = o.IndiceCampo(QLatin1String(campos[i]));
        aDestino[i] = d.IndiceCampo(QLatin1String(campos[i]));
    }
    const int campoId = d.IndiceCampo(QStringLiteral("IdSolicitud"));
    const int campoOrden = d.IndiceCampo(QStringLiteral("Orden"));

    // La copia ve las filas que se van añadiendo: un código repetido en el
    // origen entra una sola vez.
    const RecordsetPtr copia = d.Clone();
    Nombres nombres(f);
    bool llena = false;
    {
        RejillasEnPausa rejillas(f, destino);
        for (o.MoveFirst(); !o.Eof(); o.MoveNext()) {
            const int fila = o.FilaActual();
            copia->SetFilter(QString());
            // The clone also holds the rows that were in the list before, so posts already chosen
            // are skipped too.
            copia->SetFilter(criterio(QStringLiteral("CodConvocatoria"), o.Valor(deOrigen[0]).toString()));
            if (copia->RecordCount() > 0)
                continue;
            // Stops at the limit instead of skipping rows, and warns only after the grids are
            // released.
            if (d.RecordCount() >= OrdenPlazas::kMaxPlazas) {
                llena = true;
                break;
            }
            d.AddNew();
            d.SetValor(campoId, id);
            d.SetValor(campoOrden, orden);
            for (int i = 0; i < 6; ++i)
                d.CopiaValor(aDestino[i], o, fila, deOrigen[i]);
            nombres.Pon(d);
            d.Update();
            ++id;
            ++orden;
            // Que se vea que avanza en las listas largas.
            if (orden % 300 == 0)
                rejillas.Repinta(f);
        }
    }
    f.repaint();
    // Both grids are refreshed, whichever list received the rows.
    f.vacantes.grdVacantes->Refresca();
    f.resultas.grdResultas->Refresca();
    if (llena)
        AvisaListaLlena(titulo);
}

} // namespace PlazasElegidas
