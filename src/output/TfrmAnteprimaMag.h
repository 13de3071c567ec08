#pragma once

#include "output/TfrmStampaMag.h"

#include <memory>

namespace Ui {
class TfrmAnteprimaMag;
}

// Card print preview dialog: the filled card is shown in a print preview at 100 %. Tests take
// the preview's place (output/output_seams.h).
class TfrmAnteprimaMag final : public CardPrintDialog
{
    Q_OBJECT
public:
    explicit TfrmAnteprimaMag(QWidget* parent = nullptr);
    ~TfrmAnteprimaMag() override;

protected:
    void produce(const report::Report& report) override;

private:
    std::unique_ptr<Ui::TfrmAnteprimaMag> m_ui;
};
