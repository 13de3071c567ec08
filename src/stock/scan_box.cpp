#include "stock/scan_box.h"

#include "archive/archive_texts.h"
#include "codes/codes_texts.h"
#include "common/text.h"
#include "stock/TfrmCaricoScarico.h"
#include "stock/goods_texts.h"
#include "stock/scan_lookup.h"
#include "widgets/enter_key.h"
#include "widgets/messages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

class GroupSeparatorFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QChar gs(0x1D);
        const bool separator =
            key->text() == QString(gs) ||
            (key->key() == Qt::Key_BracketRight && key->modifiers() == Qt::ControlModifier);
        if (!separator)
            return false;
        static_cast<QLineEdit*>(watched)->insert(QString(gs));
        return true;
    }
};

} // namespace

void acceptGroupSeparator(QLineEdit* field)
{
    field->installEventFilter(new GroupSeparatorFilter(field));
}

ScanBox::ScanBox(QWidget* parent, const QString& labelStyle) : QWidget(parent)
{
    setObjectName(QStringLiteral("panScansione"));
    m_caption = new QLabel(kTextCodiceABarre, this);
    m_caption->setObjectName(QStringLiteral("lblScansione"));
    if (!labelStyle.isEmpty())
        m_caption->setStyleSheet(labelStyle);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("txtScansione"));
    m_field->setMaxLength(200); // a GS1 string with its separators is longer than a card's code
    m_caption->setBuddy(m_field);
    acceptGroupSeparator(m_field);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_caption);
    row->addWidget(m_field, 1);
    auto* enter = new EnterKeyFilter(this);
    enter->add(m_field, [this] { scanned(); });
}

void ScanBox::scanned()
{
    const QString text = m_field->text();
    if (trimText(text).isEmpty())
        return;
    ScanLookup found;
    try {
        found = lookUpScan(text);
    } catch (const ArchiveError& error) {
        qWarning("Looking up a scanned code failed: %s", error.what());
        messages::show(window(), messages::Kind::Error, archiveFailureText(error.problem()));
        m_field->selectAll();
        return;
    }
    if (!found.scan.problem.isEmpty() &&
        messages::show(window(), messages::Kind::Confirmation,
                       kMsgProcedereComunque.arg(found.scan.problem)) != messages::Answer::Yes) {
        m_field->selectAll();
        return;
    }
    m_field->clear();
    if (found.lots.isEmpty()) {
        if (found.code.isEmpty()) {
            // A GS1 string with an expiry or a batch and no product code.
            messages::show(window(), messages::Kind::Plain, codes_texts::kCodiceGs1Illeggibile);
            return;
        }
        if (messages::show(window(), messages::Kind::Confirmation,
                           kMsgNuovaSchedaConCodice.arg(found.code)) == messages::Answer::Yes)
            emit newCardRequested(found.code);
        return;
    }
    if (TfrmCaricoScarico::open(window(), found))
        emit archiveChanged();
    m_field->setFocus(Qt::OtherFocusReason);
}
