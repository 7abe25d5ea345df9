#include "EntradaCaja.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

namespace plataforma {

namespace {

constexpr char kLimpia[] = "plataforma_entradaLimpia";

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

// Mira lo que entra de una vez en una caja y, si trae algo que el teclado no
// escribiría, lo hace entrar limpio; lo demás lo deja a Qt.
class EntradaLimpia : public QObject {
public:
    explicit EntradaLimpia(QLineEdit& caja)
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
    // Las contraseñas no se guardan ni se imprimen, y lo que no se puede
    // escribir no recibe nada.
    bool editable() const { return m_caja.echoMode() == QLineEdit::Normal && !m_caja.isReadOnly(); }

    bool tecla(const QKeyEvent& evento)
    {
        if (!evento.matches(QKeySequence::Paste))
            return false;
        // En los escritorios X11, Ctrl+Mayús+Insert pega lo seleccionado.
        const bool seleccion = evento.key() == Qt::Key_Insert
                               && evento.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        return pega(seleccion ? QClipboard::Selection : QClipboard::Clipboard);
    }

    bool botonCentral(const QMouseEvent& evento)
    {
        if (evento.button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()
            || !hayQueCambiar(QGuiApplication::clipboard()->text(QClipboard::Selection)))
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

    // Lo que se suelta en la caja: la caja lo recibe como siempre, limpio.
    bool suelta(QDropEvent& evento)
    {
        const QMimeData* datos = evento.mimeData();
        if (!datos || !datos->hasText() || !hayQueCambiar(datos->text()))
            return false;
        QMimeData limpios;
        limpios.setText(TextoDeUnaLinea(datos->text()));
        QDropEvent copia(evento.position(), evento.possibleActions(), &limpios, evento.buttons(),
                         evento.modifiers());
        static_cast<QObject&>(m_caja).event(&copia);
        evento.setDropAction(copia.dropAction());
        evento.setAccepted(copia.isAccepted());
        return true;
    }

    bool metodoDeEntrada(QInputMethodEvent& evento)
    {
        if (!hayQueCambiar(evento.commitString()))
            return false;
        QInputMethodEvent copia(evento.preeditString(), evento.attributes());
        copia.setCommitString(TextoDeUnaLinea(evento.commitString()), evento.replacementStart(),
                              evento.replacementLength());
        static_cast<QObject&>(m_caja).event(&copia);
        evento.setAccepted(copia.isAccepted());
        return true;
    }

    // Como el pegar de Qt, con el texto limpio: false si no hay nada que
    // limpiar, y entonces pega Qt.
    bool pega(QClipboard::Mode modo)
    {
        const QString texto = QGuiApplication::clipboard()->text(modo);
        if (!hayQueCambiar(texto))
            return false;
        const QString limpio = TextoDeUnaLinea(texto);
        if (limpio.isEmpty() && !m_caja.hasSelectedText())
            return true;
        cierraPasoDeDeshacer();
        m_caja.insert(limpio);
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

void LimpiaEntrada(QLineEdit& caja)
{
    if (caja.property(kLimpia).isValid())
        return;
    caja.setProperty(kLimpia, true);
    new EntradaLimpia(caja);
}

} // namespace plataforma
