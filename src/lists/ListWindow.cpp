#include "lists/ListWindow.h"

#include "archive/archive.h"
#include "codes/TfrmEtichette.h"
#include "codes/label_content.h"
#include "lists/find.h"
#include "lists/list_texts.h"
#include "output/report_model.h"
#include "output/report_painter.h"
#include "widgets/enter_key.h"
#include "widgets/messages.h"
#include "widgets/shortcuts.h"

#include <QAbstractListModel>
#include <QCloseEvent>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

namespace {

// Between the buttons of the list windows' bottom row.
constexpr int kButtonGap = 10;

} // namespace

// The list's lines with the look of their own: Courier New 12, opaque black, 1600 wide. The
// lines stay as the scan gathered them; a line is decoded only when the view asks for it.
class SummaryListModel final : public QAbstractListModel
{
public:
    explicit SummaryListModel(QObject* parent) : QAbstractListModel(parent)
    {
        m_font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                            QStringLiteral("DejaVu Sans Mono")});
        m_font.setPointSize(12);
        m_font.setStyleHint(QFont::Monospace);
        // Worked out once, as every line has the same font and height; the list's uniform item
        // sizes rely on that.
        m_size = QSize(1600, QFontMetrics(m_font).height() + 2);
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_lines.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The row is checked against the current lines, so an index beyond their end gives no data
        // instead of reading past them.
        if (!index.isValid() || std::size_t(index.row()) >= m_lines.size())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return m_lines.line(std::size_t(index.row()));
        case Qt::FontRole:
            return m_font;
        case Qt::ForegroundRole:
            return QColor(Qt::black);
        case Qt::SizeHintRole:
            return m_size;
        default:
            return {};
        }
    }

    // The reset makes the view drop its selection and current line, which would otherwise point
    // into the old list.
    void setLines(ScannedList lines)
    {
        beginResetModel();
        m_lines = std::move(lines);
        endResetModel();
    }

    // The reference shows the model's own list, so its content changes with the next setLines.
    const ScannedList& lines() const { return m_lines; }

private:
    ScannedList m_lines;
    QFont m_font;
    QSize m_size;
};

ListWindow::ListWindow(QWidget* parent) : QDialog(parent) {}

ListWindow::~ListWindow() = default;

void ListWindow::setupList(const Controls& controls, LineLayout layout, const QString& reportTitle)
{
    m_controls = controls;
    m_layout = layout;
    m_reportTitle = reportTitle;

    m_model = new SummaryListModel(this);
    QListView* list = controls.list;
    list->setModel(m_model);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setTextElideMode(Qt::ElideNone);
    list->setWordWrap(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setStyleSheet(QStringLiteral("QListView { background: white; color: black; }"));
    list->viewport()->installEventFilter(this);

    connect(controls.chiudi, &QAbstractButton::clicked, this, &ListWindow::btnChiudiClick);
    connect(controls.stampa, &QAbstractButton::clicked, this, &ListWindow::btnStampaClick);
    pressOnKeys(controls.stampa, QKeySequence(Qt::CTRL | Qt::Key_P));
    // "Etichette" in the button row, just left of "Stampa" and in its look.
    auto* labels = new QPushButton(QStringLiteral("Etichette"), controls.stampa->parentWidget());
    labels->setObjectName(QStringLiteral("btnEtichette"));
    labels->setFont(controls.stampa->font());
    labels->setStyleSheet(controls.stampa->styleSheet());
    labels->setCursor(controls.stampa->cursor());
    labels->setAutoDefault(false);
    labels->setGeometry(
        controls.stampa->geometry().translated(-(controls.stampa->width() + kButtonGap), 0));
    setTabOrder(controls.stampa, labels);
    connect(labels, &QAbstractButton::clicked, this, &ListWindow::btnEtichetteClick);
    pressOnKeys(labels, QKeySequence(Qt::CTRL | Qt::Key_E));
    auto* enter = new EnterKeyFilter(this);
    // Enter on the selected line does what a double click does; with no line, nothing (and no
    // button of the window is pressed).
    enter->add(list, [this] {
        if (hasRecall() && m_controls.list->selectionModel()->hasSelection())
            lstRecordsDblClick();
    });
    if (controls.btnTrova) {
        connect(controls.btnTrova, &QAbstractButton::clicked, this, &ListWindow::btnTrovaClick);
        // Enter in the find box only moves to "Trova"; the find runs on the button.
        enter->addMove(controls.trova, controls.btnTrova);
    }
}

QStringList ListWindow::lines() const
{
    // Decodes every line, so the cost grows with the list; lineCount gives the number without
    // decoding.
    QStringList all;
    if (!m_model)
        return all;
    const ScannedList& scanned = m_model->lines();
    all.reserve(qsizetype(scanned.size()));
    for (std::size_t k = 0; k < scanned.size(); ++k)
        all.append(scanned.line(k));
    return all;
}

int ListWindow::lineCount() const
{
    return m_model ? m_model->rowCount() : 0;
}

ScanEnd ListWindow::showList(const ListFilter& filter, const RecordPrecheck& precheck)
{
    clearList();
    m_filter = filter;
    m_precheck = precheck;
    ScannedBuild built = scanBuild(archivePath(), filter, m_layout, precheck);
    m_model->setLines(std::move(built.list));
    return built.end;
}

void ListWindow::btnEtichetteClick()
{
    if (!m_filter)
        return;
    const ScannedBuild built = scanBuild(archivePath(), m_filter, m_layout, m_precheck, true);
    QList<LabelContent> labels;
    for (std::size_t k = 0; k < built.list.size(); ++k)
        labels.append(labelOf(built.list.card(k)));
    if (labels.isEmpty()) {
        messages::show(this, messages::Kind::Plain, kMsgNessunaEtichetta);
        return;
    }
    TfrmEtichette::open(this, labels);
}

void ListWindow::clearList()
{
    if (m_model)
        m_model->setLines(ScannedList());
}

void ListWindow::resetFind()
{
    m_lastFind.clear();
    if (m_controls.trova)
        m_controls.trova->clear();
}

void ListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; rebuilding then would lose the user's selection and scan the archive again.
    if (!event->spontaneous())
        FormShow();
}

void ListWindow::closeEvent(QCloseEvent* event)
{
    clearList();
    QDialog::closeEvent(event);
}

bool ListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The list is null until setupList has run, hence the test before its viewport is asked for.
    if (m_controls.list && watched == m_controls.list->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            if (hasRecall())
                lstRecordsDblClick();
            // The double click is consumed whether or not the window recalls cards, so the view
            // never acts on it.
            return true;
        }
        // A click below the lines keeps the selected line (a list view would clear it), so
        // that a double click there recalls the line the user sees selected.
        if (event->type() == QEvent::MouseButtonPress &&
            !m_controls.list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint())
                 .isValid())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ListWindow::btnChiudiClick()
{
    close();
}

void ListWindow::btnStampaClick()
{
    // Prints the lines now in the model under the title given to setupList.
    report::Report r = report::listReportTemplate();
    report::fillListReport(r, m_reportTitle, lines());
    report::printWithDialog(r, this);
}

void ListWindow::btnTrovaClick()
{
    const ScannedList& all = m_model->lines();
    if (all.size() == 0) {
        messages::show(this, messages::Kind::Plain, kMsgEmptyList);
        return;
    }
    QListView* list = m_controls.list;
    const QModelIndex current = list->selectionModel()->currentIndex();
    // The current line may exist without being selected; only a selected one gives the search its
    // starting row, otherwise it gets -1.
    const bool selected = list->selectionModel()->isSelected(current);
    const int row = findStep(
        int(all.size()), [&all](int i) { return all.rawLine(std::size_t(i)); },
        selected ? current.row() : -1, m_controls.trova->text(), m_lastFind);
    const QModelIndex found = m_model->index(row);
    list->selectionModel()->setCurrentIndex(found, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(found);
}

// Works from the selected line, not from the mouse position. The card goes to the target only if
// it was found, the window allows it and a target is set; the window closes in any case, also with
// no selection. The hand-over comes before close, which empties the list.
void ListWindow::lstRecordsDblClick()
{
    const QModelIndexList chosen = m_controls.list->selectionModel()->selectedIndexes();
    if (!chosen.isEmpty()) {
        const Recall recall = recallCard(archivePath(), m_layout,
                                         m_model->lines().line(std::size_t(chosen.first().row())));
        if (recall.card && mayRecall() && m_recall)
            m_recall(*recall.card, recall.number);
    }
    close();
}
