/*
 * Builds a test window whose controls carry fixed object names so scripts can find them, with
 * handlers like the program's own: focus that moves on by itself, a field that will not let go of
 * bad text, a data-bound combo and grid, message boxes, modal dialogs, printing, an uncaught error
 * and program termination. Two in-memory recordsets, built before any widget, feed the combo and
 * the grid. Every button click runs through EjecutaEvento, so an exception thrown from a handler
 * takes the same reporting path as a real event. Labels such as lblRespuesta, lblEleccion and
 * lblFila show what each handler did, so a script can check the result.
 */
#include "VentanaPrueba.h"

#include "catalogues/Programa.h"
#include "plataforma/formularios/DataCombo.h"
#include "plataforma/formularios/DataGrid.h"
#include "plataforma/formularios/EventosControl.h"
#include "plataforma/formularios/Teclado.h"
#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/procesador/Aplicacion.h"
#include "users/EstadoSesion.h"
#include "users/Validacion.h"
#include "users/frmCreaPwd.h"
#include "users/frmUsuario.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace plataforma;

namespace {

// Declares the two text fields before Open, then starts each row with AddNew and fills its columns
// by index, in the order they were appended. The recordset is then sorted by name, so the order it
// shows is not the order the rows were inserted.
RecordsetPtr provincias()
{
    auto rs = Recordset::Nuevo();
    rs->AppendCampo(QStringLiteral("CodProvincia"), TipoCampo::Texto, 2);
    rs->AppendCampo(QStringLiteral("Provincia"), TipoCampo::Texto, 30);
    rs->Open();
    for (const auto& [codigo, nombre] : {std::pair{"05", "Ávila"}, {"41", "Sevilla"}, {"28", "Madrid"}}) {
        rs->AddNew();
        rs->SetValor(0, QString::fromUtf8(codigo));
        rs->SetValor(1, QString::fromUtf8(nombre));
    }
    rs->SetSort(QStringLiteral("Provincia"));
    return rs;
}

// Same pattern as the provinces, with a text and an integer column. Rows go in as Carmen, Ana,
// Beatriz, and sorting by Nombre puts Ana first.
RecordsetPtr lista()
{
    auto rs = Recordset::Nuevo();
    rs->AppendCampo(QStringLiteral("Nombre"), TipoCampo::Texto, 20);
    rs->AppendCampo(QStringLiteral("Numero"), TipoCampo::Entero);
    rs->Open();
    for (const auto& [nombre, numero] : {std::pair{"Carmen", 3}, {"Ana", 1}, {"Beatriz", 2}}) {
        rs->AddNew();
        rs->SetValor(0, QString::fromUtf8(nombre));
        rs->SetValor(1, numero);
    }
    rs->SetSort(QStringLiteral("Nombre"));
    return rs;
}

// Sets the object name and returns the same pointer, so a control can be created, named and handed
// to a layout in one expression. These names are what scripts use to locate controls.
template <class T>
T* con(T* control, const QString& nombre)
{
    control->setObjectName(nombre);
    return control;
}

// The handler is copied into the lambda and always runs inside EjecutaEvento. Passing the window
// as the context object drops the connection when the window is destroyed.
QPushButton* boton(const QString& nombre, const QString& texto, QWidget* ventana, std::function<void()> clic)
{
    auto* b = con(new QPushButton(texto), nombre);
    QObject::connect(b, &QPushButton::clicked, ventana, [clic] { EjecutaEvento(clic); });
    return b;
}

} // namespace

// The members are initialised in the order they are declared in the header, and this list follows
// that order. m_respuesta is set in the body instead.
VentanaPrueba::VentanaPrueba()
    : m_provincias(provincias())
    , m_lista(lista())
    , m_nombre(con(new QLineEdit, QStringLiteral("txtNombre")))
    , m_resto(con(new QLineEdit, QStringLiteral("txtResto")))
{
    setObjectName(QStringLiteral("frmPrueba"));
    setWindowTitle(QStringLiteral("Prueba"));
    auto* capa = new QVBoxLayout(this);
    // Created first because many button handlers write to it, but it is added to the layout last,
    // so it sits at the bottom.
    m_respuesta = etiqueta(QStringLiteral("lblRespuesta"));

    // Al tercer carácter el foco pasa solo al siguiente control, como el DNI al noveno.
    capa->addWidget(m_nombre);
    // KeyUp runs after the key has changed the text. The test is for exact equality, so it fires
    // whenever a key release leaves exactly three characters: after typing the third one, or after
    // deleting back down from four.
    EventosControl::de(*m_nombre).KeyUp = [this](int, Qt::KeyboardModifiers) {
        if (m_nombre->text().size() == 3)
            EnviaTabulador();
    };
    // Con "mal" no deja salir; al volver, todo su texto queda elegido.
    capa->addWidget(m_resto);
    auto& resto = EventosControl::de(*m_resto);
    // The selection is deferred to the next pass of the event loop, so it runs after the focus
    // change has finished rather than during it.
    resto.GotFocus = [this] { QTimer::singleShot(0, m_resto, &QLineEdit::selectAll); };
    resto.LostFocus = [this] {
        // contains is case-sensitive here, so "Mal" is accepted. After the box is closed, setFocus
        // pulls focus back, and GotFocus then selects the whole text again.
        if (m_resto->text().contains(QLatin1String("mal"))) {
            MsgBox(QStringLiteral("Texto no válido"), Botones::Aceptar, Icono::Exclamacion,
                   QStringLiteral("Comprobación"));
            m_resto->setFocus();
        }
    };

    auto* opciones = con(new QGroupBox(QStringLiteral("Opciones")), QStringLiteral("fraOpciones"));
    auto* capaOpciones = new QHBoxLayout(opciones);
    // Both radio buttons share the group box as their parent, which makes them mutually exclusive.
    capaOpciones->addWidget(con(new QRadioButton(QStringLiteral("Sí")), QStringLiteral("optSi")));
    capaOpciones->addWidget(con(new QRadioButton(QStringLiteral("No")), QStringLiteral("optNo")));
    capa->addWidget(opciones);
    capa->addWidget(con(new QCheckBox(QStringLiteral("Acepto")), QStringLiteral("chkAcepto")));

    auto* combo = con(new DataCombo, QStringLiteral("cboProvincia"));
    combo->SetDataSourceList(m_provincias);
    QLabel* eleccion = etiqueta(QStringLiteral("lblEleccion"));
    // The label changes only when the combo emits Seleccion, and it shows combo->Value(). Both raw
    // pointers are owned by this window.
    connect(combo, &DataCombo::Seleccion, this,
            [combo, eleccion] { eleccion->setText(QStringLiteral("Elegida %1").arg(combo->Value())); });
    capa->addWidget(combo);
    capa->addWidget(eleccion);

    auto* rejilla = con(new DataGrid, QStringLiteral("grdLista"));
    rejilla->SetDataSource(m_lista);
    QLabel* fila = etiqueta(QStringLiteral("lblFila"));
    // This listens to current-row changes on the recordset, not to the grid itself. At BOF or EOF
    // there is no current row, so the label is cleared; otherwise it shows column 0, Nombre.
    connect(m_lista.get(), &Recordset::filaActualCambiada, this, [this, fila] {
        fila->setText(m_lista->Eof() || m_lista->Bof() ? QString() : m_lista->Valor(0).toString());
    });
    capa->addWidget(rejilla);
    capa->addWidget(fila);

    // Una página que no se muestra hasta elegir su pestaña.
    auto* pestanas = con(new QTabWidget, QStringLiteral("tabPrueba"));
    pestanas->addTab(con(new QLineEdit, QStringLiteral("txtUno")), QStringLiteral("Uno"));
    // The second page holds a field and the cmdDos button. Both stay hidden until that tab is
    // chosen.
    auto* dos = new QWidget;
    auto* capaDos = new QHBoxLayout(dos);
    capaDos->addWidget(con(new QLineEdit, QStringLiteral("txtDos")));
    capaDos->addWidget(boton(QStringLiteral("cmdDos"), QStringLiteral("Dos"), this,
                             [this] { m_respuesta->setText(QStringLiteral("Dos")); }));
    pestanas->addTab(dos, QStringLiteral("Dos"));
    capa->addWidget(pestanas);

    // The ampersand gives the button an Alt+P mnemonic. Any answer other than Si or No shows
    // "Cancelar".
    capa->addWidget(boton(QStringLiteral("cmdPregunta"), QStringLiteral("&Preguntar"), this, [this] {
        const Respuesta r = MsgBox(QStringLiteral("¿Seguro?\nDe verdad"), Botones::SiNoCancelar, Icono::Pregunta);
        m_respuesta->setText(r == Respuesta::Si ? QStringLiteral("Sí")
                             : r == Respuesta::No ? QStringLiteral("No")
                                                  : QStringLiteral("Cancelar"));
    }));
    capa->addWidget(boton(QStringLiteral("cmdClave"), QStringLiteral("Clave"), this, [this] {
        // A modal dialog on the stack: exec blocks until it closes. strDNI must be set before
        // exec, and the label then reports whether a user now exists for that DNI.
        frmCreaPwd clave(this);
        clave.strDNI = ModGeneral::strDNIUsuario;
        clave.exec();
        m_respuesta->setText(QStringLiteral("Clave %1")
                                 .arg(Validacion::ExisteUsuario(ModGeneral::strDNIUsuario) ? QLatin1Char('S')
                                                                                          : QLatin1Char('N')));
    }));
    capa->addWidget(boton(QStringLiteral("cmdEntrada"), QStringLiteral("Entrada"), this, [this] {
        // Shows S or N for whether the session was accepted, followed by the current DNI, which
        // may have changed.
        const bool aceptada = IniciaSesion(Programa::Carpeta());
        m_respuesta->setText(QStringLiteral("Entrada %1 %2").arg(aceptada ? QLatin1Char('S') : QLatin1Char('N'))
                                 .arg(ModGeneral::strDNIUsuario));
    }));
    // El manual, impreso dos veces (en segundo plano y esperando) y mostrado.
    capa->addWidget(boton(QStringLiteral("cmdImprimir"), QStringLiteral("Imprimir"), this, [this] {
        // Each click creates a new Aplicacion and replaces the previous shared pointer, releasing
        // the old one if nothing else holds it.
        m_procesador = procesador::Aplicacion::Nueva();
        m_procesador->Documents().Add(Programa::Carpeta() + QStringLiteral("/Manual de Usuario.doc"));
        m_procesador->PrintOut(true);
        m_procesador->PrintOut(false);
    }));
    // Precondition: cmdImprimir must have been clicked first, because that is the only place
    // m_procesador is assigned.
    capa->addWidget(boton(QStringLiteral("cmdMostrar"), QStringLiteral("Mostrar"), this,
                          [this] { m_procesador->setVisible(true); }));
    // The exception leaves the handler and reaches EjecutaEvento, which turns it into the error
    // report and program termination.
    capa->addWidget(boton(QStringLiteral("cmdError"), QStringLiteral("Error"), this,
                          [] { throw ErrorPrograma(NumError::TiposNoCoinciden); }));
    // Termination from inside an event gives no error report.
    capa->addWidget(boton(QStringLiteral("cmdTermina"), QStringLiteral("Termina"), this, [] { TerminaPrograma(); }));
    capa->addWidget(boton(QStringLiteral("cmdCerrar"), QStringLiteral("Cerrar"), this, [this] { close(); }));
    // A hidden button and, below, a disabled one let scripts be tested against controls that
    // cannot be clicked. If either handler ever ran, it would leave its own text in the label.
    QPushButton* oculto = boton(QStringLiteral("cmdOculto"), QStringLiteral("Oculto"), this,
                                [this] { m_respuesta->setText(QStringLiteral("oculto")); });
    oculto->hide();
    capa->addWidget(oculto);
    QPushButton* inactivo = boton(QStringLiteral("cmdInactivo"), QStringLiteral("Inactivo"), this,
                                  [this] { m_respuesta->setText(QStringLiteral("inactivo")); });
    inactivo->setEnabled(false);
    capa->addWidget(inactivo);
    capa->addWidget(m_respuesta);
}

// Labels start empty and are not added to any layout here; the caller places them.
QLabel* VentanaPrueba::etiqueta(const QString& nombre)
{
    return con(new QLabel, nombre);
}
