#include "Interprete.h"

#include "Salida.h"

#include "plataforma/nucleo/Errores.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QWidget>

namespace {
Interprete* interpreteActual = nullptr;

// Las listas desplegables y las ayudas no son ventanas del programa.
bool esVentanaDelPrograma(const QWidget& ventana)
{
    const Qt::WindowType tipo = ventana.windowType();
    return ventana.isVisible() && tipo != Qt::Popup && tipo != Qt::ToolTip && tipo != Qt::Desktop;
}
} // namespace

Interprete::Interprete(QVector<LineaGuion> lineas, QObject* padre)
    : QObject(padre)
    , m_lineas(std::move(lineas))
{
    interpreteActual = this;
}

Interprete::~Interprete()
{
    if (interpreteActual == this)
        interpreteActual = nullptr;
}

Interprete& Interprete::actual()
{
    Q_ASSERT(interpreteActual);
    return *interpreteActual;
}

void Interprete::registra(const QString& orden, Accion accion)
{
    m_acciones.insert(orden, std::move(accion));
}

void Interprete::fijaVentanaPrincipal(std::function<QWidget*()> principal)
{
    m_principal = std::move(principal);
}

QWidget* Interprete::ventanaPrincipal() const
{
    return m_principal ? m_principal() : nullptr;
}

void Interprete::arranca()
{
    // El bucle avisa justo antes de quedarse esperando, con los eventos en
    // cola ya atendidos: es cuando un usuario haría lo siguiente.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &Interprete::alQuedarLibre);
}

const LineaGuion& Interprete::lineaActual() const
{
    static const LineaGuion ninguna;
    return m_enCurso.isEmpty() ? ninguna : m_lineas.at(m_enCurso.last().indice);
}

void Interprete::falla(const QString& motivo) const
{
    falla(lineaActual(), motivo);
}

void Interprete::falla(const LineaGuion& linea, const QString& motivo)
{
    Salida::Avisa(QStringLiteral("línea %1: %2: %3").arg(linea.numero).arg(linea.texto, motivo));
    Salida::Termina(2);
}

QStringList Interprete::exigeArgumentos(const LineaGuion& linea, int minimo, int maximo)
{
    const QStringList argumentos = linea.argumentos();
    if (argumentos.size() < minimo || (maximo >= 0 && argumentos.size() > maximo))
        falla(linea, QStringLiteral("número de argumentos incorrecto"));
    return argumentos;
}

void Interprete::alQuedarLibre()
{
    if (m_pasoPendiente)
        return;
    if (!m_enCurso.isEmpty()) {
        // Una orden en curso que espera sin abrir ventana (una carga, una
        // impresión) no deja paso a la siguiente.
        const QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_enCurso.last().modal)
            return;
    }
    // Aquí solo se pide el paso: dentro del aviso el bucle no admite otro bucle.
    m_pasoPendiente = true;
    QMetaObject::invokeMethod(this, &Interprete::paso, Qt::QueuedConnection);
}

void Interprete::paso()
{
    m_pasoPendiente = false;
    if (m_enCurso.isEmpty() && m_huboVentanas && !hayVentanaVisible()) {
        // Se cerró la última ventana: el programa acaba.
        Salida::Escribe(QStringLiteral("FIN"));
        Salida::Termina(0);
    }
    // Lo que la activación provoque pasa antes de la orden: el bucle vuelve a
    // quedar libre y da otro paso.
    if (!m_activacionIntentada) {
        m_activacionIntentada = true;
        if (activaVentana())
            return;
    }
    m_activacionIntentada = false;

    if (m_siguiente >= m_lineas.size())
        Salida::Termina(0);
    const int indice = m_siguiente++;
    m_enCurso.append({indice, QApplication::activeModalWidget()});
    ejecuta(m_lineas.at(indice));
    m_enCurso.removeLast();
    if (hayVentanaVisible())
        m_huboVentanas = true;
    // Las órdenes atienden eventos por su cuenta, y eso borra el aviso de
    // salida que deja un bucle al que se le pide acabar (el de la ventana
    // modal que la orden acaba de cerrar): sin despertarlo, se quedaría
    // esperando antes de ver que debe acabar.
    QAbstractEventDispatcher::instance()->wakeUp();
}

void Interprete::ejecuta(const LineaGuion& linea)
{
    const auto accion = m_acciones.constFind(linea.orden());
    if (accion == m_acciones.constEnd())
        falla(linea, QStringLiteral("orden desconocida"));
    // Los manejadores del programa ya atrapan lo suyo; lo que llega aquí es
    // de la propia orden, y ninguna excepción debe cruzar el bucle de eventos.
    const auto error = plataforma::Intenta([&] { (*accion)(linea); });
    if (error)
        falla(linea, QStringLiteral("la orden ha fallado: %1 (%2)").arg(error->descripcion()).arg(error->numero()));
}

bool Interprete::activaVentana()
{
    if (QApplication::activePopupWidget())
        return false;
    QWidget* destino = QApplication::activeModalWidget();
    if (!destino) {
        const QWidget* activa = QApplication::activeWindow();
        if (activa && activa->isVisible())
            return false;
        destino = ventanaPrincipal();
        if (!destino || !esVentanaDelPrograma(*destino)) {
            destino = nullptr;
            for (QWidget* ventana : QApplication::topLevelWidgets()) {
                if (esVentanaDelPrograma(*ventana)) {
                    destino = ventana;
                    break;
                }
            }
        }
    }
    if (!destino || QApplication::activeWindow() == destino)
        return false;
    QApplication::setActiveWindow(destino);
    return true;
}

bool Interprete::hayVentanaVisible() const
{
    const auto ventanas = QApplication::topLevelWidgets();
    return std::any_of(ventanas.cbegin(), ventanas.cend(),
                       [](const QWidget* ventana) { return esVentanaDelPrograma(*ventana); });
}
