#include "widgets/secret_field.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include <algorithm>

namespace {

constexpr QChar kMask = u'\u25CF';

QString maskOf(qsizetype length)
{
    return QString(length, kMask);
}

qsizetype leadingMask(const QString& text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n) == kMask)
        ++n;
    return n;
}

// The keys QLineEdit takes as typed text (not Ctrl nor Ctrl+Shift, which are commands; AltGr
// is Ctrl+Alt on some systems): a printable or formatting character, a private-use one, or an
// emoji's surrogate pair.
bool typesText(const QKeyEvent& key)
{
    const QString text = key.text();
    if (text.isEmpty())
        return false;
    const QChar c = text.at(0);
    if (c.category() == QChar::Other_Format)
        return true;
    if (key.modifiers() == Qt::ControlModifier ||
        key.modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

} // namespace

SecretField::SecretField(QWidget* parent) : QLineEdit(parent)
{
    setEchoMode(QLineEdit::Password);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, &SecretField::maskChanged);
}

void SecretField::setSecret(const QString& secret)
{
    m_secret = secret.left(maxLength());
    showMask(int(m_secret.size()));
    emit secretChanged();
}

void SecretField::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the X11 selection, as in QLineEdit.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        insertSecret(QGuiApplication::clipboard()->text(selection ? QClipboard::Selection
                                                                  : QClipboard::Clipboard));
        event->accept();
        return;
    }
    if (typesText(*event)) {
        insertSecret(event->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Only the committed text counts: the text being composed is not shown, as a password field
// shows none of what is typed.
void SecretField::inputMethodEvent(QInputMethodEvent* event)
{
    if (!isReadOnly()) {
        if (event->replacementLength() > 0)
            setSelection(cursorPosition() + event->replacementStart(), event->replacementLength());
        insertSecret(event->commitString());
    }
    event->accept();
}

void SecretField::mouseReleaseEvent(QMouseEvent* event)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        deselect();
        insertSecret(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void SecretField::insertSecret(const QString& text)
{
    const bool selected = hasSelectedText();
    const qsizetype start = selected ? selectionStart() : cursorPosition();
    const qsizetype removed = selected ? selectionLength() : 0;
    // The length limit applies to the password, as QLineEdit applies it to its text.
    const QString piece = text.left(maxLength() - (m_secret.size() - removed));
    if (piece.isEmpty() && removed == 0)
        return;
    m_secret.replace(start, removed, piece);
    {
        const QScopedValueRollback masking(m_masking, true);
        insert(maskOf(piece.size()));
    }
    emit secretChanged();
}

void SecretField::maskChanged(const QString& shown)
{
    if (m_masking)
        return;
    const qsizetype before = m_secret.size();
    const int caret = cursorPosition();
    if (leadingMask(shown) == shown.size()) {
        if (shown.size() >= before)
            return;
        // QLineEdit removed one run of mask characters (Backspace, Delete, a word, a line, the
        // selection, clear()): the caret stands where the run began.
        m_secret.remove(caret, before - shown.size());
    } else {
        // Text put in with QLineEdit's own setText or insert (it has reached assistive
        // technology already: the program uses setSecret). Everything after the caret was there
        // before; the mask characters before the new text stand for kept password characters.
        const qsizetype after = std::min<qsizetype>(shown.size() - caret, before);
        const qsizetype kept = std::min({leadingMask(shown), qsizetype(caret), before - after});
        m_secret.replace(kept, before - kept - after, shown.mid(kept, caret - kept));
        showMask(caret);
    }
    emit secretChanged();
}

void SecretField::showMask(int caret)
{
    const QScopedValueRollback masking(m_masking, true);
    setText(maskOf(m_secret.size()));
    setCursorPosition(caret);
}
