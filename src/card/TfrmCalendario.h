#pragma once

#include <QDate>
#include <QDialog>

#include <memory>
#include <optional>

namespace Ui {
class TfrmCalendario;
}

// The date picker: a month calendar that starts on today; "Importa" hands back the chosen day
// for the field named by the destination tag, "Annulla" hands back nothing.
class TfrmCalendario final : public QDialog
{
    Q_OBJECT
public:
    // The one destination tag in use: the card window's expiry date field.
    static inline const QString kDestinationDataSca = QStringLiteral("datasca");

    explicit TfrmCalendario(QWidget* parent = nullptr);
    ~TfrmCalendario() override;

    // Opens the picker for the card window's expiry date: the day chosen with "Importa", or
    // nothing when the picker is left without one.
    static std::optional<QDate> pick(QWidget* parent);

    // Written by the opener before the dialog is shown: the tag goes into the hidden lblMemory.
    void setDestination(const QString& tag);
    // The day "Importa" took; nothing before it.
    std::optional<QDate> chosenDate() const { return m_chosen; }

private:
    void btnImportaDataClick();
    void btnAnnullaClick();

    std::unique_ptr<Ui::TfrmCalendario> m_ui;
    std::optional<QDate> m_chosen;
};
