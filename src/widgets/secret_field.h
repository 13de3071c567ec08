#pragma once

#include <QLineEdit>

// A password field whose QLineEdit text is only a mask, one neutral character per character
// of the password: QLineEdit hands its real text to assistive technology in its text events
// whatever the echo mode, so the password itself is kept here and never reaches QLineEdit.
// Typed keys, input method commits, pastes and middle-click pastes insert the password here and
// the mask there; deletions are QLineEdit's own, on the mask, and followed here. Undo, redo, the
// context menu and drops are off, as they would bring back or add text past the mask. Callers
// read secret() and follow secretChanged() in place of text() and textChanged().
class SecretField final : public QLineEdit
{
    Q_OBJECT
public:
    explicit SecretField(QWidget* parent = nullptr);

    QString secret() const { return m_secret; }
    void setSecret(const QString& secret);
    void clearSecret() { setSecret({}); }

signals:
    void secretChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Puts text in place of the selection or at the caret, as QLineEdit's insert does.
    void insertSecret(const QString& text);
    // Follows a change of the mask that this class did not make.
    void maskChanged(const QString& shown);
    void showMask(int caret);

    QString m_secret;
    bool m_masking = false;
};
