#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmInfo;
}

// Information window.
class TfrmInfo final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget* parent = nullptr);
    ~TfrmInfo() override;

private:
    void btnChiudiClick();

    std::unique_ptr<Ui::TfrmInfo> m_ui;
};
