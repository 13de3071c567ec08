#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmZoom;
}

// Photo zoom window: opens maximised with the normal title-bar buttons and shows the photo as
// large as the screen allows; a click on the photo or beside it closes it.
class TfrmZoom final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmZoom(QWidget* parent = nullptr);
    ~TfrmZoom() override;

    // The picture to show (a copy: nothing done here reaches the card).
    void setPhoto(const QImage& photo);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void centrePanel();

    std::unique_ptr<Ui::TfrmZoom> m_ui;
};
