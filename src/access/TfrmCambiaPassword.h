#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TfrmCambiaPassword;
}

// The change-password window: replaces the stored password after checking the old one and a
// repeated entry of the new one.
class TfrmCambiaPassword final : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmCambiaPassword(QWidget* parent = nullptr);
    ~TfrmCambiaPassword() override;

signals:
    // The window has closed (after "Chiudi", a completed change, or any other close).
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void txtPasswordChange();
    void cmdOKClick();
    void cmdEsciClick();

    std::unique_ptr<Ui::TfrmCambiaPassword> m_ui;
};
