/*
 * Registers the script orders that act on any window of the program. Each handler first checks its
 * argument count with exigeArgumentos, then finds the named control through Controles and acts on
 * it the way a user would, with simulated keys (Pulsaciones) or clicks (Clics), so the program's
 * own handlers run. A click on a control out of reach only writes a warning to stderr, and a focus
 * that lands elsewhere is reported but not stopped. RESPONDE only queues an answer, which
 * ServiciosGuion uses at the next question box. USUARIO changes the session state in ModGeneral
 * inside EjecutaEvento.
 */
#include "OrdenesGenerales.h"

#include "Clics.h"
#include "Controles.h"
#include "Interprete.h"
#include "Pulsaciones.h"
#include "Salida.h"
#include "ServiciosGuion.h"

#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/DataGrid.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/Reloj.h"
#include "plataforma/nucleo/Terminador.h"
#include "users/EstadoSesion.h"
#include "users/Validacion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>

using namespace plataforma;

namespace OrdenesGenerales {

namespace {

void Reloj(const LineaGuion& linea)
{
    // Exactly two arguments are required: the date and the time.
    const QStringList a = Interprete::exigeArgumentos(linea, 2, 2);
    static const QRegularExpression fecha(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression hora(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"));
    // The regular expressions fix the shape of each part, and isValid rejects dates that match the
    // shape but do not exist. For example, "2024-02-30 10:00:00" passes both patterns, but the
    // instant is invalid, so the order fails.
    const QDateTime instante = QDateTime::fromString(a[0] + QLatin1Char(' ') + a[1],
                                                     QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!fecha.match(a[0]).hasMatch() || !hora.match(a[1]).hasMatch() || !instante.isValid())
        Interprete::falla(linea, QStringLiteral("fecha u hora no válida (AAAA-MM-DD HH:MM:SS)"));
    // The installed clock always returns this same instant, so the program's time does not advance
    // between orders.
    instalaReloj([instante] { return instante; });
}

void Usuario(const LineaGuion& linea, const QString& carpetaPrograma)
{
    // The order takes one or two arguments, and a second argument is accepted only if it is the
    // literal word "registrado".
    const QStringList a = Interprete::exigeArgumentos(linea, 1, 2);
    if (a.size() == 2 && a[1] != QLatin1String("registrado"))
        Interprete::falla(linea, QStringLiteral("tras el DNI solo cabe \"registrado\""));
    EjecutaEvento([&] {
        // Como la ventana de entrada: sin almacén no se llega a entrar y el
        // programa acaba sin ventanas.
        if (!Validacion::CargaUsuarios(QDir(carpetaPrograma).filePath(QStringLiteral("usuarios.xml"))))
            TerminaPrograma();
        // The session is marked as a valid entry. The user counts as registered only when the
        // second argument was given.
        ModGeneral::strDNIUsuario = a[0];
        ModGeneral::bUsuarioRegistrado = a.size() == 2;
        ModGeneral::bAccesoValido = true;
    });
}

// Como el clic que pone el foco en el control; la ventana decide si lo
// acepta (un control que no se ve o no está activo no lo recibe, y un
// manejador de pérdida de foco puede quedárselo). Lo que venga después va
// adonde esté el foco.
void enfoca(const LineaGuion& linea, const QString& verbo)
{
    // Only a minimum of one argument is checked, because the orders that call this take the rest
    // of the line as text.
    Interprete::exigeArgumentos(linea, 1);
    QWidget* control = Controles::Exige(linea.argumentos().first());
    // MouseFocusReason makes the focus change look like a click to the window's handlers.
    control->setFocus(Qt::MouseFocusReason);
    // Pending events are processed first, so focus-in and focus-out handlers have already run
    // before the focus is checked.
    QCoreApplication::processEvents();
    QWidget* foco = QApplication::focusWidget();
    // Focus on a child of the control also counts as success. Otherwise a warning is written and
    // the order continues on whatever holds the focus.
    if (!foco || (foco != control && !control->isAncestorOf(foco)))
        Salida::Avisa(QStringLiteral("aviso: línea %1: %2 no tiene el foco; se %3 en %4")
                          .arg(linea.numero)
                          .arg(linea.argumentos().first(), verbo,
                               foco ? foco->objectName() : QStringLiteral("ninguno")));
}

void Escribe(const LineaGuion& linea)
{
    enfoca(linea, QStringLiteral("teclea"));
    // restoTras(2) gives the rest of the line after the control name, blanks included.
    Pulsaciones::Teclea(linea.restoTras(2));
}

// Lo que hace el usuario con Mayús+Insert: el texto entra de una vez desde el
// portapapeles, sin pasar tecla a tecla por los filtros del control.
void Pega(const LineaGuion& linea)
{
    enfoca(linea, QStringLiteral("pega"));
    // The clipboard must hold the text before Shift+Insert is pressed, because the paste reads it
    // at that keypress.
    QGuiApplication::clipboard()->setText(linea.restoTras(2));
    Pulsaciones::PulsaConMayusculas(Qt::Key_Insert);
}

void Tab(const LineaGuion& linea)
{
    Interprete::exigeArgumentos(linea, 0, 0);
    // No arguments are allowed. The key carries the text "\t" and goes to whichever widget has the
    // focus.
    Pulsaciones::Pulsa(Qt::Key_Tab, QStringLiteral("\t"));
}

// Un clic que el usuario no puede dar no hace nada.
bool alAlcance(const LineaGuion& linea, const QWidget& control)
{
    // If the control is not reachable, the caller skips the click and returns false after writing
    // the warning.
    if (Controles::AlAlcance(control))
        return true;
    Salida::Avisa(QStringLiteral("aviso: línea %1: %2 no está al alcance; no pasa nada")
                      .arg(linea.numero)
                      .arg(linea.argumentos().first()));
    return false;
}

void Elige(const LineaGuion& linea)
{
    // The combo name and at least one word of value are required, and the value may contain
    // blanks.
    Interprete::exigeArgumentos(linea, 2);
    auto* combo = Controles::Exige<DataCombo>(linea.argumentos().first(), QStringLiteral("un combo de datos"));
    const QString valor = linea.restoTras(2);
    const RecordsetPtr rs = combo->DataSourceList();
    int fila = -1;
    if (rs) {
        // An empty CampoValor means field 0 is searched. If IndiceCampo returns a negative index,
        // the loop does not run and the order fails.
        const int campo = combo->CampoValor().isEmpty() ? 0 : rs->IndiceCampo(combo->CampoValor());
        // The row count comes from the list's model, so only the rows the list shows are searched.
        // The first match wins: with values "A", "B", "A" and the value "A", the result is row 0.
        const int filas = combo->Lista()->model()->rowCount();
        for (int f = 0; f < filas && fila < 0 && campo >= 0; ++f) {
            if (rs->ValorEnFila(f, campo).toString() == valor)
                fila = f;
        }
    }
    // The order also fails when the combo has no list recordset.
    if (fila < 0)
        Interprete::falla(linea, QStringLiteral("el valor no está en la lista del combo"));
    // If the combo is out of reach, the short-circuit skips EligeEnCombo. A false result from
    // EligeEnCombo means the combo refused the focus, and that only produces a warning.
    if (alAlcance(linea, *combo) && !Clics::EligeEnCombo(*combo, fila))
        Salida::Avisa(QStringLiteral("aviso: línea %1: %2 no ha recibido el foco; no se elige nada")
                          .arg(linea.numero)
                          .arg(linea.argumentos().first()));
}

void Marca(const LineaGuion& linea)
{
    Interprete::exigeArgumentos(linea, 1, 1);
    QWidget* control = Controles::Exige(linea.argumentos().first());
    // Both radio buttons and check boxes are accepted. Any other class fails through FallaClase.
    if (!qobject_cast<QRadioButton*>(control) && !qobject_cast<QCheckBox*>(control))
        Controles::FallaClase(linea.argumentos().first(), QStringLiteral("un botón de opción"));
    if (alAlcance(linea, *control))
        Clics::Clic(*control);
}

void Pulsa(const LineaGuion& linea)
{
    Interprete::exigeArgumentos(linea, 1, 1);
    auto* boton = Controles::Exige<QAbstractButton>(linea.argumentos().first(), QStringLiteral("un botón"));
    if (alAlcance(linea, *boton))
        Clics::Clic(*boton);
}

void Fila(const LineaGuion& linea)
{
    const QStringList a = Interprete::exigeArgumentos(linea, 2, 2);
    auto* rejilla = Controles::Exige<DataGrid>(a[0], QStringLiteral("una rejilla"));
    bool esNumero = false;
    // The script counts rows from 1. A value of "0", a value above rowCount or a non-number fails
    // the order.
    const int fila = a[1].toInt(&esNumero);
    if (!esNumero || fila < 1 || fila > rejilla->Tabla()->model()->rowCount())
        Interprete::falla(linea, QStringLiteral("la rejilla no tiene esa fila"));
    if (alAlcance(linea, *rejilla))
        Clics::ClicEnFila(*rejilla->Tabla(), fila - 1);
}

void Responde(const LineaGuion& linea)
{
    const QStringList a = Interprete::exigeArgumentos(linea, 1, 1);
    // The words must match exactly, accent included, so "Si" is rejected.
    static const QHash<QString, Respuesta> respuestas{{QStringLiteral("Sí"), Respuesta::Si},
                                                      {QStringLiteral("No"), Respuesta::No},
                                                      {QStringLiteral("Cancelar"), Respuesta::Cancelar},
                                                      {QStringLiteral("Aceptar"), Respuesta::Aceptar}};
    const auto respuesta = respuestas.constFind(a[0]);
    if (respuesta == respuestas.constEnd())
        Interprete::falla(linea, QStringLiteral("se espera Sí, No, Cancelar o Aceptar"));
    // The RESPONDE line is stored with the answer, so a later mismatch with the box's buttons is
    // reported against that line.
    ServiciosGuion::EncolaRespuesta(*respuesta, linea);
}

QString siNo(bool si)
{
    return si ? QStringLiteral("S") : QStringLiteral("N");
}

void Estado(const LineaGuion& linea)
{
    const QStringList a = Interprete::exigeArgumentos(linea, 1, 1);
    const QWidget* control = Controles::Exige(a[0]);
    // isHidden and WA_Disabled read only the control's own flags. A control on a tab that is not
    // shown, or inside a disabled parent, can still report visible=S or activo=S.
    QString texto = QStringLiteral("ESTADO %1 visible=%2 activo=%3 texto=%4")
                        .arg(a[0], siNo(!control->isHidden()), siNo(!control->testAttribute(Qt::WA_Disabled)),
                             Salida::EnUnaLinea(Controles::Texto(*control)));
    // The valor field appears only when Controles::Valor returns a value for this kind of control.
    if (const auto valor = Controles::Valor(*control))
        texto += QStringLiteral(" valor=") + Salida::EnUnaLinea(*valor);
    Salida::Escribe(texto);
}

// El programa sigue con lo que tenga abierto, sin más órdenes, hasta que algo
// de fuera lo acabe (una señal).
void Espera(const LineaGuion& linea)
{
    Interprete::exigeArgumentos(linea, 0, 0);
    // No signal is connected to quit this loop, so it keeps serving the program's events and the
    // following orders never run.
    QEventLoop bucle;
    bucle.exec();
}

} // namespace

void Registra(Interprete& interprete, const QString& carpetaPrograma)
{
    interprete.registra(QStringLiteral("RELOJ"), Reloj);
    // carpetaPrograma is captured by copy, so the handler keeps the folder path after Registra
    // returns.
    interprete.registra(QStringLiteral("USUARIO"),
                        [carpetaPrograma](const LineaGuion& linea) { Usuario(linea, carpetaPrograma); });
    interprete.registra(QStringLiteral("ESCRIBE"), Escribe);
    interprete.registra(QStringLiteral("PEGA"), Pega);
    interprete.registra(QStringLiteral("TAB"), Tab);
    interprete.registra(QStringLiteral("ELIGE"), Elige);
    interprete.registra(QStringLiteral("MARCA"), Marca);
    interprete.registra(QStringLiteral("PULSA"), Pulsa);
    interprete.registra(QStringLiteral("FILA"), Fila);
    interprete.registra(QStringLiteral("RESPONDE"), Responde);
    interprete.registra(QStringLiteral("ESTADO"), Estado);
    interprete.registra(QStringLiteral("ESPERA"), Espera);
}

} // namespace OrdenesGenerales
