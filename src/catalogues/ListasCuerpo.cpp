#include "ListasCuerpo.h"

#include "ModCargaFicheros.h"

#include "plataforma/nucleo/ErrorPrograma.h"

#include <array>

using namespace plataforma;

namespace ModCargaFicheros {

namespace {
// Campos de la plaza que pasan del catálogo a la lista (sin la demarcación).
constexpr std::array<const char*, 9> kCopiados = {"NomConvocatoria", "Consejeria", "Localidad",
                                                   "CodConsejeria",   "CodLocalidad", "CodProvincia",
                                                   "CodArea",         "CodZona",      "Area"};

int Indice(const Recordset& rs, const char* nombre)
{
    const int i = rs.IndiceCampo(QString::fromLatin1(nombre));
    if (i < 0)
        throw ErrorPrograma(NumError::ElementoNoEncontrado);
    return i;
}

void FiltraEnlaces(Recordset& enlaces, const QString& criterio)
{
    enlaces.SetFilter(QString());
    enlaces.MoveFirst();
    enlaces.SetFilter(criterio);
}
} // namespace

void CopiaPlazasCuerpo(Recordset& enlaces, Recordset& destino, Recordset& origen)
{
    const int codPlaza = Indice(enlaces, "CodPlaza");
    const int codDestino = Indice(destino, "CodConvocatoria");
    std::array<std::pair<int, int>, kCopiados.size()> copiados;
    for (size_t i = 0; i < kCopiados.size(); ++i)
        copiados[i] = {Indice(origen, kCopiados[i]), Indice(destino, kCopiados[i])};

    while (!enlaces.Eof()) {
        const QVariant codigo = enlaces.Valor(codPlaza);
        // Cada búsqueda parte de la primera fila: da la primera plaza con ese
        // código. El índice del recordset evita recorrer el catálogo entero.
        origen.SetFilter(QString());
        origen.MoveFirst();
        origen.Find(QStringLiteral("CodConvocatoria = '") + codigo.toString() + QLatin1Char('\''));
        if (!origen.Eof()) {
            destino.AddNew();
            destino.SetValor(codDestino, codigo);
            for (const auto& [desde, hacia] : copiados)
                destino.SetValor(hacia, origen.Valor(desde));
            destino.Update();
        }
        enlaces.MoveNext();
    }
}

void CargaListasCuerpos(const RecordsetPtr& cuerpos, std::vector<ListaPlazasCuerpo>& listas, BarraProgreso& barra,
                        qint16 k)
{
    Recordset& rsC = Rs(cuerpos);
    rsC.MoveFirst();
    listas.resize(static_cast<size_t>(rsC.RecordCount()));

    Recordset& enlaces = Rs(rsPlazasCuerpo);
    Recordset& resultas = Rs(rsCatalogoResultas);
    Recordset& vacantes = Rs(rsCatalogoVacantes);
    const int grupo = Indice(rsC, "Grupo");
    const int codCuerpo = Indice(rsC, "CodCuerpo");

    qint16 i = 0;
    while (!rsC.Eof()) {
        if (rsC.Valor(grupo).toString() != QLatin1String("X")) {
            barra.Suma(k);
            ListaPlazasCuerpo& lista = listas.at(static_cast<size_t>(i));
            const QString codigo = rsC.Valor(codCuerpo).toString();
            lista.CodCuerpo = codigo;
            const QString criterio = QStringLiteral("CodCuerpo='") + codigo + QLatin1Char('\'');

            CreaRSPlazas(lista.rsResultas);
            FiltraEnlaces(enlaces, criterio);
            CopiaPlazasCuerpo(enlaces, *lista.rsResultas, resultas);

            CreaRSPlazas(lista.rsVacantes);
            FiltraEnlaces(enlaces, criterio);
            barra.Suma(k);
            CopiaPlazasCuerpo(enlaces, *lista.rsVacantes, vacantes);
            ++i;
        }
        rsC.MoveNext();
    }
}

} // namespace ModCargaFicheros
