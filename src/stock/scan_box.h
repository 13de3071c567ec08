#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// Lets a scanner's group separator into `field`: scanners in keyboard mode send the GS of a
// GS1 code as Ctrl+] (or as the control character itself), which a line edit drops.
void acceptGroupSeparator(QLineEdit* field);

// A field for the barcode scanner in the windows beside the goods window (the launcher, the
// search window): a code and Enter open "Carico e scarico" on its lots; a code that no card has
// offers a new card with it. A code whose check digit is wrong is questioned first. The field
// is emptied after each scan, ready for the next one.
class ScanBox final : public QWidget
{
    Q_OBJECT
public:
    // `labelStyle` is the caption's style sheet, to fit the window it joins.
    explicit ScanBox(QWidget* parent, const QString& labelStyle = {});

    QLineEdit* field() const { return m_field; }
    QLabel* caption() const { return m_caption; }

signals:
    // The user wants a new card with this code.
    void newCardRequested(const QString& code);
    // The goods window changed the archive.
    void archiveChanged();

private:
    void scanned();

    QLabel* m_caption = nullptr;
    QLineEdit* m_field = nullptr;
};
