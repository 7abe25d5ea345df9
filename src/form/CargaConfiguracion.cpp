// Lectura de conf.xml: títulos y visibilidad de las pestañas, plazas por hoja
// y carpeta de las plantillas.

#include "frmSolicitudes.h"

#include "catalogues/Programa.h"
#include "documents/ModWord.h"
#include "plataforma/nucleo/ErrorPrograma.h"
#include "plataforma/xml/DocumentoXml.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

// Texto del nodo de la consulta. Si conf.xml no lo tiene (o no se pudo leer),
// el error lo dice, para que quien lo vea sepa qué fichero arreglar.
QString textoConf(const plataforma::DocumentoXml& conf, const QString& consulta)
{
    try {
        return conf.selectSingleNode(consulta).text();
    } catch (const plataforma::ErrorPrograma& e) {
        throw plataforma::ErrorPrograma(
            e.numero(), QStringLiteral("%1 (conf.xml: falta %2)").arg(e.descripcion(), consulta));
    }
}

} // namespace

void frmSolicitudes::CargaConfiguracion()
{
    plataforma::DocumentoXml conf;
    // El resultado de la carga no se mira: un conf.xml ausente o mal formado
    // se nota en la primera consulta.
    conf.load(Programa::Carpeta() + QStringLiteral("/conf.xml"));

    ModWord::strCarpetaPlantilla = QStringLiteral("DOT_");
    // Ocultar pestañas puede cambiar la elegida: eso no es un cambio del usuario.
    const QSignalBlocker sinCambios(m_tabPrincipal);
    for (int i = 0; i < 5; ++i) {
        ModWord::strNumPlazasPorPag = textoConf(conf, QStringLiteral("//Configuracion/@numPlazasPorPag"));
        ConfTab& tab = Tabs[i];
        tab.Indice = static_cast<qint16>(i);
        // Las posiciones de las consultas cuentan desde 1.
        const QString raiz = QStringLiteral("//Tab[%1]/").arg(i + 1);
        tab.NombreTab = textoConf(conf, raiz + QStringLiteral("NombreTab"));
        tab.Visibilidad = textoConf(conf, raiz + QStringLiteral("Visibilidad"));
        tab.TituloTab = textoConf(conf, raiz + QStringLiteral("TituloTab"));
        tab.TituloSobreGrid = textoConf(conf, raiz + QStringLiteral("TituloSobreGrid"));

        const bool visible = tab.Visibilidad == QLatin1String("S");
        m_tabPrincipal->setTabText(i, tab.TituloTab);
        lblGrid(i)->setText(tab.TituloSobreGrid);
        m_tabPrincipal->setTabVisible(i, visible);
        ModWord::strCarpetaPlantilla += visible ? QLatin1Char('1') : QLatin1Char('0');
    }
    setWindowTitle(textoConf(conf, QStringLiteral("//Configuracion/@Nombre")) + QLatin1Char(' ')
                   + Programa::Version());
}
