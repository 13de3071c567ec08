#pragma once

#include "stock/alert_settings.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmImpostazioniAvvisi;
}
class QShowEvent;
class QTableWidget;

// "Impostazioni avvisi": the lead days of every category of the archive, the days of the
// others and the markdown tiers, written to the settings file by "Salva"; "Annulla" leaves
// without writing. A fixed dialog.
class TfrmImpostazioniAvvisi final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmImpostazioniAvvisi(QWidget* parent = nullptr);
    ~TfrmImpostazioniAvvisi() override;

    // Opens the window modally over `parent`; true when the settings were saved.
    static bool open(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void cmdSalvaClick();
    void cmdAnnullaClick();
    // The settings the controls give, or nothing after a warning that puts the focus on what
    // to correct.
    std::optional<AlertSettings> typedSettings();
    void refuse(const QString& text, QWidget* control);

    std::unique_ptr<Ui::TfrmImpostazioniAvvisi> m_ui;
    AlertSettings m_settings;
};
