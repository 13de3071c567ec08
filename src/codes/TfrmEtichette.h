#pragma once

#include "codes/label_content.h"
#include "codes/label_sheet.h"

#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class TfrmEtichette;
}
class QLineEdit;
class QShowEvent;

// The labels window: the products' labels on a sheet of A4 labels, one of the usual sheets or
// one whose measures the user types, from the first label still free on a sheet already used,
// with as many copies of each label as asked; a preview, or the print dialog. A fixed dialog,
// left through "Chiudi".
class TfrmEtichette final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEtichette(QWidget* parent = nullptr);
    ~TfrmEtichette() override;

    // Opens the window for `labels`, `copies` of each at first. True when labels were printed.
    static bool open(QWidget* parent, const QList<LabelContent>& labels, int copies = 1);

    // Written by the opener before the window is shown.
    void setLabels(const QList<LabelContent>& labels, int copies);
    bool printed() const { return m_printed; }
    // The labels the window prints, one of each (before the copies).
    const QList<LabelContent>& labels() const { return m_labels; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What to print, as the fields say.
    struct Job
    {
        LabelSheet sheet;
        int firstFree = 1;
        QList<LabelContent> labels;
    };
    // What is wrong in the fields: the text and the field to correct.
    struct Refusal
    {
        QString text;
        QWidget* field = nullptr;
    };

    void cmbFoglioChange();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdChiudiClick();
    void updateSummary();
    // The sheet and QR mark of the last labels printed, from the settings file, and keeping
    // those of labels just printed there.
    void restoreLayout();
    void keepLayout(const LabelSheet& sheet);

    bool customSheet() const;
    // The sheet chosen, or the one typed; a refusal when a measure cannot be read.
    std::optional<LabelSheet> sheet(Refusal& refusal) const;
    // The job, or a refusal for the first field that stops it.
    std::optional<Job> job(Refusal& refusal) const;
    // The job after a warning for what stops it, which puts the focus on the field to correct.
    std::optional<Job> checkedJob();
    QList<QLineEdit*> sheetFields() const;

    std::unique_ptr<Ui::TfrmEtichette> m_ui;
    QList<LabelContent> m_labels;
    bool m_printed = false;
};
