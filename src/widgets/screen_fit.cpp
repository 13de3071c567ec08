#include "widgets/screen_fit.h"

#include <QApplication>
#include <QGridLayout>
#include <QScrollArea>

namespace {

// A scroll area whose view follows the keyboard focus (moved by keyboard or by code) into its
// content. The connection ends before the area starts to come apart: the content's widgets,
// destroyed with it, move the focus on their way out.
class FocusFollowingScrollArea final : public QScrollArea
{
public:
    explicit FocusFollowingScrollArea(QWidget* parent) : QScrollArea(parent)
    {
        m_follow = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            const QWidget* content = widget();
            if (now && content && content->isAncestorOf(now))
                ensureWidgetVisible(now);
        });
    }
    ~FocusFollowingScrollArea() override { disconnect(m_follow); }

private:
    QMetaObject::Connection m_follow;
};

// A frameless scroll area that paints nothing of its own and lets the focus pass by.
QScrollArea* newScrollArea(QWidget* window, const QString& name)
{
    auto* area = new FocusFollowingScrollArea(window);
    area->setObjectName(name);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    area->setAlignment(Qt::AlignCenter);
    // Tab goes from control to control as before, never stopping on the area itself.
    area->setFocusPolicy(Qt::NoFocus);

    // The area and its viewport paint nothing: the window's own background shows around the
    // panel, as it did before the panel was wrapped.
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);

    // Plain mouse moves over the viewport go on to the window, as over any other part of its
    // background (a widget without mouse tracking would swallow them on the way). The area
    // passes its tracking on to its viewport.
    area->setMouseTracking(true);
    return area;
}

const char* const kFormSize = "ostrivelFormSize";

} // namespace

QScrollArea* fitPanelToWindow(QWidget* window, QWidget* panel)
{
    Q_ASSERT(panel->parentWidget() == window);
    QScrollArea* area = newScrollArea(window, QStringLiteral("panelScrollArea"));

    // The area takes the panel's place in the window and fills the whole of it.
    QLayout* layout = window->layout();
    if (layout && layout->indexOf(panel) >= 0) {
        delete layout->replaceWidget(panel, area);
        layout->setAlignment(area, Qt::Alignment());
    } else {
        layout = new QGridLayout(window);
        layout->addWidget(area);
    }
    layout->setContentsMargins(0, 0, 0, 0);

    // setWidget makes the panel fill its background; a panel that lets the window show through
    // keeps doing so.
    const bool panelFills = panel->autoFillBackground();
    area->setWidget(panel);
    panel->setAutoFillBackground(panelFills);
    return area;
}

QScrollArea* fitDialogToScreen(QWidget* dialog, QSize room)
{
    if (!dialog->property(kFormSize).isValid())
        dialog->setProperty(kFormSize, dialog->size());
    const QSize form = dialog->property(kFormSize).toSize();
    auto* area = dialog->findChild<QScrollArea*>(QStringLiteral("dialogScrollArea"),
                                                 Qt::FindDirectChildrenOnly);
    const bool fits = form.width() <= room.width() && form.height() <= room.height();
    if (fits) {
        dialog->setFixedSize(form);
        return area;
    }

    if (!area) {
        // The controls move, as they stand, onto a page of the form's size inside the area.
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("dialogPage"));
        page->setFixedSize(form);
        const QList<QWidget*> controls = dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* control : controls) {
            if (control->isWindow())
                continue;
            const bool hidden = control->isHidden();
            control->setParent(page);
            control->setHidden(hidden);
        }
        area = newScrollArea(dialog, QStringLiteral("dialogScrollArea"));
        area->setWidget(page);
        page->setAutoFillBackground(false);
        auto* layout = new QGridLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(area);
    }
    dialog->setFixedSize(form.boundedTo(room));
    return area;
}
