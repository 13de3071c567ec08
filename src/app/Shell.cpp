#include "app/Shell.h"

#include "access/TfrmCambiaPassword.h"
#include "access/TfrmPassword.h"
#include "access/access_texts.h"
#include "app/TfrmAvvio.h"
#include "app/TfrmGuida.h"
#include "card/TfrmMagazzino.h"
#include "lists/TfrmDaSaldare.h"
#include "lists/TfrmMenuScadenze.h"
#include "lists/TfrmSottoscorta.h"
#include "lists/expiry_windows.h"
#include "stock/TfrmDaVendere.h"
#include "widgets/help.h"
#include "widgets/messages.h"
#include "widgets/modal.h"
#include "widgets/window_style.h"

#include <QLocale>
#include <QTimer>
#include <QWidget>

#include <utility>

template <typename Window> Window* Shell::create()
{
    auto window = std::make_unique<Window>();
    Window* raw = window.get();
    m_order.push_back(raw);
    m_windows.push_back(std::move(window));
    return raw;
}

Shell::Shell()
{
    m_login = create<TfrmPassword>();
    // From here on Qt's own widgets (the calendar's day and month names, standard dialogs)
    // speak Italian whatever the system says. The program's own date and number texts never
    // come from a locale: common/formats.h.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Every window's help button opens the help window from here on.
    installHelpWindow();
    m_launcher = create<TfrmAvvio>();
    m_changePassword = create<TfrmCambiaPassword>();
    m_cards = create<TfrmMagazzino>();
    m_expiryMenu = create<TfrmMenuScadenze>();
    // Every other window is modal: each opening makes a fresh one and destroys it after.

    // Login: a correct password leads to the launcher; the change window replaces the login
    // and gives it back, with an empty field, whenever it closes.
    // The first password, known to every reader of the guide: once per run, the user is
    // offered to change it before going on.
    connect(m_login, &TfrmPassword::passwordAccepted, this, [this](bool initialPassword) {
        if (initialPassword && !m_initialPasswordOffered) {
            m_initialPasswordOffered = true;
            if (messages::show(m_login, messages::Kind::Confirmation, kMsgPasswordIniziale) ==
                messages::Answer::Yes) {
                showChangePassword();
                return;
            }
        }
        showLauncherAfterLogin();
    });
    connect(m_login, &TfrmPassword::changePasswordRequested, this, &Shell::showChangePassword);
    connect(m_changePassword, &TfrmCambiaPassword::closed, this, [this] {
        m_login->show();
        m_login->clearPassword();
    });

    // Launcher: each application replaces it, and closing the application brings it back.
    connect(m_launcher, &TfrmAvvio::openCards, this, [this] {
        m_cards->showMaximized();
        m_launcher->hide();
    });
    connect(m_launcher, &TfrmAvvio::openExpiry, this, [this] {
        m_expiryMenu->showMaximized();
        m_launcher->hide();
    });
    connect(m_launcher, &TfrmAvvio::openNewCard, this, [this](const QString& code) {
        m_cards->showMaximized();
        m_launcher->hide();
        m_cards->NewCardWithCode(code);
    });
    connect(m_cards, &TfrmMagazzino::closed, this, [this] { m_launcher->showMaximized(); });
    connect(m_expiryMenu, &TfrmMenuScadenze::closed, this, [this] { m_launcher->showMaximized(); });
    connect(m_launcher, &TfrmAvvio::openSummaryList, this, &Shell::openSummaryList);
    connect(m_expiryMenu, &TfrmMenuScadenze::helpRequested, this,
            [this] { showHelp(m_expiryMenu, HelpTopic::Expiry); });

    connect(m_login, &TfrmPassword::exitRequested, this, &Shell::programEnds);
    connect(m_launcher, &TfrmAvvio::exitRequested, this, &Shell::programEnds);
}

Shell::~Shell() = default;

void Shell::showChangePassword()
{
    centerOnScreen(m_changePassword);
    m_changePassword->show();
    m_login->hide();
}

void Shell::openSummaryList(SummaryList list)
{
    const auto toCardWindow = [this](const TSchedaProdotto& card, int number) {
        m_cards->showMaximized();
        m_launcher->hide();
        m_cards->ShowCard(card, number);
    };
    switch (list) {
    case SummaryList::Expired:
        openModal<TfrmScad_00_Giorni_Tutti>(m_launcher);
        break;
    case SummaryList::Expiring:
        static_assert(kSummaryDays == 7, "the summary's horizon is the 7-day list's");
        openModal<TfrmScad_07_Giorni_Tutti>(m_launcher);
        break;
    case SummaryList::StockAlert:
        openModal<TfrmSottoscorta>(m_launcher,
                                   [&](TfrmSottoscorta& w) { w.setRecallTarget(toCardWindow); });
        break;
    case SummaryList::Unpaid:
        openModal<TfrmDaSaldare>(m_launcher,
                                 [&](TfrmDaSaldare& w) { w.setRecallTarget(toCardWindow); });
        break;
    }
}

void Shell::showLauncherAfterLogin()
{
    m_launcher->showMaximized();
    m_login->hide();
    const std::optional<OpenList> list = std::exchange(m_openAfterLogin, std::nullopt);
    if (!list)
        return;
    // Opened from the event loop, so that the login's handler returns before the modal list.
    if (*list == OpenList::DaVendere) {
        QTimer::singleShot(0, this, [this] { TfrmDaVendere::open(m_launcher); });
        return;
    }
    const SummaryList shown = *list == OpenList::Scadenze      ? SummaryList::Expired
                              : *list == OpenList::Sottoscorta ? SummaryList::StockAlert
                                                               : SummaryList::Unpaid;
    QTimer::singleShot(0, this, [this, shown] { openSummaryList(shown); });
}

void Shell::start()
{
    centerOnScreen(m_login);
    m_login->show();
}
