#pragma once

#include "output/TfrmStampaMag.h"

#include <functional>
#include <memory>

namespace Ui {
class TfrmAnteprimaMag;
}
class QPrintPreviewDialog;

// Card print preview dialog: the filled card is shown in a print preview at 100 %.
class TfrmAnteprimaMag final : public CardPrintDialog
{
    Q_OBJECT
public:
    explicit TfrmAnteprimaMag(QWidget* parent = nullptr);
    ~TfrmAnteprimaMag() override;

    // Tests take the place of the modal preview: the hook gets the preview, ready to be
    // shown, and the report it shows; nullptr restores the modal preview.
    using PreviewHook = std::function<void(QPrintPreviewDialog& preview, const report::Report&)>;
    static void setPreviewHook(PreviewHook hook);

protected:
    void produce(const report::Report& report) override;

private:
    std::unique_ptr<Ui::TfrmAnteprimaMag> m_ui;
};
