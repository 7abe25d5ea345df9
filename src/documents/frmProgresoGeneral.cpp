/*
 * Progress window whose bar starts at 0 of 100 and grows by one with each Avanza call, stopping at
 * the maximum; callers reach the label and the bar through the accessors.
 */
#include "frmProgresoGeneral.h"
#include "general/IconoPrograma.h"
#include "ui_frmProgresoGeneral.h"

frmProgresoGeneral::frmProgresoGeneral(QWidget* padre)
    : VentanaProgreso(padre)
    , ui(std::make_unique<Ui::frmProgresoGeneral>())
{
    ui->setupUi(this);
    ModGeneral::PreparaVentana(*this, true);
    ui->prgBar->setRange(0, 100);
    ui->prgBar->setValue(0);
}

frmProgresoGeneral::~frmProgresoGeneral() = default;

QLabel* frmProgresoGeneral::lblAccion() const
{
    return ui->lblAccion;
}

QProgressBar* frmProgresoGeneral::prgBar() const
{
    return ui->prgBar;
}

void frmProgresoGeneral::Avanza()
{
    QProgressBar& barra = *ui->prgBar;
    if (barra.value() >= barra.maximum())
        return;
    barra.setValue(barra.value() + 1);
}
