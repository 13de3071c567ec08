#pragma once

#include "app/program_options.h"
#include "lists/summary_counts.h"

#include <QObject>

#include <memory>
#include <vector>

class QWidget;
class TfrmPassword;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmMagazzino;
class TfrmMenuScadenze;

// The program's five main windows, created in a fixed order (the login window first, the
// launcher second) and kept until the program ends, and the flow between them: exactly one is
// visible at a time. Every other window is modal, made fresh by the window that opens it.
class Shell final : public QObject
{
    Q_OBJECT
public:
    Shell();
    ~Shell() override;

    // Shows the login window, centred on the screen.
    void start();
    // After the next login, once the launcher shows, opens `list` over it (ostrivel --apri).
    void openAfterLogin(OpenList list) { m_openAfterLogin = list; }

    // The windows in their order of creation.
    const std::vector<QWidget*>& windows() const { return m_order; }

    TfrmPassword* login() const { return m_login; }
    TfrmAvvio* launcher() const { return m_launcher; }
    TfrmCambiaPassword* changePassword() const { return m_changePassword; }
    TfrmMagazzino* cards() const { return m_cards; }
    TfrmMenuScadenze* expiryMenu() const { return m_expiryMenu; }

signals:
    // The user ended the program (login "Esci", launcher exit picture or launcher closed).
    void programEnds();

private:
    template <typename Window> Window* create();
    // The change-password window takes the login's place.
    void showChangePassword();
    // A list of the launcher's summary line, over the launcher: the expiry lists with no
    // category; the stock alert and unpaid lists as the card window opens them, a recalled
    // card going into the card window.
    void openSummaryList(SummaryList list);
    // The launcher after a login, and the list asked for by openAfterLogin, once.
    void showLauncherAfterLogin();

    std::vector<std::unique_ptr<QWidget>> m_windows;
    std::vector<QWidget*> m_order;
    TfrmPassword* m_login = nullptr;
    TfrmAvvio* m_launcher = nullptr;
    TfrmCambiaPassword* m_changePassword = nullptr;
    TfrmMagazzino* m_cards = nullptr;
    TfrmMenuScadenze* m_expiryMenu = nullptr;
    bool m_initialPasswordOffered = false;
    std::optional<OpenList> m_openAfterLogin;
};
