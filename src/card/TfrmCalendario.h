#pragma once

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class TfrmCalendario;
}
class QLineEdit;

// The date picker: a month calendar that starts on today; "Importa" writes the chosen day as
// "dd/mm/yyyy" into the field named by the destination tag, "Annulla" leaves it alone.
class TfrmCalendario final : public QDialog
{
    Q_OBJECT
public:
    // The one destination tag in use: the card window's expiry date field.
    static inline const QString kDestinationDataSca = QStringLiteral("datasca");

    explicit TfrmCalendario(QWidget* parent = nullptr);
    ~TfrmCalendario() override;

    // Written by the opener before the dialog is shown: the tag goes into the hidden lblMemory,
    // the field receives the date.
    void setDestination(const QString& tag, QLineEdit* field);

private:
    void btnImportaDataClick();
    void btnAnnullaClick();

    std::unique_ptr<Ui::TfrmCalendario> m_ui;
    QPointer<QLineEdit> m_destination;
};
