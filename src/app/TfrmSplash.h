#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmSplash;
}

// Copyright window: the maker's notice and a link to the maker's website.
class TfrmSplash final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);
    ~TfrmSplash() override;

private:
    void btnChiudiClick();
    void lnkWebClick();

    std::unique_ptr<Ui::TfrmSplash> m_ui;
};
