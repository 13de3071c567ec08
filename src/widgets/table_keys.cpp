#include "widgets/table_keys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

namespace {

// moveCursor is protected; a pointer to it taken through a subclass still calls the view's own
// step (a table's goes along the row, then on to the next one, and wraps).
struct CursorAccess : QAbstractItemView
{
    using QAbstractItemView::CursorAction;
    using QAbstractItemView::moveCursor;
    static constexpr CursorAction kNext = MoveNext;
    static constexpr CursorAction kPrevious = MovePrevious;
};

class TableKeys final : public QObject
{
public:
    explicit TableKeys(QAbstractItemView* view)
        : QObject(view), m_view(view), m_viewport(view->viewport())
    {
        view->setTabKeyNavigation(false);
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        for (QWidget* cell : view->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            cell->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stepCell(bool forward);
    void leaveTable(bool forward);

    QAbstractItemView* m_view;
    // Kept from the start: while the view is destroyed its children's events still come here,
    // when the view is no longer a view to ask.
    QWidget* m_viewport;
};

bool isTab(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

bool TableKeys::eventFilter(QObject* watched, QEvent* event)
{
    const bool inCell = watched != m_view && watched != m_viewport;
    switch (event->type()) {
    case QEvent::ChildAdded:
        // An editor or a cell's control: its keys pass here too.
        if (watched == m_viewport) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                child->installEventFilter(this);
        }
        break;
    case QEvent::FocusIn:
        // Installed again, so that this filter comes before the delegate's, which takes Tab to
        // edit the next cell.
        if (inCell)
            watched->installEventFilter(this);
        break;
    case QEvent::ShortcutOverride: {
        // Ctrl+Tab belongs to the table, before any shortcut of the window.
        auto* key = static_cast<QKeyEvent*>(event);
        if (isTab(key) && (key->modifiers() & Qt::ControlModifier)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isTab(key))
            break;
        const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        if (key->modifiers() & Qt::ControlModifier) {
            stepCell(forward);
            return true;
        }
        if (inCell) {
            leaveTable(forward);
            return true;
        }
        break; // the view itself: without Tab navigation, Qt moves the focus on
    }
    default:
        break;
    }
    return false;
}

void TableKeys::stepCell(bool forward)
{
    const auto step = &CursorAccess::moveCursor;
    const QModelIndex next =
        (m_view->*step)(forward ? CursorAccess::kNext : CursorAccess::kPrevious, Qt::NoModifier);
    if (!next.isValid() || !(next.flags() & Qt::ItemIsEnabled))
        return;
    // Leaving the cell commits and closes its editor.
    m_view->setCurrentIndex(next);
    if (QWidget* control = m_view->indexWidget(next))
        control->setFocus(Qt::TabFocusReason);
    else if (!m_view->hasFocus())
        m_view->setFocus(Qt::TabFocusReason);
}

void TableKeys::leaveTable(bool forward)
{
    // The editor loses the focus, which commits and closes it; then the view's Tab goes on.
    m_view->setFocus(Qt::TabFocusReason);
    QKeyEvent tab(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                  forward ? Qt::NoModifier : Qt::ShiftModifier);
    QCoreApplication::sendEvent(m_view, &tab);
}

} // namespace

void setTableKeys(QAbstractItemView* view)
{
    new TableKeys(view);
}

void setUpLineTable(QTableWidget* grid, const QStringList& titles, std::span<const int> widths,
                    const QString& accessibleName)
{
    constexpr int kRowHeight = 21;
    grid->setColumnCount(int(titles.size()));
    grid->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < int(widths.size()); ++c)
        grid->setColumnWidth(c, widths[std::size_t(c)]);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAccessibleName(accessibleName);
    setTableKeys(grid);
}
