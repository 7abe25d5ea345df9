#include "ListasCuerpo.h"

#include "ModCargaFicheros.h"

#include "plataforma/nucleo/ErrorPrograma.h"

#include <QHash>

#include <array>
#include <vector>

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

// Primera plaza del catálogo con cada código, por su fila. Un código enlazado
// con varios Cuerpos se busca una sola vez en toda la carga. Durante la carga
// el catálogo no cambia ni se filtra: la fila sigue valiendo hasta el final.
class PlazasLeidas {
public:
    explicit PlazasLeidas(Recordset& origen) : m_origen(origen)
    {
        m_codigo = Indice(origen, "CodConvocatoria");
        for (size_t i = 0; i < kCopiados.size(); ++i)
            m_campos[i] = Indice(origen, kCopiados[i]);
    }

    // La fila de la plaza en el catálogo sin filtro, o -1 si no tiene ese código.
    int Busca(const QVariant& codigo)
    {
        // La búsqueda parte siempre de la primera fila sin filtro: da la
        // primera plaza con ese código, y un catálogo vacío no tiene primera fila.
        if (m_origen.TieneFiltro())
            m_origen.SetFilter(QString());
        const int filas = m_origen.RecordCount();
        if (filas == 0)
            throw ErrorPrograma(NumError::SinRegistroActual);

        // Los códigos llegan como texto: se toman sin pasar por la conversión general.
        const QString clave = codigo.typeId() == QMetaType::QString ? *static_cast<const QString*>(codigo.constData()) : codigo.toString();
        // Un código con comilla cambia el criterio de búsqueda (o lo deja sin
        // sentido, y eso es un error de la carga): se busca con el criterio tal
        // cual para que el resultado sea el mismo.
        if (clave.contains(QLatin1Char('\'')))
            return BuscaConCriterio(clave);
        auto it = m_posiciones.constFind(clave);
        if (it == m_posiciones.cend()) {
            if (m_posiciones.isEmpty())
                m_posiciones.reserve(filas);
            it = m_posiciones.insert(clave, m_origen.PrimeraFilaCon(m_codigo, codigo));
        }
        return *it;
    }

    const Recordset& origen() const { return m_origen; }
    int campo(size_t i) const { return m_campos[i]; }

private:
    int BuscaConCriterio(const QString& clave)
    {
        m_origen.MoveFirst();
        m_origen.Find(QStringLiteral("CodConvocatoria = '") + clave + QLatin1Char('\''));
        if (m_origen.Eof())
            return -1;
        return m_origen.FilaActual();
    }

    Recordset& m_origen;
    int m_codigo = -1;
    std::array<int, kCopiados.size()> m_campos{};
    QHash<QString, int> m_posiciones; // fila en el catálogo; -1 si no está
};

// Códigos de plaza de los enlaces, desde la fila actual hasta el final.
QVariantList LeeCodigos(Recordset& enlaces)
{
    const int codPlaza = Indice(enlaces, "CodPlaza");
    QVariantList codigos;
    while (!enlaces.Eof()) {
        codigos.append(enlaces.Valor(codPlaza));
        enlaces.MoveNext();
    }
    return codigos;
}

void Copia(const QVariantList& codigos, Recordset& destino, PlazasLeidas& plazas)
{
    const int codDestino = Indice(destino, "CodConvocatoria");
    std::array<int, kCopiados.size()> campos{};
    for (size_t i = 0; i < kCopiados.size(); ++i)
        campos[i] = Indice(destino, kCopiados[i]);

    for (const QVariant& codigo : codigos) {
        const int fila = plazas.Busca(codigo);
        if (fila >= 0) {
            destino.AddNew();
            destino.SetValor(codDestino, codigo);
            // Celda a celda sin pasar por QVariant ni volver a buscar el texto.
            for (size_t i = 0; i < kCopiados.size(); ++i)
                destino.CopiaValor(campos[i], plazas.origen(), fila, plazas.campo(i));
            destino.Update();
        }
    }
}

} // namespace

void CopiaPlazasCuerpo(Recordset& enlaces, Recordset& destino, Recordset& origen)
{
    PlazasLeidas plazas(origen);
    Copia(LeeCodigos(enlaces), destino, plazas);
}

void CargaListasCuerpos(const RecordsetPtr& cuerpos, std::vector<ListaPlazasCuerpo>& listas, BarraProgreso& barra,
                        qint16 k)
{
    Recordset& rsC = Rs(cuerpos);
    rsC.MoveFirst();
    listas.resize(static_cast<size_t>(rsC.RecordCount()));

    Recordset& enlaces = Rs(rsPlazasCuerpo);
    PlazasLeidas resultas(Rs(rsCatalogoResultas));
    PlazasLeidas vacantes(Rs(rsCatalogoVacantes));
    const int grupo = Indice(rsC, "Grupo");
    const int codCuerpo = Indice(rsC, "CodCuerpo");

    // Los enlaces se filtran por Cuerpo. La primera vez se comprueba, sin
    // filtro, que hay alguno; después basta con cambiar el filtro: quitarlo
    // cada vez rehace la vista de todos los enlaces para nada.
    bool hayEnlaces = false;
    auto filtraEnlaces = [&](const QString& criterio) {
        if (!hayEnlaces) {
            enlaces.SetFilter(QString());
            enlaces.MoveFirst();
            hayEnlaces = true;
        }
        enlaces.SetFilter(criterio);
    };

    qint16 i = 0;
    while (!rsC.Eof()) {
        if (rsC.Valor(grupo).toString() != QLatin1String("X")) {
            barra.Suma(k);
            ListaPlazasCuerpo& lista = listas.at(static_cast<size_t>(i));
            const QString codigo = rsC.Valor(codCuerpo).toString();
            lista.CodCuerpo = codigo;
            const QString criterio = QStringLiteral("CodCuerpo='") + codigo + QLatin1Char('\'');

            // Las dos listas recorren los mismos enlaces: se leen una vez.
            CreaRSPlazas(lista.rsResultas);
            filtraEnlaces(criterio);
            const QVariantList codigos = LeeCodigos(enlaces);
            Copia(codigos, *lista.rsResultas, resultas);

            CreaRSPlazas(lista.rsVacantes);
            filtraEnlaces(criterio);
            barra.Suma(k);
            Copia(codigos, *lista.rsVacantes, vacantes);
            // Los enlaces quedan tras el último, como si se hubieran recorrido.
            if (!enlaces.Eof()) {
                enlaces.MoveLast();
                enlaces.MoveNext();
            }
            ++i;
        }
        rsC.MoveNext();
    }
}

} // namespace ModCargaFicheros
