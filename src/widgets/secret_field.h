#pragma once

#include <QLineEdit>

// A password field whose QLineEdit text is only a mask, one character per password character:
// QLineEdit sends its real text to assistive technology whatever the echo mode. Callers read
// secret() and follow secretChanged(); undo, redo, the context menu and drops are off.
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
