/*
 * Shows a photo in a panel sized from the screen, keeps that panel centred when the window changes
 * size, and closes on a click caught by an event filter.
 */
#include "card/TfrmZoom.h"

#include "ui_TfrmZoom.h"
#include "widgets/palette.h"
#include "widgets/window_style.h"

#include <QMouseEvent>
#include <QScreen>

TfrmZoom::TfrmZoom(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::TfrmZoom>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window);
    setWindowState(Qt::WindowMaximized);
    setVerticalGradient(this, kSteelBlue, Qt::white);
    // Mouse events go to these child controls rather than to the dialog, so each of them needs the
    // filter.
    m_ui->panContainer->installEventFilter(this);
    m_ui->imgFoto->installEventFilter(this);
}

TfrmZoom::~TfrmZoom() = default;

void TfrmZoom::setPhoto(const QImage& photo)
{
    m_ui->imgFoto->setImage(photo);
}

void TfrmZoom::FormShow()
{
    // The photo takes the screen less a margin for the frame and the title bar.
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // A 1920 by 1080 screen gives 1860 by 990.
    const QSize size = screen->size() - QSize(60, 90);
    m_ui->panContainer->resize(size);
    m_ui->imgFoto->setGeometry(QRect(QPoint(0, 0), size));
    centrePanel();
}

void TfrmZoom::centrePanel()
{
    // moveCenter keeps the size, so only the position changes: a 1860 by 990 panel in a 1920 by
    // 1040 window goes to (30, 25).
    QRect panel = m_ui->panContainer->geometry();
    panel.moveCenter(rect().center());
    m_ui->panContainer->move(panel.topLeft());
}

void TfrmZoom::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmZoom::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    centrePanel();
}

bool TfrmZoom::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == m_ui->panContainer || watched == m_ui->imgFoto)) {
        close();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
