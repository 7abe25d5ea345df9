/*
 * Builds catalogue recordsets from fixed-width text files. Each creator swaps in a new open
 * recordset with the listed fields, each reader appends one row per line by cutting columns out of
 * it, and each loader pairs a creator with a reader and the file that reader takes. The column
 * pairs read as start and width: LeeAreas cuts (1, 8), (9, 50) and (59, 2), which follow on from
 * each other. The plaza catalogue reader also copies area names out of rsAreas, so that recordset
 * must be loaded first.
 */
#include "Catalogos.h"

#include "ModCargaFicheros.h"

#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"

#include <QHash>

#include <initializer_list>
#include <span>
#include <vector>

using namespace plataforma;

namespace ModCargaFicheros {

namespace {

struct Campo {
    const char* nombre;
    TipoCampo tipo;
    int tamano;
};

constexpr Campo texto(const char* nombre, int tamano) { return {nombre, TipoCampo::Texto, tamano}; }
constexpr Campo entero(const char* nombre) { return {nombre, TipoCampo::Entero, 0}; }

// Pasos 1 a 3 de todo cargador y creador: el recordset anterior se suelta sin más.
void Crea(RecordsetPtr& rs, std::span<const Campo> campos)
{
    rs = Recordset::Nuevo();
    // Fields get their indexes in list order, and the readers write by index, so a field list and
    // the SetTexto and SetValor calls that fill it must change together.
    for (const Campo& campo : campos)
        rs->AppendCampo(QString::fromLatin1(campo.nombre), campo.tipo, campo.tamano);
    rs->Open();
}

void Crea(RecordsetPtr& rs, std::initializer_list<Campo> campos)
{
    // Brace lists come through here. Arrays such as kPlaza, and the vector built in
    // CreaRSCatalogoPlazas, go straight to the span overload.
    Crea(rs, std::span<const Campo>(campos.begin(), campos.size()));
}

// Una fila por línea de "temp.tmp", también la última y las cortas. Las
// filas se reservan de una vez: los catálogos de plazas y sus enlaces tienen
// decenas de miles.
template <class F>
void Lee(const QString& nombre, const RecordsetPtr& rs, F&& llenaFila)
{
    // The recordset is checked once, before the file is read, so a null one throws before any line
    // is taken.
    Recordset& destino = Rs(rs);
    LeeLineasCatalogo(
        nombre, [&](qsizetype lineas) { destino.Reserva(static_cast<int>(lineas)); },
        [&](QStringView linea) {
            // Each line's row is added, filled and committed before the next line is handed over.
            destino.AddNew();
            llenaFila(linea, destino);
            destino.Update();
        });
}

void CreaRSLocalidades(RecordsetPtr& rs)
{
    Crea(rs, {texto("CodLocalidad", 7), texto("Localidad", 60), texto("CodProvincia", 2)});
}

// Indexes 0 to 9 are the ones LeeCatalogoPlazas writes, with Area last at 9.
constexpr Campo kPlaza[] = {texto("CodConvocatoria", 5), texto("NomConvocatoria", 50), texto("Consejeria", 50),
                           texto("Localidad", 53),      texto("CodConsejeria", 2),    texto("CodLocalidad", 7),
                           texto("CodProvincia", 2),    texto("CodArea", 8),          texto("CodZona", 8),
                           texto("Area", 50)};

// El catálogo de Vacantes lleva además la demarcación, que la carga no llena.
void CreaRSCatalogoPlazas(RecordsetPtr& rs, bool conDemarcacion)
{
    // Copied into a vector so that Demarcacion can go at index 10, after every field the reader
    // fills.
    std::vector<Campo> campos(std::begin(kPlaza), std::end(kPlaza));
    if (conDemarcacion)
        campos.push_back(texto("Demarcacion", 50));
    Crea(rs, campos);
}

} // namespace

Recordset& Rs(const RecordsetPtr& rs)
{
    // Every dereference in this code goes through here, so a recordset that was never created
    // gives ErrorPrograma with ObjetoNoEstablecido.
    if (!rs)
        throw ErrorPrograma(NumError::ObjetoNoEstablecido);
    return *rs;
}

QString RellenaCampo(const QVariant& valor, qint16 longitud, bool izquierda, const QString& relleno)
{
    // relleno must be exactly one character; any other length gives an empty string whatever the
    // value.
    if (relleno.size() != 1)
        return {};
    // A null value counts as empty, so the result is nothing but padding.
    QString s = valor.isNull() ? QString() : valor.toString();
    // Longer text is cut to longitud, and a negative longitud counts as 0: "12345" with longitud 3
    // gives "123".
    if (s.size() > longitud)
        s.truncate(std::max<qint16>(longitud, 0));
    // The pad count is never negative. Padding "abc" to 5 with "0" gives "00abc" on the left and
    // "abc00" on the right.
    const QString p(std::max<qsizetype>(longitud - s.size(), 0), relleno.at(0));
    return izquierda ? p + s : s + p;
}

// --- creadores -----------------------------------------------------------

void CreaRSProvincias(RecordsetPtr& rs)
{
    Crea(rs, {texto("CodProvincia", 2), texto("Provincia", 20)});
}

void CreaRSAreas(RecordsetPtr& rs)
{
    Crea(rs, {texto("CodArea", 8), texto("Area", 50), texto("CodProvincia", 2)});
}

void CreaRSAreasPref(RecordsetPtr& rs)
{
    // The area code here is 2 wide, not 8 as in CreaRSAreas, matching the two columns LeeAreasPref
    // cuts.
    Crea(rs, {texto("CodArea", 2), texto("Area", 50), texto("CodProvincia", 2)});
}

void CreaRSZonas(RecordsetPtr& rs)
{
    // LeeZonas writes only the first three fields; CodProvincia and CodInstitucion are left unset.
    Crea(rs, {texto("CodZona", 8), texto("Zona", 50), texto("CodArea", 8), texto("CodProvincia", 2),
              texto("CodInstitucion", 2)});
}

void CreaRSPlazas(RecordsetPtr& rs)
{
    Crea(rs, kPlaza);
}

void CreaRSPlazasSolicitud(RecordsetPtr& rs)
{
    // The load creates these lists empty; no reader here fills them.
    Crea(rs, {entero("IdSolicitud"), entero("Orden"), texto("CodConvocatoria", 5), texto("NomConvocatoria", 50),
              texto("Consejeria", 50), texto("Localidad", 53), texto("CodArea", 8), texto("CodZona", 8),
              texto("Area", 50), texto("Zona", 50), texto("Demarcacion", 50)});
}

void CreaRSCursos(RecordsetPtr& rs)
{
    Crea(rs, {texto("Curso", 100), entero("NHoras"), entero("Ano"), texto("Centro", 100), entero("IdCurso")});
}

void CreaRSDocumentos(RecordsetPtr& rs)
{
    Crea(rs, {entero("IdDocumento"), texto("Documento", 100), texto("Horas", 6), texto("Fecha", 10),
              texto("Centro", 100)});
}

// --- intérpretes ---------------------------------------------------------

void LeeProvincias(const QString& nombre, const RecordsetPtr& rs)
{
    Lee(nombre, rs, [](QStringView l, Recordset& r) {
        r.SetTexto(0, VistaColumna(l, 1, 2));
        r.SetTexto(1, VistaColumna(l, 3, 20));
    });
}

void LeeLocalidades(const QString& nombre, const RecordsetPtr& rs)
{
    Lee(nombre, rs, [](QStringView l, Recordset& r) {
        // The five-column code is padded on the right with zeros to 7, so "28079" becomes
        // "2807900".
        r.SetValor(0, RellenaCampo(VistaColumna(l, 1, 5).toString(), 7, false, QStringLiteral("0")));
        r.SetTexto(1, VistaColumna(l, 6, 60));
        // The province code is the first two columns of the same line, that is, the start of the
        // locality code.
        r.SetTexto(2, VistaColumna(l, 1, 2));
    });
    // Sorting is set only after every row is in, so the recordset lists localities by name.
    Rs(rs).SetSort(QStringLiteral(" Localidad ASC "));
}

void LeeCuerpos(const QString& nombre, const RecordsetPtr& rs)
{
    Lee(nombre, rs, [](QStringView l, Recordset& r) {
        // The group is the first two columns, ahead of the five-column body code.
        r.SetTexto(0, VistaColumna(l, 3, 5));
        r.SetTexto(1, VistaColumna(l, 8, 100));
        r.SetTexto(2, VistaColumna(l, 1, 2));
    });
}

void LeeGrupos(const QString& nombre, const RecordsetPtr& rs)
{
    Lee(nombre, rs, [](QStringView l, Recordset& r) { r.SetTexto(0, VistaColumna(l, 1, 2)); });
}

void LeeConsejerias(const QString& nombre, const RecordsetPtr& rs)
{
    Lee(nombre, rs, [](QStringView l, Recordset& r) {
        r.SetTexto(0, VistaColumna(l, 1, 2));
        r.SetTexto(1, VistaColumna(l, 3, 50));
        r.SetTexto(2, VistaColumna(l, 53, 8));
        r.SetTexto(3, VistaColumna(l, 61, 2));
    });
}

void LeePlazasCuerpo(const QString& nombre, const RecordsetPtr& rs)
{
    Lee(nombre, rs, [](QStringView l, Recordset& r) {
        r.SetTexto(0, VistaColumna(l, 1, 5));
        r.SetTexto(1, VistaColumna(l, 8, 5));
    });
}

void LeeZonas(const QString& nombre, const RecordsetPtr& rs)
{
    Lee(nombre, rs, [](QStringView l, Recordset& r) {
        r.SetTexto(0, VistaColumna(l, 3, 2));
        // Only the zone name goes through OemAAnsi; the codes are stored as cut.
        r.SetValor(1, OemAAnsi(VistaColumna(l, 5, 50).toString()));
        r.SetTexto(2, VistaColumna(l, 1, 2));
    });
}

void LeeAreas(const QString& nombre, const RecordsetPtr& rs)
{
    Lee(nombre, rs, [](QStringView l, Recordset& r) {
        r.SetTexto(0, VistaColumna(l, 1, 8));
        r.SetTexto(1, VistaColumna(l, 9, 50));
        r.SetTexto(2, VistaColumna(l, 59, 2));
    });
}

void LeeSituaciones(const QString& nombre, const RecordsetPtr& rs)
{
    Lee(nombre, rs, [](QStringView l, Recordset& r) {
        r.SetTexto(0, VistaColumna(l, 1, 2));
        // The one-column esOtras flag sits between code and name in the line but is the last field
        // of the recordset, so index 2 is written before index 1.
        r.SetTexto(2, VistaColumna(l, 3, 1));
        r.SetTexto(1, VistaColumna(l, 4, 60));
    });
}

void LeeInstituciones(const QString& nombre, const RecordsetPtr& rs)
{
    Lee(nombre, rs, [](QStringView l, Recordset& r) {
        r.SetTexto(0, VistaColumna(l, 1, 2));
        r.SetTexto(1, VistaColumna(l, 3, 7));
    });
}

void LeeAreasPref(const QString& nombre, const RecordsetPtr& rs)
{
    Lee(nombre, rs, [](QStringView l, Recordset& r) {
        r.SetTexto(0, VistaColumna(l, 1, 2));
        r.SetTexto(1, VistaColumna(l, 3, 50));
        r.SetTexto(2, VistaColumna(l, 53, 2));
    });
}

void LeeCatalogoPlazas(const QString& nombre, const RecordsetPtr& rs)
{
    // Lo que dio la búsqueda de cada código de área: miles de plazas comparten
    // unas pocas áreas, y las áreas no cambian mientras se lee el catálogo.
    struct AreaLeida {
        bool hay = false;
        QVariant nombre;
    };
    // Caches each area code's lookup, so rsAreas is filtered once per distinct code, not once per
    // plaza.
    QHash<QString, AreaLeida> areasLeidas;
    const auto error = Intenta([&] {
        Lee(nombre, rs, [&](QStringView l, Recordset& r) {
            r.SetTexto(0, VistaColumna(l, 1, 5));
            r.SetTexto(1, VistaColumna(l, 6, 50));
            r.SetTexto(2, VistaColumna(l, 56, 50));
            r.SetTexto(3, VistaColumna(l, 106, 53));
            r.SetTexto(4, VistaColumna(l, 159, 2));
            r.SetTexto(5, VistaColumna(l, 161, 7));
            // The province is the first two columns of the seven-column locality code at 161.
            r.SetTexto(6, VistaColumna(l, 161, 2));
            const QStringView vistaArea = VistaColumna(l, 168, 8);
            r.SetTexto(7, vistaArea);
            // Copied into a QString because the code serves both as the hash key and as part of
            // the filter text.
            const QString codArea = vistaArea.toString();
            r.SetTexto(8, VistaColumna(l, 176, 8));

            // Nombre del área: la primera fila del catálogo de áreas con ese código.
            Recordset& areas = Rs(rsAreas);
            auto leida = areasLeidas.constFind(codArea);
            if (leida == areasLeidas.cend()) {
                AreaLeida nueva;
                // rsAreas is filtered, field 1 of its current row is read, and the filter is
                // cleared again, so rsAreas is unfiltered for the next lookup and for other users.
                areas.SetFilter(QStringLiteral("CodArea='") + codArea + QStringLiteral("' "));
                // A code with no area is cached too, so it is searched only once and field 9 of
                // its plazas stays unset.
                nueva.hay = areas.RecordCount() > 0;
                if (nueva.hay)
                    nueva.nombre = areas.Valor(1);
                areas.SetFilter(QString());
                leida = areasLeidas.insert(codArea, nueva);
            }
            if (leida->hay)
                r.SetValor(9, leida->nombre);
        });
    });
    // Any failure in the whole read, including a missing rsAreas, shows a message and ends the
    // program with kSalidaConError.
    if (error) {
        MsgBox(QStringLiteral("error al cargar plazas"));
        TerminaPrograma(kSalidaConError);
    }
}

// --- cargadores ----------------------------------------------------------

void CargaCuerpos(RecordsetPtr& rs)
{
    Crea(rs, {texto("CodCuerpo", 5), texto("DescCuerpo", 100), texto("Grupo", 2)});
    // Every loader creates first and then reads, so a reload replaces the old rows instead of
    // adding to them.
    LeeCuerpos(QStringLiteral("F0004.enc"), rs);
}

void CargaGrupos(RecordsetPtr& rs)
{
    Crea(rs, {texto("Grupo", 2)});
    LeeGrupos(QStringLiteral("F0005.enc"), rs);
}

void CargaLocalidades(RecordsetPtr& rs)
{
    CreaRSLocalidades(rs);
    LeeLocalidades(QStringLiteral("F0003.enc"), rs);
}

void CargaConsejerias(RecordsetPtr& rs)
{
    Crea(rs, {texto("CodConsejeria", 2), texto("Consejeria", 50), texto("CodArea", 8), texto("CodProvincia", 2)});
    LeeConsejerias(QStringLiteral("F0006.enc"), rs);
}

void CargaSituaciones(RecordsetPtr& rs)
{
    Crea(rs, {texto("CodSituacion", 2), texto("Situacion", 60), texto("esOtras", 1)});
    LeeSituaciones(QStringLiteral("F0015.enc"), rs);
}

void CargaInstituciones(RecordsetPtr& rs)
{
    Crea(rs, {texto("CodInstitucion", 2), texto("CodLocalidad", 7)});
    LeeInstituciones(QStringLiteral("F0016.enc"), rs);
}

void CargaPlazasCuerpo(RecordsetPtr& rs)
{
    Crea(rs, {texto("CodPlaza", 5), texto("CodCuerpo", 5)});
    LeePlazasCuerpo(QStringLiteral("F0008.enc"), rs);
}

void CargaCatalogoVacantes(RecordsetPtr& rs)
{
    // Vacancies come from F0009 with the extra Demarcacion field, and results from F0010 without
    // it. Both need rsAreas loaded before them.
    CreaRSCatalogoPlazas(rs, true);
    LeeCatalogoPlazas(QStringLiteral("F0009.enc"), rs);
}

void CargaCatalogoResultas(RecordsetPtr& rs)
{
    CreaRSCatalogoPlazas(rs, false);
    LeeCatalogoPlazas(QStringLiteral("F0010.enc"), rs);
}

} // namespace ModCargaFicheros
