#include "ListasCuerpo.h"

#include "ModCargaFicheros.h"

#include "plataforma/nucleo/ErrorPrograma.h"

#include <algorithm>
#include <array>
#include <exception>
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

// Si el texto de cada código (por su número) es sencillo: su propia clave de
// igualdad (sin mayúsculas, sin letras fuera de ASCII, sin blancos al final,
// ver Criterio.h) y sin comilla. Un código sencillo solo es igual a otro con
// el mismo texto, es decir, con el mismo número. Se mira una vez por código
// para los dos catálogos: el texto de un código cualquiera está en cualquier
// parte de la memoria.
class CodigosSencillos {
public:
    bool Sencillo(quint32 codigo)
    {
        if (codigo >= m_forma.size())
            m_forma.resize(codigo + 1, kSinMirar);
        if (m_forma[codigo] == kSinMirar)
            m_forma[codigo] = Mira(Recordset::TextoDelNumero(codigo)) ? kSi : kNo;
        return m_forma[codigo] == kSi;
    }

private:
    enum : quint8 { kSinMirar, kSi, kNo };

    static bool Mira(const QString& texto)
    {
        if (texto.endsWith(QLatin1Char(' ')))
            return false;
        for (const QChar c : texto) {
            const char16_t u = c.unicode();
            if (u >= 0x80 || (u >= u'A' && u <= u'Z') || u == u'\'')
                return false;
        }
        return true;
    }

    std::vector<quint8> m_forma;
};

// Primera plaza del catálogo con cada código, por su fila, y los números de
// texto de sus campos copiados, seguidos en memoria. Un código enlazado con
// varios Cuerpos se busca una sola vez en toda la carga. Durante la carga el
// catálogo no cambia ni se filtra: la fila y sus textos siguen valiendo hasta
// el final.
class PlazasLeidas {
public:
    PlazasLeidas(Recordset& origen, CodigosSencillos& sencillos) : m_origen(origen), m_sencillos(sencillos)
    {
        m_codigo = Indice(origen, "CodConvocatoria");
        for (size_t i = 0; i < kCopiados.size(); ++i)
            m_campos[i] = Indice(origen, kCopiados[i]);
    }

    // La fila de la plaza en el catálogo sin filtro, o -1 si no tiene ese
    // código (el número de su texto).
    int Busca(quint32 codigo)
    {
        // La búsqueda parte siempre de la primera fila sin filtro: da la
        // primera plaza con ese código, y un catálogo vacío no tiene primera fila.
        if (m_origen.TieneFiltro())
            m_origen.SetFilter(QString());
        const int filas = m_origen.RecordCount();
        if (filas == 0)
            throw ErrorPrograma(NumError::SinRegistroActual);

        if (!m_preparada)
            Prepara();

        // Null se busca como texto vacío, y lo que se halle para uno vale para el otro.
        const quint32 clave = codigo == kNulo ? kVacio : codigo;
        if (clave < m_filaDe.size() && m_filaDe[clave] != kSinBuscar)
            return m_filaDe[clave];
        if (clave >= m_filaDe.size())
            m_filaDe.resize(clave + 1, kSinBuscar);
        // Un código sencillo que no está entre los del catálogo, todos
        // sencillos, no es igual a ninguno.
        if (m_todosSencillos && clave != kVacio && m_sencillos.Sencillo(codigo))
            return m_filaDe[clave] = -1;
        const QString& texto = Recordset::TextoDelNumero(codigo);
        // Un código con comilla cambia el criterio de búsqueda (o lo deja sin
        // sentido, y eso es un error de la carga): se busca con el criterio tal
        // cual, cada vez, para que el resultado sea el mismo.
        if (texto.contains(QLatin1Char('\'')))
            return BuscaConCriterio(texto);
        return m_filaDe[clave] = m_origen.PrimeraFilaCon(m_codigo, codigo == kNulo ? QVariant() : QVariant(texto));
    }

    // Números de texto de los campos copiados de una fila hallada por Busca,
    // en el orden de kCopiados.
    const quint32* Textos(int fila)
    {
        if (m_textos.empty())
            LeeTextos();
        return &m_textos[static_cast<size_t>(fila) * kCopiados.size()];
    }

private:
    static constexpr quint32 kNulo = 0;
    static constexpr quint32 kVacio = 1;
    static constexpr int kSinBuscar = -2;

    // Si todos los códigos del catálogo son sencillos, la primera plaza con
    // cada uno se saca de una pasada por el catálogo, sin mirar el texto de
    // cada código enlazado. Si no, todo se busca uno a uno.
    // El texto vacío se deja para la búsqueda, que lo comparte con Null.
    void Prepara()
    {
        m_preparada = true;
        m_todosSencillos = true;
        const std::vector<quint32> codigos = m_origen.NumerosDeTexto(m_codigo);
        for (size_t f = 0; f < codigos.size() && m_todosSencillos; ++f) {
            const quint32 codigo = codigos[f];
            if (codigo == kNulo || (codigo < m_filaDe.size() && m_filaDe[codigo] != kSinBuscar))
                continue;
            m_todosSencillos = m_sencillos.Sencillo(codigo);
            if (m_todosSencillos && codigo != kVacio) {
                if (codigo >= m_filaDe.size())
                    m_filaDe.resize(codigo + 1, kSinBuscar);
                m_filaDe[codigo] = static_cast<int>(f);
            }
        }
        if (!m_todosSencillos)
            m_filaDe.clear();
    }

    int BuscaConCriterio(const QString& clave)
    {
        m_origen.MoveFirst();
        m_origen.Find(QStringLiteral("CodConvocatoria = '") + clave + QLatin1Char('\''));
        if (m_origen.Eof())
            return -1;
        return m_origen.FilaActual();
    }

    // Columna a columna, de principio a fin: leer las celdas de cada plaza
    // salteadas por el catálogo falla en la caché a cada paso.
    void LeeTextos()
    {
        const size_t n = kCopiados.size();
        for (size_t i = 0; i < n; ++i) {
            const std::vector<quint32> columna = m_origen.NumerosDeTexto(m_campos[i]);
            if (m_textos.empty())
                m_textos.resize(columna.size() * n);
            for (size_t f = 0; f < columna.size(); ++f)
                m_textos[f * n + i] = columna[f];
        }
    }

    Recordset& m_origen;
    CodigosSencillos& m_sencillos;
    int m_codigo = -1;
    std::array<int, kCopiados.size()> m_campos{};
    bool m_preparada = false;
    bool m_todosSencillos = false;
    std::vector<int> m_filaDe;      // por número de texto del código: fila, -1 si no está
    std::vector<quint32> m_textos;  // kCopiados.size() por fila del catálogo
};

// Números de texto de los códigos de plaza de los enlaces, desde la fila
// actual hasta el final; los enlaces quedan tras el último.
std::vector<quint32> LeeCodigos(Recordset& enlaces)
{
    const int codPlaza = Indice(enlaces, "CodPlaza");
    if (enlaces.Eof())
        return {};
    const int desde = enlaces.FilaActual();
    if (desde < 0)
        throw ErrorPrograma(NumError::SinRegistroActual);
    std::vector<quint32> codigos = enlaces.NumerosDeTexto(codPlaza, desde);
    enlaces.MoveLast();
    enlaces.MoveNext();
    return codigos;
}

void Copia(const std::vector<quint32>& codigos, Recordset& destino, PlazasLeidas& plazas)
{
    // El código de la plaza y después los copiados del catálogo.
    std::array<int, 1 + kCopiados.size()> campos{};
    campos[0] = Indice(destino, "CodConvocatoria");
    for (size_t i = 0; i < kCopiados.size(); ++i)
        campos[i + 1] = Indice(destino, kCopiados[i]);

    // Primero se buscan todas: así se sabe cuántas filas tendrá la lista. Si
    // una búsqueda falla, las halladas antes se añaden igualmente y después
    // sale el error, como si se hubieran añadido una a una.
    std::vector<int> halladas;
    halladas.reserve(codigos.size());
    std::exception_ptr fallo;
    try {
        for (const quint32 codigo : codigos)
            halladas.push_back(plazas.Busca(codigo));
    } catch (...) {
        fallo = std::current_exception();
    }
    // Las plazas están salteadas por el catálogo: se pide a la memoria la de
    // unas cuantas filas más allá mientras se copia esta. Las filas se
    // añaden todas de una vez.
    constexpr size_t kAdelanto = 8;
    constexpr size_t kPorFila = 1 + kCopiados.size();
    std::vector<quint32> filas;
    filas.reserve(halladas.size() * kPorFila);
    for (size_t i = 0; i < halladas.size(); ++i) {
        if (i + kAdelanto < halladas.size() && halladas[i + kAdelanto] >= 0)
            __builtin_prefetch(plazas.Textos(halladas[i + kAdelanto]));
        if (halladas[i] < 0)
            continue;
        filas.push_back(codigos[i]);
        const quint32* textos = plazas.Textos(halladas[i]);
        filas.insert(filas.end(), textos, textos + kCopiados.size());
    }
    if (!filas.empty())
        destino.AnadeFilasDeTextos(campos, filas);
    if (fallo)
        std::rethrow_exception(fallo);
}

} // namespace

void CopiaPlazasCuerpo(Recordset& enlaces, Recordset& destino, Recordset& origen)
{
    CodigosSencillos sencillos;
    PlazasLeidas plazas(origen, sencillos);
    Copia(LeeCodigos(enlaces), destino, plazas);
}

void CargaListasCuerpos(const RecordsetPtr& cuerpos, std::vector<ListaPlazasCuerpo>& listas, BarraProgreso& barra,
                        qint16 k)
{
    Recordset& rsC = Rs(cuerpos);
    rsC.MoveFirst();
    listas.resize(static_cast<size_t>(rsC.RecordCount()));

    Recordset& enlaces = Rs(rsPlazasCuerpo);
    CodigosSencillos sencillos;
    PlazasLeidas resultas(Rs(rsCatalogoResultas), sencillos);
    PlazasLeidas vacantes(Rs(rsCatalogoVacantes), sencillos);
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
            const std::vector<quint32> codigos = LeeCodigos(enlaces);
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
