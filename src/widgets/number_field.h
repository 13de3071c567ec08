#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;

// One kind of number field (money, quantity) as the window's entry rules define it: which keys
// may reach the field, which of those add a character, and the text the field gets when left.
struct NumberRules
{
    bool (*keyAccepted)(int qtKey, const QString& text);
    bool (*insertsCharacter)(int qtKey, const QString& text);
    QString (*leavingRule)(const QString& text);
    // The keypad's decimal key types a comma, whatever the keyboard layout.
    bool keypadComma;
};

// How one field applies its rules beyond the kind's own.
struct NumberFieldOptions
{
    // At most this many characters may be typed into the field (0: no limit). The editing keys
    // always pass, and the program may still put a longer text there.
    qsizetype maxTyped = 0;
    // A field holding more than this many characters starts over at the next key other than an
    // editing key, whether that key types a digit or not (0: never).
    qsizetype restartAfter = 0;
    // After the leaving rule the field shows the beginning of its text.
    bool showStartWhenLeft = false;
};

// The key filter and leaving rule of number fields. Enter, Tab and Backtab pass untouched: the
// window moves the focus on those. The leaving rule runs when the focus goes to another control
// of the window, not when the window only loses it (a message box, a picker, a context menu).
class NumberFieldFilter final : public QObject
{
    Q_OBJECT
public:
    explicit NumberFieldFilter(QObject* parent = nullptr);

    void add(QLineEdit* field, const NumberRules& rules, const NumberFieldOptions& options = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry
    {
        NumberRules rules;
        NumberFieldOptions options;
    };

    // True discards the key.
    static bool keyPress(QLineEdit& field, const Entry& entry, const QKeyEvent& key);

    QHash<QObject*, Entry> m_fields;
};
