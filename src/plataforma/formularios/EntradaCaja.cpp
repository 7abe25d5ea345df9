#include "EntradaCaja.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

namespace plataforma {

namespace {

constexpr char kPreparada[] = "plataforma_entradaPreparada";
constexpr char kLongitud[] = "plataforma_longitudMaxima";
// La longitud máxima de una QLineEdit sin límite, la que tiene al crearse.
constexpr int kSinLimite = 32767;

bool esSeparador(char16_t c)
{
    switch (c) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x85:   // salto de línea de los C1
    case 0x2028: // separador de línea
    case 0x2029: // separador de párrafo
        return true;
    default:
        return false;
    }
}

bool seQuita(QChar c)
{
    return c.category() == QChar::Other_Control || c.isSurrogate() || c.unicode() == 0xFFFE
        || c.unicode() == 0xFFFF;
}

bool esPar(const QString& texto, qsizetype i)
{
    return texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
}

bool hayQueCambiar(const QString& texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (esPar(texto, i))
            ++i;
        else if (esSeparador(texto[i].unicode()) || seQuita(texto[i]))
            return true;
    }
    return false;
}

// Lo que el usuario puede escribir en lugar de `quitados` caracteres de la
// caja: nunca la deja más larga que su límite, ni más larga de lo que ya es.
int sitioEnLugarDe(const QLineEdit& caja, int quitados)
{
    const int largo = int(caja.text().size());
    return std::max(LongitudMaxima(caja), largo) - largo + quitados;
}

// Lo que cabe de un texto en el sitio que queda, sin partir un par sustituto.
QString loQueCabe(const QString& texto, int sitio)
{
    if (texto.size() <= sitio)
        return texto;
    qsizetype n = std::max(sitio, 0);
    if (n > 0 && texto[n - 1].isHighSurrogate())
        --n;
    return texto.left(n);
}

// La pulsación escribe su texto en la caja, como decide Qt qué teclas
// escriben.
bool escribeTexto(const QKeyEvent& evento)
{
    const QString texto = evento.text();
    if (texto.isEmpty())
        return false;
    const QChar c = texto.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    const auto mods = evento.modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
           || (c.isHighSurrogate() && texto.size() > 1 && texto.at(1).isLowSurrogate());
}

// Mira lo que entra por el usuario en una caja: lo que entra de una vez, si
// trae algo que el teclado no escribiría o no cabe, lo hace entrar limpio y
// cortado; una tecla que no cabe no escribe. Lo demás lo deja a Qt.
class EntradaCaja : public QObject {
public:
    explicit EntradaCaja(QLineEdit& caja)
        : QObject(&caja)
        , m_caja(caja)
    {
        caja.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        // Primero el tipo: mientras la caja se destruye aún llegan eventos
        // (el foco que pierde), y para entonces ya no es un QLineEdit.
        switch (evento->type()) {
        case QEvent::KeyPress: return editable() && tecla(static_cast<QKeyEvent&>(*evento));
        case QEvent::MouseButtonRelease: return editable() && botonCentral(static_cast<QMouseEvent&>(*evento));
        case QEvent::ContextMenu: return editable() && menu(static_cast<QContextMenuEvent&>(*evento));
        case QEvent::Drop: return editable() && suelta(static_cast<QDropEvent&>(*evento));
        case QEvent::InputMethod: return editable() && metodoDeEntrada(static_cast<QInputMethodEvent&>(*evento));
        default: return false;
        }
    }

private:
    bool editable() const { return !m_caja.isReadOnly(); }

    // Lo que entraría de un texto que sustituye a `quitados` caracteres de la
    // caja: limpio (salvo en una contraseña, que no se guarda ni se imprime)
    // y cortado en el sitio que queda.
    QString entra(const QString& texto, int quitados) const
    {
        const QString limpio = m_caja.echoMode() == QLineEdit::Normal ? TextoDeUnaLinea(texto) : texto;
        return loQueCabe(limpio, sitioEnLugarDe(m_caja, quitados));
    }

    bool tecla(const QKeyEvent& evento)
    {
        if (evento.matches(QKeySequence::Paste)) {
            // En los escritorios X11, Ctrl+Mayús+Insert pega lo seleccionado.
            const bool seleccion = evento.key() == Qt::Key_Insert
                                   && evento.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
            return pega(seleccion ? QClipboard::Selection : QClipboard::Clipboard);
        }
        return escribeTexto(evento) && evento.text().size() > SitioParaEscribir(m_caja);
    }

    bool botonCentral(const QMouseEvent& evento)
    {
        if (evento.button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        const QString texto = QGuiApplication::clipboard()->text(QClipboard::Selection);
        if (entra(texto, 0) == texto)
            return false;
        m_caja.deselect();
        return pega(QClipboard::Selection);
    }

    // El menú de la caja, el mismo que pone Qt, con su "Pegar" por aquí.
    bool menu(QContextMenuEvent& evento)
    {
        if (m_caja.contextMenuPolicy() != Qt::DefaultContextMenu)
            return false;
        QMenu* menu = m_caja.createStandardContextMenu();
        if (!menu)
            return false;
        for (QAction* accion : menu->actions()) {
            if (QObject::disconnect(accion, SIGNAL(triggered()), &m_caja, SLOT(paste())))
                connect(accion, &QAction::triggered, this, [this] {
                    if (!pega(QClipboard::Clipboard))
                        m_caja.paste();
                });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(evento.globalPos());
        evento.accept();
        return true;
    }

    // Lo que se suelta en la caja: la caja lo recibe como siempre, limpio y
    // cortado. Lo que se mueve dentro de la misma caja deja su sitio.
    bool suelta(QDropEvent& evento)
    {
        const QMimeData* datos = evento.mimeData();
        if (!datos || !datos->hasText())
            return false;
        const bool mueve = evento.source() == &m_caja && evento.dropAction() == Qt::MoveAction;
        const QString texto = entra(datos->text(), mueve ? m_caja.selectionLength() : 0);
        if (texto == datos->text())
            return false;
        if (texto.isEmpty()) {
            // Nada cabe: como si la caja no lo admitiera, y lo arrastrado se
            // queda donde estaba.
            evento.setDropAction(Qt::IgnoreAction);
            evento.ignore();
            return true;
        }
        QMimeData arreglados;
        arreglados.setText(texto);
        QDropEvent copia(evento.position(), evento.possibleActions(), &arreglados, evento.buttons(),
                         evento.modifiers());
        static_cast<QObject&>(m_caja).event(&copia);
        evento.setDropAction(copia.dropAction());
        evento.setAccepted(copia.isAccepted());
        return true;
    }

    bool metodoDeEntrada(QInputMethodEvent& evento)
    {
        const QString texto = entra(evento.commitString(),
                                    m_caja.selectionLength() + std::max(evento.replacementLength(), 0));
        if (texto == evento.commitString())
            return false;
        QInputMethodEvent copia(evento.preeditString(), evento.attributes());
        copia.setCommitString(texto, evento.replacementStart(), evento.replacementLength());
        static_cast<QObject&>(m_caja).event(&copia);
        evento.setAccepted(copia.isAccepted());
        return true;
    }

    // Como el pegar de Qt, con el texto limpio y cortado: false si no hay
    // nada que cambiar, y entonces pega Qt.
    bool pega(QClipboard::Mode modo)
    {
        const QString texto = QGuiApplication::clipboard()->text(modo);
        const QString pegado = entra(texto, m_caja.selectionLength());
        if (pegado == texto)
            return false;
        if (pegado.isEmpty() && !m_caja.hasSelectedText())
            return true;
        cierraPasoDeDeshacer();
        m_caja.insert(pegado);
        cierraPasoDeDeshacer();
        return true;
    }

    // Lo pegado se deshace de una vez, sin lo tecleado antes ni después,
    // como el pegar de Qt. Qt solo cierra un paso de deshacer al mover el
    // cursor: se mueve y se devuelve, con la selección que hubiera. Sin el
    // foco no se mueve: una caja sin el foco enseña su principio
    // (AjustaVentana), y el cursor se iría allí.
    void cierraPasoDeDeshacer()
    {
        if (!m_caja.hasFocus())
            return;
        const int cursor = m_caja.cursorPosition();
        const int inicio = m_caja.selectionStart();
        const int largo = int(m_caja.selectedText().size());
        if (cursor > 0) {
            m_caja.cursorBackward(false);
            m_caja.cursorForward(false);
        } else if (!m_caja.text().isEmpty()) {
            m_caja.cursorForward(false);
            m_caja.cursorBackward(false);
        }
        if (largo > 0)
            m_caja.setSelection(cursor == inicio ? inicio + largo : inicio, cursor == inicio ? -largo : largo);
        else
            m_caja.setCursorPosition(cursor);
    }

    QLineEdit& m_caja;
};

} // namespace

QString TextoDeUnaLinea(const QString& texto)
{
    if (!hayQueCambiar(texto))
        return texto;
    QString limpio;
    limpio.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (esPar(texto, i)) {
            limpio.append(c).append(texto[++i]);
        } else if (esSeparador(c.unicode())) {
            if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')
                ++i;
            limpio.append(u' ');
        } else if (!seQuita(c)) {
            limpio.append(c);
        }
    }
    return limpio;
}

void PreparaEntrada(QLineEdit& caja)
{
    if (caja.property(kPreparada).isValid())
        return;
    caja.setProperty(kPreparada, true);
    // La longitud del diseño pasa a la preparación antes de que el
    // programa ponga ningún texto.
    if (caja.maxLength() != kSinLimite)
        FijaLongitudMaxima(caja, caja.maxLength());
    new EntradaCaja(caja);
}

void FijaLongitudMaxima(QLineEdit& caja, int longitud)
{
    caja.setProperty(kLongitud, std::clamp(longitud, 0, kSinLimite));
    if (caja.maxLength() != kSinLimite)
        caja.setMaxLength(kSinLimite);
    PreparaEntrada(caja);
}

int LongitudMaxima(const QLineEdit& caja)
{
    const QVariant longitud = caja.property(kLongitud);
    return longitud.isValid() ? longitud.toInt() : caja.maxLength();
}

int SitioParaEscribir(const QLineEdit& caja)
{
    return sitioEnLugarDe(caja, caja.selectionLength());
}

} // namespace plataforma
