#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmSplash;
}

// Copyright window.
class TfrmSplash final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);
    ~TfrmSplash() override;

private:
    void btnChiudiClick();

    std::unique_ptr<Ui::TfrmSplash> m_ui;
};
