#include "ColumnasFormulario.h"

#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/DataGrid.h"
#include "plataforma/nucleo/ErrorPrograma.h"

#include <QWidget>

using plataforma::ColumnaDatos;
using plataforma::DataCombo;
using plataforma::DataGrid;

namespace {

using Columnas = QVector<ColumnaDatos>;

// Columna visible con su título y su campo.
ColumnaDatos C(const char* titulo, const char* campo)
{
    return {QString::fromUtf8(titulo), QString::fromUtf8(campo), false};
}

// Columna oculta: cuenta en las posiciones y se lee, pero no se ve. Lleva por
// título el nombre de su campo.
ColumnaDatos Oculta(const char* campo)
{
    return {QString::fromUtf8(campo), QString::fromUtf8(campo), true};
}

struct Diseno {
    const char* control;
    Columnas columnas;
};

// Listas de códigos que se repiten en varios combos.
Columnas provincias() { return {C("Código", "CodProvincia"), C("Provincia", "Provincia")}; }
Columnas localidades()
{
    return {C("Código", "CodLocalidad"), C("Localidad", "Localidad"), Oculta("CodProvincia")};
}

// Columnas de las plazas elegidas; la de la localidad cambia de título entre
// Vacantes y Resultas, y solo Vacantes guarda la demarcación.
Columnas plazasElegidas(const char* tituloLocalidad, bool conDemarcacion)
{
    Columnas c{C("Orden", "Orden"),
               C("Código", "CodConvocatoria"),
               C("Denominación", "NomConvocatoria"),
               C("Institución", "Consejeria"),
               C(tituloLocalidad, "Localidad"),
               Oculta("IdSolicitud"),
               Oculta("CodConsejeria"),
               Oculta("CodLocalidad"),
               Oculta("CodProvincia"),
               Oculta("CodArea"),
               Oculta("CodZona"),
               C("Área", "Area"),
               Oculta("Zona")};
    if (conDemarcacion)
        c.append(Oculta("Demarcacion"));
    return c;
}

const QVector<Diseno>& combos()
{
    // Los títulos van tal como los tiene el diseño, con sus faltas ("Intitución",
    // "Codigo", "Situacion", "Area" sin tilde en algunos).
    static const QVector<Diseno> tabla{
        {"cboCuerpo", {C("Código", "CodCuerpo"), C("Categoría", "DescCuerpo"), C("Grupo", "Grupo")}},
        {"cboGrupo", {C("", "Grupo")}},
        {"cboProvincia", provincias()},
        {"cboProvinciaVacantes", provincias()},
        {"cboProvinciaResultas", provincias()},
        {"cboProvinciasQel", provincias()},
        {"cboLocalidadVacantes", localidades()},
        {"cboLocalidadResultas", localidades()},
        {"cboLocalidadesQel", localidades()},
        {"cboPrefLocalidad", localidades()},
        {"cboConsejeriaVacantes",
         {C("Código", "CodConsejeria"), C("Institución", "Consejeria"), Oculta("CodArea")}},
        {"cboConsejeriaResultas",
         {C("Código", "CodConsejeria"), C("Intitución", "Consejeria"), Oculta("CodArea")}},
        {"cboAreasVacantes", {C("Código", "CodArea"), C("Área", "Area"), Oculta("CodProvincia")}},
        {"cboAreasResultas", {C("Código", "CodArea"), C("Área", "Area")}},
        {"cboAreaQel", {C("Código", "CodArea"), C("Area", "Area"), Oculta("CodProvincia")}},
        {"cboPrefArea", {C("Código", "CodArea"), C("Area", "Area"), Oculta("CodProvincia")}},
        {"cboAreaPref", {C("Código", "CodArea"), C("Área", "Area"), Oculta("CodProvincia")}},
        {"cboZonasVacantes",
         {C("Código", "CodZona"), C("Zona Básica", "Zona"), Oculta("CodProvincia"),
          Oculta("CodInstitucion"), Oculta("CodArea")}},
        {"cboZonasResultas",
         {C("Código", "CodZona"), C("Zona Básica", "Zona"), Oculta("CodProvincia"),
          Oculta("CodInstitucion")}},
        {"cboZBSQel",
         {C("Código", "CodZona"), C("Zona", "Zona"), Oculta("CodArea"), Oculta("CodProvincia")}},
        {"cboPrefProvincia",
         {C("Código", "CodZona"), C("Zona", "Zona"), Oculta("CodArea"), Oculta("CodProvincia")}},
        {"cboSituaciones",
         {C("Codigo", "CodSituacion"), C("Situacion", "Situacion"), Oculta("esOtras")}},
        {"cboPuestoVacante",
         {C("Codigo", "CodConvocatoria"), C("Denominación", "NomConvocatoria"),
          C("Institución", "Consejeria"), C("Localidad/Z.B.S.", "Localidad"), Oculta("CodLocalidad"),
          Oculta("CodConsejeria"), Oculta("CodProvincia"), Oculta("CodArea"), Oculta("CodZona"),
          C("Área", "Area"),
          // Sin campo: el diseño la deja sin ligar.
          ColumnaDatos{QStringLiteral("Demarcacion"), QString(), true}}},
        {"cboPuestoResultas",
         {C("Código", "CodConvocatoria"), C("Convocatoria", "NomConvocatoria"),
          C("Institución", "Consejeria"), C("Localidad/Z.B.S.", "Localidad"), Oculta("CodLocalidad"),
          Oculta("CodConsejeria"), Oculta("CodProvincia"), C("Area", "CodArea"), Oculta("CodZona")}},
    };
    return tabla;
}

struct DisenoRejilla {
    const char* control;
    const char* titulo;
    Columnas columnas;
};

const QVector<DisenoRejilla>& rejillas()
{
    static const QVector<DisenoRejilla> tabla{
        {"grdCursos", "Cursos de Formación de Funcionarios",
         {C("Curso", "Curso"), C("Horas", "NHoras"), C("Año", "Ano"), C("Centro", "Centro"),
          Oculta("IdCurso")}},
        {"grdVacantes", "Puestos", plazasElegidas("Localidad/Z.B.S.", true)},
        {"grdResultas", "Puestos", plazasElegidas("Localidad o Z.B.S. (Provincia)", false)},
        {"grdDocumentos", "Documentos",
         {Oculta("IdDocumento"), C("Documento", "Documento"), Oculta("Horas"), Oculta("Fecha"),
          Oculta("Centro")}},
    };
    return tabla;
}

template <class T>
T& busca(QWidget& formulario, const char* nombre)
{
    T* control = formulario.findChild<T*>(QString::fromLatin1(nombre));
    if (!control)
        throw plataforma::ErrorPrograma(plataforma::NumError::ObjetoNoEstablecido);
    return *control;
}

} // namespace

void ColumnasFormulario(QWidget& formulario)
{
    for (const Diseno& d : combos())
        busca<DataCombo>(formulario, d.control).SetColumnas(d.columnas);
    for (const DisenoRejilla& d : rejillas()) {
        DataGrid& grid = busca<DataGrid>(formulario, d.control);
        grid.SetColumnas(d.columnas);
        grid.SetCaption(QString::fromUtf8(d.titulo));
    }
}
