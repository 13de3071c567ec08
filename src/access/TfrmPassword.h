#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TfrmPassword;
}

// The login window, the first window of the program. It only checks the password; the start-up
// code decides what each outcome leads to through the signals.
class TfrmPassword final : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmPassword(QWidget* parent = nullptr);
    ~TfrmPassword() override;

    // Empties the password field and gives it the focus (on coming back to the login).
    void clearPassword();

signals:
    // The typed password is the stored one; `initialPassword` when it is still the first
    // password of a new installation.
    void passwordAccepted(bool initialPassword = false);
    // "Cambia password" was pressed.
    void changePasswordRequested();
    // "Esci" was pressed or the window was closed: the program ends.
    void exitRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void txtPasswordChange();
    void txtPasswordKeyDown();
    void cmdOKClick();
    void cmdEsciClick();
    void btnCambiaPasswordClick();

    std::unique_ptr<Ui::TfrmPassword> m_ui;
};
