// volcar-catalogos CARPETA
//
// Carga la carpeta de catálogos CARPETA como la ventana de carga (con el
// catálogo de Cuerpos delante, como el arranque) y escribe en la salida, en
// UTF-8, cada recordset en el orden en que la carga los hace y luego
// rsCuerpos: "# nombre", los nombres de los campos separados por tabuladores y
// una línea por fila en el orden del propio recordset (todas, aunque tenga un
// filtro puesto), con Null como \N. Luego cada entrada de arrListasCuerpo con
// sus listas de Resultas y de Vacantes.
// Si la carga falla, el mensaje va a la salida de errores y el estado es 1.

#include "catalogues/CargaCatalogos.h"
#include "catalogues/ModCargaFicheros.h"

#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

using namespace ModCargaFicheros;
using namespace plataforma;

namespace {

void Escribe(const QString& texto)
{
    const QByteArray utf8 = texto.toUtf8();
    std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
}

void Vuelca(RecordsetPtr rs)
{
    if (!rs)
        return;
    // Un filtro que dejó la carga (el de los enlaces) no esconde filas aquí:
    // se vuelca un clon sin filtro con el mismo orden.
    if (rs->TieneFiltro()) {
        const QString orden = rs->Sort();
        rs = rs->Clone();
        rs->SetSort(orden);
    }
    QStringList campos;
    for (int c = 0; c < rs->NumCampos(); ++c)
        campos.append(rs->NombreCampo(c));
    QString texto = campos.join(QLatin1Char('\t')) + QLatin1Char('\n');
    const int filas = rs->RecordCount();
    for (int f = 0; f < filas; ++f) {
        for (int c = 0; c < rs->NumCampos(); ++c) {
            if (c > 0)
                texto += QLatin1Char('\t');
            const QVariant valor = rs->ValorEnFila(f, c);
            texto += valor.isNull() ? QStringLiteral("\\N") : valor.toString();
        }
        texto += QLatin1Char('\n');
    }
    Escribe(texto);
}

void Vuelca(const char* nombre, const RecordsetPtr& rs)
{
    Escribe(QStringLiteral("# %1\n").arg(QLatin1String(nombre)));
    Vuelca(rs);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication aplicacion(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: volcar-catalogos CARPETA\n");
        return 1;
    }
    instalaServicioMensajes([](const Mensaje& mensaje) {
        std::fprintf(stderr, "%s\n", mensaje.texto.toUtf8().constData());
        return Respuesta::Aceptar;
    });
    instalaTerminador([] {
        std::fflush(nullptr);
        std::_Exit(1);
    });

    strRutaFicheros = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    CargaSinVentana ventana;
    const auto error = Intenta([&] {
        CargaCuerpos(rsCuerpos);
        CargaCatalogos(ventana);
    });
    if (error) {
        std::fprintf(stderr, "%s\n",
                     QStringLiteral("Error en línea %1.%2 %3")
                         .arg(ventana.linea())
                         .arg(error->descripcion())
                         .arg(error->numero())
                         .toUtf8()
                         .constData());
        return 1;
    }

    Vuelca("rsAreas", rsAreas);
    Vuelca("rsAreasPref", rsAreasPref);
    Vuelca("rsSituaciones", rsSituaciones);
    Vuelca("rsZonas", rsZonas);
    Vuelca("rsGrupos", rsGrupos);
    Vuelca("rsAreasQel", rsAreasQel);
    Vuelca("rsZonasQel", rsZonasQel);
    Vuelca("rsLocalidades", rsLocalidades);
    Vuelca("rsLocalidadesQel", rsLocalidadesQel);
    Vuelca("rsCursos", rsCursos);
    Vuelca("rsInstituciones", rsInstituciones);
    Vuelca("rsConsejeriasVacantes", rsConsejeriasVacantes);
    Vuelca("rsConsejeriasResultas", rsConsejeriasResultas);
    Vuelca("rsProvinciasPlazas", rsProvinciasPlazas);
    Vuelca("rsProvincia", rsProvincia);
    Vuelca("rsResultasSolicitadas", rsResultasSolicitadas);
    Vuelca("rsVacantesSolicitadas", rsVacantesSolicitadas);
    Vuelca("rsCatalogoResultas", rsCatalogoResultas);
    Vuelca("rsCatalogoVacantes", rsCatalogoVacantes);
    Vuelca("rsPlazasCuerpo", rsPlazasCuerpo);
    Vuelca("rsLocalidadesVacantes", rsLocalidadesVacantes);
    Vuelca("rsLocalidadesResultas", rsLocalidadesResultas);
    Vuelca("rsDocumentos", rsDocumentos);
    Vuelca("rsCuerpos", rsCuerpos);
    for (size_t i = 0; i < arrListasCuerpo.size(); ++i) {
        const ListaPlazasCuerpo& lista = arrListasCuerpo[i];
        Escribe(QStringLiteral("# arrListasCuerpo(%1) %2\n").arg(i).arg(lista.CodCuerpo));
        Escribe(QStringLiteral("## rsResultas\n"));
        Vuelca(lista.rsResultas);
        Escribe(QStringLiteral("## rsVacantes\n"));
        Vuelca(lista.rsVacantes);
    }
    std::fflush(stdout);
    return 0;
}
