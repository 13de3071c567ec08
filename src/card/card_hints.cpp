#include "card/card_hints.h"

#include "card/card_texts.h"
#include "ui_TfrmMagazzino.h"
#include "widgets/status_hints.h"

void addCardHints(const Ui::TfrmMagazzino& ui, QWidget* window)
{
    auto* hints = new StatusHints(ui.panInfo, window);
    const std::pair<QWidget*, const QString&> table[] = {
        {ui.cmdPrimo, kHintPrimo},
        {ui.cmdIndietro, kHintIndietro},
        {ui.cmdAvanti, kHintAvanti},
        {ui.cmdUltimo, kHintUltimo},
        {ui.btnNuovo, kHintNuovo},
        {ui.btnDuplica, kHintDuplica},
        {ui.btnSalva, kHintSalva},
        {ui.btnTrova, kHintTrova},
        {ui.btnAllegati, kHintAllegati},
        {ui.btnAnteprima, kHintAnteprima},
        {ui.btnStampa, kHintStampa},
        {ui.btnEtichette, kHintEtichette},
        {ui.btnScaduti, kHintScaduti},
        {ui.btnSottoscorta, kHintSottoscorta},
        {ui.btnEsporta, kHintEsporta},
        {ui.btnGuida, kHintGuida},
        {ui.btnEsci, kHintEsci},
        {ui.btnAggiungi, kHintAggiungi},
        {ui.btnSottrai, kHintSottrai},
        {ui.btnCaricaFoto, kHintCaricaFoto},
        {ui.btnAcquisisciFoto, kHintAcquisisciFoto},
        {ui.btnSalvaFoto, kHintSalvaFoto},
        {ui.btnZoomFoto, kHintZoomFoto},
        {ui.btnCancFoto, kHintCancFoto},
        {ui.chkPagato, kHintPagato},
        {ui.txtDataSca, kHintDataSca},
        {ui.delDataSca, kHintDelDataSca},
    };
    for (const auto& [control, hint] : table)
        hints->addHint(control, hint);

    // Background, grounds, frames and pictures empty the status text.
    QWidget* const clearing[] = {
        window,       ui.panContainer,   ui.bkgCampi,  ui.bkgFoto,    ui.bkgNavigazione,
        ui.bkgStato,  ui.panInfo,        ui.shpFoto,   ui.shpDataSca, ui.shpPagato,
        ui.icoTitolo, ui.icoDecorazione, ui.icoAvviso, ui.icoPagato,  ui.imgFoto,
    };
    for (QWidget* area : clearing)
        hints->addClearing(area);
}
