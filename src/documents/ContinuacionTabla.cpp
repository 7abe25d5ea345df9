// Seguir una tabla en una hoja nueva. La plantilla de W97 marca con un texto
// ("-&C&-", "-&D&-", "-&V&-", "-&R&-") el sitio donde van las hojas de
// continuación de cada tabla; la de WXP no tiene marcas y se sigue desde la
// última celda escrita.

#include "ImpresionSolicitud.h"

#include "plataforma/nucleo/Errores.h"
#include "plataforma/procesador/Aplicacion.h"

namespace ModWord {

using namespace plataforma;
using namespace plataforma::procesador;

namespace {

// Deja la selección sobre la marca. Cada tabla nueva entra justo antes de
// ella, así que las hojas de continuación quedan en orden y la marca detrás
// de la última.
void buscaMarca(Seleccion sel, const QString& marca)
{
    Busqueda& f = sel.Find();
    Intenta([&] { f.ClearFormatting(); });
    f.Text = marca;
    f.Replacement.Text = QString();
    f.Forward = true;
    f.Wrap = Ajuste::Continuar;
    f.Format = false;
    f.MatchCase = false;
    f.MatchWholeWord = false;
    f.MatchWildcards = false;
    f.MatchSoundsLike = false;
    f.MatchAllWordForms = false;
    f.Execute();
}

} // namespace

void ImpresionSolicitud::abreLineaCodigo(const QString& marca)
{
    if (w97()) {
        Intenta([&] { buscaMarca(seleccion(), marca); });
        Intenta([&] { seleccion().Collapse(Colapso::AlInicio); });
        Intenta([&] { seleccion().TypeText(QStringLiteral("\r\n")); });
        Intenta([&] { seleccion().MoveUp(Unidad::Linea, 1); });
    } else {
        Intenta([&] { seleccion().MoveRight(Unidad::Caracter, 1); });
        Intenta([&] { seleccion().TypeText(QStringLiteral("\r\n")); });
    }
}

void ImpresionSolicitud::lineaCodigoHoja(const QString& marca, int fila, int columnas, bool continuacion)
{
    // La última plaza de la hoja se conserva con el párrafo del código: si
    // la hoja no cabe en su página, pasa con él a la siguiente y el código
    // nunca se queda solo. Solo la última fila: con más, se iría la tabla
    // entera y la cabecera que empieza la página no se puede mover.
    for (int j = 1; j <= columnas; ++j) {
        Intenta([&] { actual().Cell(fila, j).Select(); });
        Intenta([&] { seleccion().ParagraphFormat().setKeepWithNext(true); });
    }
    // El punto, al final de la última celda, como lo deja la plaza escrita.
    Intenta([&] { actual().Cell(fila, columnas).Select(); });
    Intenta([&] { seleccion().MoveRight(Unidad::Caracter, 1); });
    if (!continuacion) {
        abreLineaCodigo(marca);
        return;
    }
    // Una tabla de continuación ya tiene detrás el párrafo vacío donde se
    // insertó: el código va en él, justo tras la tabla. Un párrafo vacío en
    // medio rompería la cadena con la última plaza.
    if (w97()) {
        Intenta([&] { buscaMarca(seleccion(), marca); });
        Intenta([&] { seleccion().Collapse(Colapso::AlInicio); });
        Intenta([&] { seleccion().MoveUp(Unidad::Linea, 1); });
    } else {
        Intenta([&] { seleccion().MoveRight(Unidad::Caracter, 1); });
    }
}

void ImpresionSolicitud::saltoDeHoja(const QString& marca)
{
    if (w97())
        abreLineaCodigo(marca);
    else
        Intenta([&] { seleccion().MoveDown(Unidad::Linea, 1); });
    Intenta([&] { seleccion().InsertBreak(Salto::Pagina); });
}

void ImpresionSolicitud::tablaContinuacion(int columnas, const QStringList& titulos)
{
    Intenta([&] { m_actual = documento().Tables().Add(seleccion().Range(), 1, columnas); });
    Intenta([&] { actual().Borders().setEnable(true); });
    for (int j = 1; j <= titulos.size(); ++j) {
        Intenta([&] { actual().Cell(1, j).Select(); });
        Intenta([&] { seleccion().TypeText(titulos[j - 1]); });
    }
    for (int j = 1; j <= columnas; ++j)
        Intenta([&] { actual().Columns(j).setWidth(modelo().Cell(2, j).Width()); });
    Intenta([&] { actual().Select(); });
    Intenta([&] { seleccion().Font().setBold(false); });
}

} // namespace ModWord
