#include "frmProgreso.h"
#include "plataforma/formularios/EventosControl.h"
#include "ui_frmProgreso.h"

#include "catalogues/CargaCatalogos.h"
#include "catalogues/ModCargaFicheros.h"
#include "catalogues/Programa.h"
#include "general/IconoPrograma.h"

#include "plataforma/nucleo/Errores.h"
#include "plataforma/nucleo/MsgBox.h"
#include "plataforma/xml/DocumentoXml.h"

#include <QApplication>
#include <QProgressBar>

using namespace ModCargaFicheros;
using namespace plataforma;

namespace {

// La carga ve la ventana a través de esto: la barra, los repintados y el
// número del paso en curso, que es el que da el mensaje de error.
class Avisos : public VentanaCarga {
public:
    Avisos(VentanaProgreso& ventana, QProgressBar& barra, int& linea)
        : m_ventana(ventana), m_barra(barra), m_linea(linea)
    {
    }
    float Value() const override { return static_cast<float>(m_barra.value()); }
    void SetValue(float valor) override { m_barra.setValue(qRound(valor)); }
    void Linea(int numero) override { m_linea = numero; }
    void Repinta() override { m_ventana.Pinta(); }
    void AtiendeEventos() override { QCoreApplication::processEvents(); }

private:
    VentanaProgreso& m_ventana;
    QProgressBar& m_barra;
    int& m_linea;
};

} // namespace

frmProgreso::frmProgreso(QWidget* padre)
    : VentanaProgreso(padre)
    , ui(std::make_unique<Ui::frmProgreso>())
{
    ui->setupUi(this);
    ModGeneral::PreparaVentana(*this, true);
    plataforma::AlPulsar(*ui->cmdContinuar, *this, [this] { cmdContinuar_Click(); });
}

frmProgreso::~frmProgreso() = default;

void frmProgreso::alQuedarALaVista()
{
    if (m_activada)
        return;
    m_activada = true;
    // En cola: la carga corre en el bucle de la ventana modal, no dentro de
    // la orden que la muestra.
    QMetaObject::invokeMethod(this, [this] { EjecutaEvento([this] { Form_Activate(); }); }, Qt::QueuedConnection);
}

void frmProgreso::reject()
{
    // La cruz de la ventana y Escape no la cierran mientras carga.
    if (bCargaTerminada || m_falloAvisado)
        QDialog::reject();
}

void frmProgreso::cmdContinuar_Click()
{
    accept();
}

void frmProgreso::Form_Activate()
{
    int linea = 10;
    const auto error = Intenta([&] {
        linea = 20;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_punteroOcupado = true;
        linea = 30;
        ui->lblTitulo->setText(LeeFicheroTexto(QStringLiteral("FicheroTexto.txt")));
        linea = 50;
        DocumentoXml configuracion;
        configuracion.load(Programa::Carpeta() + QStringLiteral("/conf.xml"));
        linea = 60;
        const QString nombre = configuracion.selectSingleNode(QStringLiteral("//Configuracion/@Nombre")).text();
        linea = 70;
        setWindowTitle(nombre + QLatin1Char(' ') + Programa::Version());
        linea = 80;
        const qint16 k = kPasoProgreso;
        linea = 90;
        ui->prg->setMaximum(540);
        linea = 100;
        ui->prg->setMaximum(ui->prg->maximum() + 2 * k * Rs(rsCuerpos).RecordCount());
        linea = 110;
        ui->prg->setValue(0);

        Avisos avisos(*this, *ui->prg, linea);
        CargaCatalogos(avisos, k);
        linea = 690;
        bCargaTerminada = true;
        linea = 700;
        if (m_punteroOcupado) {
            QApplication::restoreOverrideCursor();
            m_punteroOcupado = false;
        }
        ui->prg->setValue(ui->prg->maximum());
        linea = 710;
        ui->cmdContinuar->setEnabled(true);
        // Intro o la barra espaciadora siguen: el botón es el de por defecto
        // y tiene el foco.
        ui->cmdContinuar->setDefault(true);
        ui->cmdContinuar->setFocus(Qt::OtherFocusReason);
    });
    if (!error)
        return;

    // Tras un fallo el programa no sigue: el puntero vuelve a ser el normal.
    if (m_punteroOcupado) {
        QApplication::restoreOverrideCursor();
        m_punteroOcupado = false;
    }
    MsgBox(QStringLiteral("Error en línea %1.%2 %3").arg(linea).arg(error->descripcion()).arg(error->numero()));
    m_falloAvisado = true;
    done(QDialog::Rejected);
}

void MuestraCargaCatalogos()
{
    frmProgreso ventana;
    ventana.exec();
    if (!ventana.CargaTerminada())
        TerminaPrograma(kSalidaConError);
}
