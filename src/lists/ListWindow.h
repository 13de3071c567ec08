#pragma once

#include "archive/record.h"
#include "lists/list_build.h"
#include "lists/summary_line.h"

#include <QDialog>

#include <functional>

class QLineEdit;
class QListView;
class QPushButton;
class SummaryListModel;

// What the nine list windows share: the list of summary lines in the list's order (a
// model/view list, quick with many lines), building it from the archive, the find box and its
// remembered text, the recall of a line's card by a double click or Enter, printing, and closing.
class ListWindow : public QDialog
{
    Q_OBJECT
public:
    ~ListWindow() override;

    // Where a recalled card goes (the card window's ShowCard); written by the opener.
    using RecallTarget = std::function<void(const TSchedaProdotto& card, int number)>;
    void setRecallTarget(RecallTarget target) { m_recall = std::move(target); }

    // The lines as the list shows them, top to bottom (decoded here, every one).
    QStringList lines() const;
    int lineCount() const;
    QString reportTitle() const { return m_reportTitle; }

protected:
    struct Controls
    {
        QListView* list = nullptr;
        QPushButton* chiudi = nullptr;
        QPushButton* stampa = nullptr;
        QLineEdit* trova = nullptr;      // the find box, where the window has one
        QPushButton* btnTrova = nullptr; // its button
    };

    explicit ListWindow(QWidget* parent);
    // Called once by the window's constructor, after its form is set up.
    void setupList(const Controls& controls, LineLayout layout, const QString& reportTitle);

    // Builds the list (on show, or by the search): removes every line, scans the archive with
    // the filter and shows the lines the scan gathered, also when it ended early; says how the
    // build ended.
    ScanEnd showList(const ListFilter& filter, const RecordPrecheck& precheck = {});
    void clearList();
    // Empties the remembered find text and the find box.
    void resetFind();

    // Whether a double click recalls a card and closes the window at all (the expiry lists only
    // show and print: there it does nothing).
    virtual bool hasRecall() const { return true; }
    // Whether a double click may put the card into the card window (the search window asks
    // its caller mark).
    virtual bool mayRecall() const { return true; }
    virtual void FormShow() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void btnChiudiClick();
    void btnStampaClick();
    // One label per line's card, on a sheet of labels (codes/TfrmEtichette.h).
    void btnEtichetteClick();
    void btnTrovaClick();
    void lstRecordsDblClick();

    Controls m_controls;

private:
    SummaryListModel* m_model = nullptr;
    LineLayout m_layout = LineLayout::General;
    QString m_reportTitle;
    QString m_lastFind;
    RecallTarget m_recall;
    // The list's last build, scanned again for its cards when labels are printed.
    ListFilter m_filter;
    RecordPrecheck m_precheck;
};
