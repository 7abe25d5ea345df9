#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

class frmSolicitudes;
class QWidget;

// Datos del solicitante que lleva el código de barras de la primera hoja:
// 39 campos, cada uno seguido de "|", leídos de los controles tal como están.
class DatosCodBarras {
public:
    explicit DatosCodBarras(const frmSolicitudes& formulario);

    QString GeneraDatosCodBarras() const;
    // "A" con la situación "Activo", "O" con cualquier otra.
    QString CodigoSituacion() const;

    // Las etiquetas de los campos cuyo texto hace que los datos no quepan
    // (cabe dice si unos datos caben): los más largos tal como van en el
    // código (una letra con tilde o una eñe son dos caracteres), tantos como
    // hace falta vaciar para que el resto quepa. En el orden del formulario;
    // ninguna si los datos caben.
    QStringList CamposDemasiadoLargos(const std::function<bool(const QString& datos)>& cabe) const;

private:
    struct Campo {
        QString texto;
        // La caja o el combo en que se escribió el texto; ninguno en las
        // opciones, las fechas y los códigos de las listas.
        const QWidget* caja = nullptr;
    };
    using ListaCampos = std::array<Campo, 39>;
    ListaCampos Campos() const;
    static QString junta(const ListaCampos& campos);
    QString Etiqueta(const QWidget& caja) const;

    const frmSolicitudes& f;
};
