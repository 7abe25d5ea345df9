#pragma once

#include <QObject>

class QRadioButton;
class frmSolicitudes;

// Campos que dependen de una opción: al quedar marcada una opción se
// muestran, ocultan, habilitan o vacían los controles que cuelgan de ella,
// la marque el usuario o el programa.
class ReglasOpciones : public QObject {
    Q_OBJECT

public:
    explicit ReglasOpciones(frmSolicitudes& formulario);

private:
    void alMarcar(QRadioButton& opcion, void (ReglasOpciones::*regla)());

    void optForzoso_Click();
    void optPetConyugeSi_Click();
    void optPetConyugeNo_Click();
    void optDiscSi_Click();
    void optDiscNo_Click();
    void optActivo_Click();
    void optOtras_Click();
    void optSSOtros_Click();
    void optSSNorva_Click();
    void optDefinitivo_Click();
    void optTemporal_Click();
    void optAreaPrefSi_Click();
    void optAreaPrefNo_Click();
    void OptSi_Click();

    frmSolicitudes& f;
};
