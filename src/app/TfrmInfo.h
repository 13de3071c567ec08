#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmInfo;
}

// Information window, with a mail link to the maker.
class TfrmInfo final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* parent = nullptr);
    ~TfrmInfo() override;

    // What the mail link hands to the desktop: the mail link with subject and body, in quotes.
    static QString mailCommand();

private:
    void btnChiudiClick();
    void lnkWebClick();

    std::unique_ptr<Ui::TfrmInfo> m_ui;
};
