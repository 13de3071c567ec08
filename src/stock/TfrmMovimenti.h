#pragma once

#include "stock/movement.h"
#include "stock/movement_history.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmMovimenti;
}
class QShowEvent;

// The movements of one card or of one code, newest first, as the journal holds them: a read-only
// table, the units in and out, and the journal's unreadable lines named once below it. The lines
// shown can be exported to a CSV file the user chooses. A fixed dialog, left through "Esci".
class TfrmMovimenti final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMovimenti(QWidget* parent = nullptr);
    ~TfrmMovimenti() override;

    static void open(QWidget* parent, const HistorySubject& subject);

    // Written by the opener before the window is shown; the journal is read when it shows.
    void setSubject(const HistorySubject& subject) { m_subject = subject; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void cmdEsportaClick();
    void cmdStampaClick();
    void cmdEsciClick();
    void fillRow(int row, const Movement& line);

    std::unique_ptr<Ui::TfrmMovimenti> m_ui;
    HistorySubject m_subject;
    QList<Movement> m_shown;
};
