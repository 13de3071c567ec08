#pragma once

#include "app/help_pages.h"
#include "widgets/help.h"

#include <QDialog>
#include <QSize>

#include <memory>

namespace Ui {
class TfrmGuida;
}
class LinkText;

// Help window: one titled page of guide text, and the link to the full manual Guida.pdf in the
// program folder.
class TfrmGuida final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmGuida(QWidget* parent = nullptr);
    ~TfrmGuida() override;

    // Shows a help page: its title and its text.
    void setPage(const QString& title, const QString& text);

    // Opens a fresh help window on a page, owned by `owner`, modally; destroyed when closed.
    static void showPage(QWidget* owner, const HelpPage& page);

    // What the manual link hands to the desktop: the manual's path, in double quotes.
    static QString manualCommand();

    // The window's outer size, frame included, once it is shown.
    static constexpr QSize kOuterSize{676, 598};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyOuterSize();

    void btnChiudiClick();
    void lnkWebClick();

    std::unique_ptr<Ui::TfrmGuida> m_ui;
    // The frame that the inside size was last worked out with; invalid before the first time.
    QSize m_frame;
};

// The page of each help topic.
HelpPage helpPageOf(HelpTopic topic);

// Makes showHelp (widgets/help.h) open this window on the topic's page.
void installHelpWindow();
