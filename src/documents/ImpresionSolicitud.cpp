// Guardar la solicitud: el documento hecho con la plantilla, sus marcadores,
// los campos de los controles y la tabla de cursos, el XML de las listas y la
// sustitución del par guardado. Después, sin imprimir, se cierra todo.

#include "ImpresionSolicitud.h"

#include "FormularioSolicitud.h"
#include "ModSolicitudXML.h"
#include "ModWord.h"
#include "ParConocido.h"
#include "frmProgresoGeneral.h"

#include "catalogues/ModCargaFicheros.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/nucleo/Reloj.h"
#include "plataforma/procesador/Aplicacion.h"

#include <QDir>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

namespace ModWord {

using namespace plataforma;
using namespace plataforma::procesador;
using ModCargaFicheros::rsCursos;

// Un fallo que impide guardar: la vuelta acaba avisando y el par anterior queda.
struct FalloGuardado {
    QString descripcion;
    bool ocupada = false;  // otra ventana está guardando
    bool rehusado = false; // el usuario no quiso sustituir el par guardado: no hay nada que avisar
};

namespace {

template <class F>
void guardando(F&& paso)
{
    try {
        std::forward<F>(paso)();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const ParSolicitud::Ocupada&) {
        throw FalloGuardado{{}, true};
    } catch (...) {
        throw FalloGuardado{errorEnCurso().descripcion()};
    }
}

// Las casillas del servicio de salud y del carácter del destino, que la
// plantilla nueva deja sin marcar mientras no se sabe su valor.
bool casillaSinValor(const QString& tag)
{
    for (const char* t : {"NORVA", "SSOTROS", "DEFINITIVO", "TEMPORAL"})
        if (tag == QLatin1String(t))
            return true;
    return false;
}

} // namespace

ImpresionSolicitud::ImpresionSolicitud(Rutina rutina, const QString& nombre, const QString& carpeta,
                                       FormularioSolicitud& formulario, frmProgresoGeneral& progreso,
                                       barvek::Barvekx& control, bool imprimir, bool borrador)
    : m_rutina(rutina)
    , m_nombre(nombre)
    , m_carpeta(carpeta)
    , m_formulario(formulario)
    , m_progreso(progreso)
    , m_control(control)
    , m_imprimir(imprimir)
    , m_borrador(borrador)
    , m_par(carpeta, nombre)
{
}

Aplicacion& ImpresionSolicitud::word() const
{
    if (!objWord)
        throw ErrorPrograma(NumError::ObjetoNoEstablecido);
    return *objWord;
}

Documento ImpresionSolicitud::documento() const
{
    return word().ActiveDocument();
}

Seleccion ImpresionSolicitud::seleccion() const
{
    return word().Selection();
}

ImpresionSolicitud::Tabla& ImpresionSolicitud::actual()
{
    if (!m_actual)
        throw ErrorPrograma(NumError::ObjetoNoEstablecido);
    return *m_actual;
}

ImpresionSolicitud::Tabla& ImpresionSolicitud::modelo()
{
    if (!m_modelo)
        throw ErrorPrograma(NumError::ObjetoNoEstablecido);
    return *m_modelo;
}

void ImpresionSolicitud::escribeCelda(int fila, int columna, const QVariant& valor)
{
    Intenta([&] { actual().Cell(fila, columna).Select(); });
    // Un valor Null no se puede escribir: la celda queda vacía.
    Intenta([&] {
        if (valor.isNull())
            throw ErrorPrograma(NumError::UsoNoValidoDeNull);
        seleccion().TypeText(valor.toString());
    });
}

bool ImpresionSolicitud::Ejecuta()
{
    try {
        abreDocumento();
        rellenaMarcadores();
        // Desde aquí, cada paso que falla se salta sin aviso.
        rellenaCampos();
        rellenaCursos();
        guardaPar();
    } catch (const FalloGuardado& fallo) {
        falloAlGuardar(fallo);
        return false;
    }
    if (!m_imprimir) {
        cierraSinGuardar();
        return true;
    }
    primeraHoja();
    tablaDocumentos();
    listaPlazas(true);
    listaPlazas(false);
    // Un código de barras cortado no lo lee nadie: si alguno no cabe en su
    // dibujo, no llega nada a la impresora. El borrador no lleva códigos.
    if (!m_borrador && (m_primeraSinCodigo || m_hojaSinCodigo)) {
        rehusaImpresion();
        return true;
    }
    imprime();
    return true;
}

void ImpresionSolicitud::abreDocumento()
{
    // W97 se une al procesador que ya está en marcha y, si un paso falla,
    // arranca otro y sigue; WXP arranca siempre el suyo.
    const auto arranque = [this](auto&& paso) {
        if (!w97()) {
            guardando(paso);
            return;
        }
        if (Intenta(paso))
            guardando([] { objWord = Aplicacion::Nueva(); });
    };
    if (w97())
        arranque([] { objWord = Aplicacion::Activa(); });
    else
        guardando([] { objWord = Aplicacion::Nueva(); });
    arranque([this] { word().setVisible(false); });

    // Sin documento, o sin poder escribirlo, no hay nada que guardar.
    const QString plantilla = ModCargaFicheros::strRutaFicheros + strCarpetaPlantilla + u'/'
                              + (w97() ? QStringLiteral("PlantillaW97.dot") : QStringLiteral("PlantillaWXP.dot"));
    guardando([&] { word().Documents().Add(plantilla); });
    // El documento nuevo se escribe aparte: el guardado sigue entero hasta
    // que el par nuevo esté completo.
    guardando([this] { documento().SaveAs(m_par.CarpetaNueva() + m_par.NombreDoc()); });

    arranque([this] {
        int maximo = 162;
        for (const auto* rs : {&rsCursos, &ModCargaFicheros::rsVacantesSolicitadas,
                               &ModCargaFicheros::rsResultasSolicitadas, &ModCargaFicheros::rsDocumentos})
            maximo += (*rs) ? (*rs)->RecordCount() : 0;
        m_progreso.prgBar()->setMaximum(maximo);
    });
    const QDateTime ahora = Ahora();
    m_fecha = ahora.toString(QStringLiteral("dd/MM/yyyy"));
    m_hora = ahora.toString(QStringLiteral("HH:mm:ss"));
}

void ImpresionSolicitud::rellenaMarcadores()
{
    const auto marcador = [this](const char* nombre, const QString& texto) {
        const auto paso = [&] {
            documento().Bookmarks(QLatin1String(nombre)).Select();
            seleccion().TypeText(texto);
        };
        if (!w97())
            guardando(paso);
        else if (Intenta(paso))
            guardando([] { objWord = Aplicacion::Nueva(); });
    };
    marcador("DNICAB", m_formulario.TextoDNI());
    marcador("FECHAIMPR", m_fecha + u' ' + m_hora);
    marcador("BORRADOR", m_borrador ? QStringLiteral("BORRADOR") : QString());
}

void ImpresionSolicitud::rellenaCampos()
{
    const bool sinServicio = !w97() && m_formulario.OptNo();
    for (const ControlFormulario& c : m_formulario.Controles()) {
        m_progreso.Avanza();
        if (c.Tag.isEmpty())
            continue;
        switch (c.tipo) {
        case TipoControl::CuadroTexto:
            Intenta([&] {
                documento().FormFields(c.Tag).setResult(static_cast<QLineEdit*>(c.control)->text());
            });
            break;
        case TipoControl::BotonOpcion:
            Intenta([&] {
                const bool valor = !(sinServicio && casillaSinValor(c.Tag))
                                   && static_cast<QRadioButton*>(c.control)->isChecked();
                documento().FormFields(c.Tag).CheckBox().setValue(valor);
            });
            break;
        case TipoControl::ComboDatos: {
            const QString texto = static_cast<DataCombo*>(c.control)->Text();
            Intenta([&] { documento().FormFields(c.Tag).setResult(texto); });
            Intenta([&] { documento().FormFields(c.Tag + u'1').setResult(texto); });
            break;
        }
        case TipoControl::Otro:
            break;
        }
    }
}

void ImpresionSolicitud::rellenaCursos()
{
    const auto rs = [] () -> Recordset& {
        if (!rsCursos)
            throw ErrorPrograma(NumError::ObjetoNoEstablecido);
        return *rsCursos;
    };
    Intenta([&] {
        if (!(rs().Eof() && rs().Bof()))
            rs().MoveFirst();
    });
    Intenta([&] { m_actual = documento().Tables(3); });
    m_modelo = m_actual;
    m_hoja = 2;
    m_fila = 1;
    m_cuenta = 0;
    bool fin = true;
    Intenta([&] { fin = rs().Eof(); });
    while (!fin) {
        m_progreso.Avanza();
        Intenta([&] { actual().Rows().Add(); });
        int columna = 1;
        for (const char* campo : {"Curso", "NHoras", "Ano", "Centro"}) {
            QVariant valor;
            Intenta([&] { valor = rs().Valor(QLatin1String(campo)); });
            escribeCelda(m_fila + 1, columna++, valor);
        }
        if (Intenta([&] { rs().MoveNext(); }))
            break;
        ++m_cuenta;
        Intenta([&] { fin = rs().Eof(); });
        if (m_cuenta % 35 == 0 && !fin) {
            saltoDeHoja(QStringLiteral("-&C&-"));
            ++m_hoja;
            tablaContinuacion(4, {QStringLiteral("Curso"), QStringLiteral("N Horas"), QStringLiteral("Año"),
                                  QStringLiteral("Centro")});
            m_fila = 0;
        }
        ++m_fila;
    }
    Intenta([&] { rs().MoveFirst(); });
}

void ImpresionSolicitud::guardaPar()
{
    // El XML y el documento van a la carpeta del par nuevo; solo si los dos
    // quedan escritos sustituyen a los guardados. Un XML que no se escribe
    // acaba aquí el guardado, con lo que le impidió escribirse.
    QString carpetaNueva;
    guardando([&] { carpetaNueva = m_par.CarpetaNueva(); });
    guardando([&] {
        ModSolicitudXML::GuardaSolicitudXML(m_par.NombreXml(), carpetaNueva, ModCargaFicheros::rsVacantesSolicitadas,
                                            ModCargaFicheros::rsResultasSolicitadas, rsCursos);
    });
    guardando([this] { documento().Save(); });
    // Con la carpeta bloqueada, el par guardado no cambia hasta sustituirlo.
    // Sin bloqueo, si otra ventana lo ha guardado mientras se preguntaba, se
    // pregunta otra vez por lo que hay ahora.
    ParConocido& conocido = ParConocido::De(m_formulario.Ventana());
    for (bool cambiado = true; cambiado;) {
        HuellaPar guardado;
        guardando([&] { guardado = m_par.HuellaGuardada(); });
        if (!conocido.ConfirmaSustituir(m_carpeta, m_nombre, guardado))
            throw FalloGuardado{{}, false, true};
        cambiado = false;
        guardando([&] {
            try {
                m_par.Confirma();
            } catch (const ParSolicitud::Cambiado&) {
                cambiado = true;
            }
        });
    }
    conocido.Escrito(m_carpeta, m_nombre, m_par.HuellaPuesta());
}

void ImpresionSolicitud::cierraSinGuardar()
{
    Intenta([this] { documento().Close(false); });
    Intenta([this] { word().Quit(false); });
    objWord.reset();
}

void ImpresionSolicitud::falloAlGuardar(const FalloGuardado& fallo)
{
    // El aviso nombra la solicitud guardada, no la carpeta oculta en la que
    // se escribía la nueva; la descripción del error es la del sistema.
    const QString oculta = m_par.NombreCarpetaNueva();
    QString descripcion = fallo.descripcion;
    if (!oculta.isEmpty())
        descripcion.replace(u'/' + oculta + u'/', QStringLiteral("/"));
    // Nada queda a medio guardar ni bloqueado mientras se lee el aviso.
    m_par.Suelta();
    if (objWord) {
        Intenta([this] { documento().Close(false); });
        Intenta([this] { word().Quit(false); });
    }
    objWord.reset();
    if (fallo.rehusado)
        return;
    if (fallo.ocupada)
        MsgBox(QStringLiteral("La solicitud se está guardando desde otra ventana. No se ha guardado; vuelva a "
                              "intentarlo dentro de unos momentos."),
               Botones::Aceptar, Icono::Exclamacion);
    else
        MsgBox(QStringLiteral("No se ha guardado la solicitud «%1».\n\n%2")
                   .arg(QDir::toNativeSeparators(m_carpeta + m_nombre), descripcion));
}

} // namespace ModWord
