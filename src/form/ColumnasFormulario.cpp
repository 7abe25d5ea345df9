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

// Columna visible con su título, su campo y su ancho en twips (0: el de omisión).
ColumnaDatos C(const char* titulo, const char* campo, int ancho = 0)
{
    return {QString::fromUtf8(titulo), QString::fromUtf8(campo), false, ancho};
}

// Columna oculta: cuenta en las posiciones y se lee, pero no se ve. Lleva por
// título el nombre de su campo.
ColumnaDatos Oculta(const char* campo)
{
    return {QString::fromUtf8(campo), QString::fromUtf8(campo), true};
}

// Anchos de diseño, en twips: los códigos estrechos, los nombres a la medida de
// los catálogos.
constexpr int Codigo = 900;
constexpr int Nombre = 4500;
constexpr int Largo = 6000;

struct Diseno {
    const char* control;
    Columnas columnas;
};

// Listas de códigos que se repiten en varios combos.
Columnas provincias()
{
    return {C("Código", "CodProvincia", Codigo), C("Provincia", "Provincia", Nombre)};
}
Columnas localidades()
{
    return {C("Código", "CodLocalidad", Codigo), C("Localidad", "Localidad", Nombre),
            Oculta("CodProvincia")};
}

// Columnas de las plazas elegidas; la de la localidad cambia de título entre
// Vacantes y Resultas, y solo Vacantes guarda la demarcación.
Columnas plazasElegidas(const char* tituloLocalidad, bool conDemarcacion)
{
    Columnas c{C("Orden", "Orden", Codigo),
               C("Código", "CodConvocatoria", Codigo),
               C("Denominación", "NomConvocatoria", 5400),
               C("Institución", "Consejeria", 3900),
               C(tituloLocalidad, "Localidad", 3600),
               Oculta("IdSolicitud"),
               Oculta("CodConsejeria"),
               Oculta("CodLocalidad"),
               Oculta("CodProvincia"),
               Oculta("CodArea"),
               Oculta("CodZona"),
               C("Área", "Area", 3600),
               Oculta("Zona")};
    if (conDemarcacion)
        c.append(Oculta("Demarcacion"));
    return c;
}

const QVector<Diseno>& combos()
{
    // Los títulos van tal como los tiene el diseño, con sus faltas ("Intitución",
    // "Codigo", "Situacion", "Area" sin tilde en algunos). Los anchos de las dos
    // primeras columnas de cboCuerpo los pone la carga del formulario.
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
         {C("Código", "CodConsejeria", Codigo), C("Institución", "Consejeria", Nombre),
          Oculta("CodArea")}},
        {"cboConsejeriaResultas",
         {C("Código", "CodConsejeria", Codigo), C("Intitución", "Consejeria", Nombre),
          Oculta("CodArea")}},
        {"cboAreasVacantes",
         {C("Código", "CodArea", Codigo), C("Área", "Area", Nombre), Oculta("CodProvincia")}},
        {"cboAreasResultas", {C("Código", "CodArea", Codigo), C("Área", "Area", Nombre)}},
        {"cboAreaQel",
         {C("Código", "CodArea", Codigo), C("Area", "Area", Nombre), Oculta("CodProvincia")}},
        {"cboPrefArea",
         {C("Código", "CodArea", Codigo), C("Area", "Area", Nombre), Oculta("CodProvincia")}},
        {"cboAreaPref",
         {C("Código", "CodArea", Codigo), C("Área", "Area", Nombre), Oculta("CodProvincia")}},
        {"cboZonasVacantes",
         {C("Código", "CodZona", Codigo), C("Zona Básica", "Zona", Nombre), Oculta("CodProvincia"),
          Oculta("CodInstitucion"), Oculta("CodArea")}},
        {"cboZonasResultas",
         {C("Código", "CodZona", Codigo), C("Zona Básica", "Zona", Nombre), Oculta("CodProvincia"),
          Oculta("CodInstitucion")}},
        {"cboZBSQel",
         {C("Código", "CodZona", Codigo), C("Zona", "Zona", Nombre), Oculta("CodArea"),
          Oculta("CodProvincia")}},
        {"cboPrefProvincia",
         {C("Código", "CodZona", Codigo), C("Zona", "Zona", Nombre), Oculta("CodArea"),
          Oculta("CodProvincia")}},
        {"cboSituaciones",
         {C("Codigo", "CodSituacion", Codigo), C("Situacion", "Situacion", Nombre), Oculta("esOtras")}},
        {"cboPuestoVacante",
         {C("Codigo", "CodConvocatoria", Codigo), C("Denominación", "NomConvocatoria", Largo),
          C("Institución", "Consejeria", Nombre), C("Localidad/Z.B.S.", "Localidad", Nombre),
          Oculta("CodLocalidad"), Oculta("CodConsejeria"), Oculta("CodProvincia"), Oculta("CodArea"),
          Oculta("CodZona"), C("Área", "Area", Nombre),
          // Sin campo: el diseño la deja sin ligar.
          ColumnaDatos{QStringLiteral("Demarcacion"), QString(), true}}},
        {"cboPuestoResultas",
         {C("Código", "CodConvocatoria", Codigo), C("Convocatoria", "NomConvocatoria", Largo),
          C("Institución", "Consejeria", Nombre), C("Localidad/Z.B.S.", "Localidad", Nombre),
          Oculta("CodLocalidad"), Oculta("CodConsejeria"), Oculta("CodProvincia"),
          C("Area", "CodArea", Codigo), Oculta("CodZona")}},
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
         {C("Curso", "Curso", 9000), C("Horas", "NHoras", Codigo), C("Año", "Ano", Codigo),
          C("Centro", "Centro", 7500), Oculta("IdCurso")}},
        {"grdVacantes", "Puestos", plazasElegidas("Localidad/Z.B.S.", true)},
        {"grdResultas", "Puestos", plazasElegidas("Localidad o Z.B.S. (Provincia)", false)},
        {"grdDocumentos", "Documentos",
         {Oculta("IdDocumento"), C("Documento", "Documento", 18000), Oculta("Horas"), Oculta("Fecha"),
          Oculta("Centro")}},
    };
    return tabla;
}

template <class T>
T& busca(QWidget& formulario, const char* nombre)
{
    T* control = formulario.findChild<T*>(QString::fromLatin1(nombre));
    if (!control) {
        const int numero = plataforma::NumError::ObjetoNoEstablecido;
        throw plataforma::ErrorPrograma(
            numero, plataforma::descripcionError(numero) + QStringLiteral(": ") + QLatin1String(nombre));
    }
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
