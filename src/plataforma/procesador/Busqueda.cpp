/*
 * Runs a find or find-and-replace over the paragraphs of the document body, starting from the
 * document's current selection. One call either replaces every match, or moves to the next match
 * and selects it, replacing it first when asked. coincideEn applies the whole-word rule to each
 * hit that indexOf or lastIndexOf returns. reemplaza deletes the matched span and inserts
 * Replacement.Text with the formatting found at the match start.
 */
#include "Seleccion.h"

#include "ErroresProcesador.h"
#include "EstadoDocumento.h"

namespace plataforma::procesador {

using namespace motor;

namespace {

// Letters, digits and '_' count as word characters. A hit at i of length n is whole only if both
// of its neighbours are outside the text or are not word characters. Example: "casa" at 0 in
// "casas" fails, because texto[4] is 's'.
bool coincideEn(const QString& texto, qsizetype i, qsizetype n, bool palabraEntera)
{
    if (!palabraEntera)
        return true;
    const auto letra = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    return (i == 0 || !letra(texto[i - 1])) && (i + n >= texto.size() || !letra(texto[i + n]));
}

} // namespace

bool Busqueda::Execute(Reemplazo replace)
{
    auto& d = *m_documento;
    d.compruebaAbierto();
    // These options are rejected with an error instead of being ignored.
    if (MatchWildcards || MatchSoundsLike || MatchAllWordForms)
        throw errorProcesador(Err::ArgumentoNoValido);
    if (Text.isEmpty())
        return false;
    // Selection points are clamped into their paragraphs before their positions are used as search
    // offsets.
    d.normaliza();
    const Qt::CaseSensitivity cs = MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype n = Text.size();
    const std::vector<Nodo> lista = parrafos(d.cuerpo());
    if (lista.empty())
        return false;

    // The run formatting at the match start is copied into a separate document before borra,
    // because the deletion can remove that node. The returned point is the end of the inserted
    // text.
    const auto reemplaza = [&](Nodo p, qsizetype i) {
        pugi::xml_document copia;
        Nodo f = formatoTrasPunto({p, static_cast<int>(i)});
        if (f)
            f = copia.append_copy(f);
        const Punto a = borra({p, static_cast<int>(i)}, {p, static_cast<int>(i + n)});
        return insertaTexto(a, Replacement.Text, f);
    };

    if (replace == Reemplazo::Todos) {
        bool alguno = false;
        // Replace-all covers every paragraph when wrapping or searching backward. Otherwise it
        // starts at the paragraph holding the selection start and runs to the end.
        bool dentro = Wrap == Ajuste::Continuar || !Forward;
        for (Nodo p : lista) {
            if (p == d.sel.inicio.p)
                dentro = true;
            if (!dentro)
                continue;
            const QString texto = textoParrafo(p);
            const qsizetype desde = (Wrap != Ajuste::Continuar && p == d.sel.inicio.p) ? d.sel.inicio.pos : 0;
            std::vector<qsizetype> sitios;
            // The next search resumes at i + n, so matches never overlap. Example: "aa" in "aaaa"
            // gives 0 and 2.
            for (qsizetype i = texto.indexOf(Text, desde, cs); i >= 0; i = texto.indexOf(Text, i + n, cs))
                if (coincideEn(texto, i, n, MatchWholeWord))
                    sitios.push_back(i);
            // De atrás adelante, para que las posiciones sigan valiendo.
            for (auto it = sitios.rbegin(); it != sitios.rend(); ++it)
                reemplaza(p, *it);
            alguno = alguno || !sitios.empty();
        }
        d.normaliza();
        return alguno;
    }

    const auto indice = [&](Nodo p) {
        for (size_t i = 0; i < lista.size(); ++i)
            if (lista[i] == p)
                return static_cast<qsizetype>(i);
        return qsizetype(0);
    };
    const qsizetype total = static_cast<qsizetype>(lista.size());
    // Forward searches start after the current selection and backward ones before it, so the
    // selected text is not found again. An origin paragraph missing from the list counts as index
    // 0.
    const Punto origen = Forward ? d.sel.fin : d.sel.inicio;
    const qsizetype k = indice(origen.p);
    // With Continuar, total + 1 steps revisit the start paragraph to cover the text before the
    // origin. Example: total 5, k 2, forward without wrap gives 3 steps, for paragraphs 2, 3 and
    // 4.
    const qsizetype pasos = Wrap == Ajuste::Continuar ? total + 1 : (Forward ? total - k : k + 1);
    for (qsizetype paso = 0; paso < pasos; ++paso) {
        // The backward index is kept non-negative. Example: k 0, paso 1, total 5 gives ((-1 % 5) +
        // 5) % 5 = 4, the last paragraph.
        const qsizetype j = Forward ? (k + paso) % total : ((k - paso) % total + total) % total;
        const Nodo p = lista[static_cast<size_t>(j)];
        const QString texto = textoParrafo(p);
        qsizetype i = -1;
        if (Forward) {
            const qsizetype desde = paso == 0 ? origen.pos : 0;
            // On the wrapped return to the start paragraph, a match must end at or before the
            // origin.
            const qsizetype hasta = paso == total ? origen.pos : texto.size();
            for (i = texto.indexOf(Text, desde, cs); i >= 0 && !coincideEn(texto, i, n, MatchWholeWord);
                 i = texto.indexOf(Text, i + 1, cs)) {
            }
            if (i >= 0 && i + n > hasta)
                i = -1;
        } else {
            // This is the last start from which a match still ends before the origin. A negative
            // value means nothing fits.
            const qsizetype desde = paso == 0 ? origen.pos - n : texto.size() - n;
            for (i = desde < 0 ? -1 : texto.lastIndexOf(Text, desde, cs);
                 i >= 0 && !coincideEn(texto, i, n, MatchWholeWord);
                 i = i == 0 ? -1 : texto.lastIndexOf(Text, i - 1, cs)) {
            }
        }
        if (i < 0)
            continue;
        // Uno selects the inserted replacement; Ninguno only selects the match.
        if (replace == Reemplazo::Uno) {
            const Punto fin = reemplaza(p, i);
            d.selecciona({p, static_cast<int>(i)}, fin);
        } else {
            d.selecciona({p, static_cast<int>(i)}, {p, static_cast<int>(i + n)});
        }
        return true;
    }
    return false;
}

} // namespace plataforma::procesador
