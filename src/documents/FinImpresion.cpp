// La tabla de documentos y el final de la impresión: las marcas fuera, el
// documento a la impresora en segundo plano, el aviso al usuario y Timer1,
// que cerrará el procesador cuando el trabajo ya esté entregado.

#include "ImpresionSolicitud.h"

#include "CodigoBarras.h"
#include "FormularioSolicitud.h"
#include "ModWord.h"
#include "frmProgresoGeneral.h"

#include "catalogues/ModCargaFicheros.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/procesador/Aplicacion.h"

#include <QAction>
#include <QTimer>

namespace ModWord {

using namespace plataforma;
using namespace plataforma::procesador;
using ModCargaFicheros::rsDocumentos;

void ImpresionSolicitud::tablaDocumentos()
{
    const auto rs = []() -> Recordset& {
        if (!rsDocumentos)
            throw ErrorPrograma(NumError::ObjetoNoEstablecido);
        return *rsDocumentos;
    };
    Intenta([&] {
        if (!(rs().Eof() && rs().Bof()))
            rs().MoveFirst();
    });
    // En la plantilla, los documentos van antes de las vacantes, el recuadro
    // de las resultas y las resultas: son la cuarta tabla desde el final.
    Intenta([this] {
        const int n = documento().Tables().Count();
        m_actual = documento().Tables(n - 3);
    });
    m_modelo = m_actual;
    m_fila = 2;
    m_cuenta = 0;
    int numero = 1;
    bool fin = true;
    Intenta([&] { fin = rs().Eof(); });
    while (!fin) {
        m_progreso.Avanza();
        Intenta([this] { actual().Rows().Add(); });
        escribeCelda(m_fila + 1, 1, numero++);
        QVariant nombre;
        Intenta([&] { nombre = rs().Valor(QStringLiteral("Documento")); });
        escribeCelda(m_fila + 1, 2, nombre);
        if (Intenta([&] { rs().MoveNext(); }))
            break;
        ++m_cuenta;
        Intenta([&] { fin = rs().Eof(); });
        if (m_cuenta % 35 == 0 && !fin) {
            saltoDeHoja(QStringLiteral("-&D&-"));
            ++m_hoja;
            tablaContinuacion(2, {QStringLiteral("NºDocumento"), QStringLiteral("Documento")});
            m_fila = 0;
        }
        ++m_fila;
    }
}

void ImpresionSolicitud::imprime()
{
    try {
        if (w97()) {
            // Las marcas solo sirven para rellenar: en papel son un blanco.
            for (const char* marca : {"-&R&-", "-&V&-", "-&C&-", "-&D&-"}) {
                Busqueda& f = seleccion().Find();
                f.ClearFormatting();
                f.Text = QLatin1String(marca);
                f.Replacement.Text = QStringLiteral(" ");
                f.Forward = true;
                f.Wrap = Ajuste::Continuar;
                f.Format = false;
                f.MatchCase = false;
                f.MatchWholeWord = false;
                f.MatchWildcards = false;
                f.MatchSoundsLike = false;
                f.MatchAllWordForms = false;
                f.Execute();
                f.Execute(Reemplazo::Todos);
            }
        }
        word().PrintOut(true);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
        // Lo que sale mal al imprimir se cuenta con las palabras del propio
        // error; el par ya está guardado y no se toca.
        MsgBox(errorEnCurso().descripcion());
        documento().Close(false);
        word().Quit(false);
        objWord.reset();
        return;
    }
    MsgBox(QStringLiteral("IMPORTANTE: Espere unos momentos, se está imprimiendo la solicitud. Cuando estén todas "
                          "las hojas impresas, pulse el botón Aceptar."),
           Botones::Aceptar, Icono::Informacion, QStringLiteral("Impresión"));
    m_formulario.Timer1().start();
    if (QAction* imprimir = m_formulario.mnuP(1000))
        imprimir->setEnabled(false);
    if (QAction* guardar = m_formulario.mnuP(2000))
        guardar->setEnabled(false);
}

void ImpresionSolicitud::rehusaImpresion()
{
    QStringList motivos;
    if (m_primeraSinCodigo) {
        QStringList campos;
        Intenta([&] {
            campos = m_formulario.CamposDemasiadoLargos([this](const QString& datos) {
                return CabeCodigoBarras(m_prefijo + QStringLiteral("P001") + datos + u'F', m_control, 6000, 2000);
            });
        });
        QString motivo = QStringLiteral("Los datos de la primera hoja no caben en su código de barras.");
        if (!campos.isEmpty())
            motivo += QStringLiteral(" Acorte el texto de: ") + campos.join(QStringLiteral(", ")) + u'.';
        motivos << motivo;
    }
    if (m_hojaSinCodigo)
        motivos << QStringLiteral("Las %1 plazas de la hoja %2 no caben en su código de barras: la configuración "
                                  "del programa pone %3 plazas por hoja (numPlazasPorPag, en conf.xml), más de las "
                                  "que caben en él.")
                       .arg(m_hojaSinCodigo->plazas)
                       .arg(m_hojaSinCodigo->hoja)
                       .arg(PlazasPorHoja(strNumPlazasPorPag));
    // Nada queda abierto mientras se lee el aviso; lo guardado, guardado.
    Intenta([this] { documento().Close(false); });
    Intenta([this] { word().Quit(false); });
    objWord.reset();
    MsgBox(QStringLiteral("La solicitud se ha guardado, pero no se puede imprimir.\n\n")
               + motivos.join(QStringLiteral("\n\n")),
           Botones::Aceptar, Icono::Exclamacion, QStringLiteral("Impresión"));
}

} // namespace ModWord
