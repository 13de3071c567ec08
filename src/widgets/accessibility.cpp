#include "widgets/accessibility.h"

#include "widgets/picture_button.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace {

const char* const kLinkProperty = "ostrivelLink";
const char* const kAnchorsProperty = "ostrivelAnchors";
const char* const kDecorativeProperty = "ostrivelDecorative";
const char* const kDescribedProperty = "ostrivelDescribed";

// The prefixes of the controls a label names: the label lblX names the control <prefix>X.
const char* const kFieldPrefixes[] = {"txt", "chk", "cmb", "spn", "grd", "lst", "opt", "cal"};

// Names for the parts of Qt's controls that show only a picture.
const std::pair<const char*, const char*> kQtPartNames[] = {
    {"qt_calendar_prevmonth", "Mese precedente"},
    {"qt_calendar_nextmonth", "Mese successivo"},
};

bool isDecorative(const QWidget* widget)
{
    if (widget->property(kDecorativeProperty).toBool())
        return true;
    // A picture label with no text of its own: the text it may show is drawn in the artwork,
    // and says what the window's title already says.
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text().isEmpty() && !label->pixmap().isNull();
    return false;
}

// A control that acts as a link: a button's press, announced with the link role.
class LinkAccessible final : public QAccessibleWidget
{
public:
    explicit LinkAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty()) {
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget()))
                text = button->text();
        }
        return text;
    }
    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        auto* button = qobject_cast<QAbstractButton*>(widget());
        if (action == pressAction() && button && button->isEnabled())
            button->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

// A picture button: a button named by its caption, its artwork or its hint, or a link; one that
// does nothing (a logo) is a picture, hidden like the other decorations. Decided as it is asked,
// since the interface may be made before the button's wiring is done.
class PictureButtonAccessible final : public QAccessibleWidget
{
public:
    explicit PictureButtonAccessible(PictureButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QAccessible::Role role() const override
    {
        if (!button()->acts())
            return QAccessible::Graphic;
        return button()->property(kLinkProperty).toBool() ? QAccessible::Link : QAccessible::Button;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (!button()->acts())
            state.invisible = true;
        state.pressed = button()->isDown();
        return state;
    }
    QString text(QAccessible::Text t) const override
    {
        if (!button()->acts())
            return {};
        QString text = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            text = button()->caption();
        if (t == QAccessible::Name && text.isEmpty())
            text = button()->accessibleDescription();
        return text;
    }
    QStringList actionNames() const override
    {
        if (!button()->acts())
            return {};
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && button()->acts() && button()->isEnabled())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    PictureButton* button() const { return static_cast<PictureButton*>(widget()); }
};

// What a decorative picture is to assistive technology: nothing to list or to read.
class DecorativeAccessible final : public QAccessibleWidget
{
public:
    explicit DecorativeAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
    QString text(QAccessible::Text) const override { return {}; }
};

// One anchor of a label's rich text, offered as a link of its own.
class AnchorAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    AnchorAccessible(QLabel* label, int index) : m_label(label), m_index(index) {}

    bool isValid() const override { return m_label && m_index < anchorCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_label ? QAccessible::queryAccessibleInterface(m_label) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Link; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? anchor().text : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The label's whole line: where each anchor's glyphs fall is the label's own business.
        return QRect(m_label->mapToGlobal(QPoint(0, 0)), m_label->size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.linked = true;
        state.focused = isValid() && m_label->hasFocus() && focusedAnchor(m_label) == m_index;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action == pressAction() && isValid())
            emit m_label->linkActivated(anchor().href);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    struct Anchor
    {
        QString href;
        QString text;
        int start = 0;
    };
    static QList<Anchor> anchorsOf(const QLabel* label)
    {
        QTextDocument document;
        document.setHtml(label->text());
        QList<Anchor> anchors;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (!format.isAnchor())
                    continue;
                if (!anchors.isEmpty() && anchors.last().href == format.anchorHref() &&
                    anchors.last().start + anchors.last().text.size() == fragment.position())
                    anchors.last().text += fragment.text();
                else
                    anchors.append({format.anchorHref(), fragment.text(), fragment.position()});
            }
        }
        return anchors;
    }
    // The anchor the label's keyboard focus stands on (the label selects it), or -1.
    static int focusedAnchor(const QLabel* label)
    {
        const int start = label->selectionStart();
        if (start < 0)
            return -1;
        const QList<Anchor> anchors = anchorsOf(label);
        for (qsizetype i = 0; i < anchors.size(); ++i) {
            if (start >= anchors.at(i).start &&
                start < anchors.at(i).start + anchors.at(i).text.size())
                return int(i);
        }
        return -1;
    }

private:
    int anchorCount() const { return int(anchorsOf(m_label).size()); }
    Anchor anchor() const { return anchorsOf(m_label).value(m_index); }

    QPointer<QLabel> m_label;
    int m_index;
};

// A label whose anchors are links: its children are the anchors.
class AnchorsLabelAccessible final : public QAccessibleWidget
{
public:
    explicit AnchorsLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }
    ~AnchorsLabelAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return int(AnchorAccessible::anchorsOf(label()).size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        while (m_children.size() <= index) {
            auto* anchor = new AnchorAccessible(label(), int(m_children.size()));
            m_children.append(QAccessible::registerAccessibleInterface(anchor));
        }
        return QAccessible::accessibleInterface(m_children.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (qsizetype i = 0; i < m_children.size(); ++i) {
            if (QAccessible::accessibleInterface(m_children.at(i)) == child)
                return int(i);
        }
        return -1;
    }
    QString text(QAccessible::Text t) const override
    {
        // The line as it reads, without its markup.
        if (t == QAccessible::Name) {
            QTextDocument document;
            document.setHtml(label()->text());
            return document.toPlainText();
        }
        return QAccessibleWidget::text(t);
    }

private:
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
    mutable QList<QAccessible::Id> m_children;
};

bool isMainWindow(const QWidget* widget)
{
    // A top-level window of ours that Qt would expose as a bare "filler": a plain QWidget.
    return widget->isWindow() && widget->metaObject()->superClass() == &QWidget::staticMetaObject;
}

QAccessibleInterface* accessibleFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Asked first for the most derived class: the decisions below hold for the object whole.
    if (!widget || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (auto* button = qobject_cast<PictureButton*>(widget))
        return new PictureButtonAccessible(button);
    if (widget->property(kLinkProperty).toBool())
        return new LinkAccessible(widget);
    if (widget->property(kAnchorsProperty).toBool())
        return new AnchorsLabelAccessible(static_cast<QLabel*>(widget));
    if (isDecorative(widget))
        return new DecorativeAccessible(widget);
    if (isMainWindow(widget))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

// Where the focus is, around a control that draws no focus of its own (a picture button, a
// link): a dark frame with a light inner line, visible on light and dark grounds alike.
class FocusMark final : public QWidget
{
public:
    FocusMark()
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setProperty(kDecorativeProperty, true);
    }

    static constexpr int kMargin = 3;

    void follow(QWidget* control)
    {
        m_control = control;
        if (!control || !control->parentWidget()) {
            hide();
            return;
        }
        setParent(control->parentWidget());
        setGeometry(control->geometry().adjusted(-kMargin, -kMargin, kMargin, kMargin));
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(QColor(0x1F, 0x2F, 0x4A), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5));
    }

private:
    QPointer<QWidget> m_control;
};

bool drawsNoFocus(const QWidget* widget)
{
    return qobject_cast<const PictureButton*>(widget) || widget->property(kLinkProperty).toBool() ||
           widget->property(kAnchorsProperty).toBool();
}

// Describes each window as it is first shown.
class WindowWatch final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow() && !widget->property(kDescribedProperty).toBool())
                describeWindow(widget);
        }
        return false;
    }
};

void announceFocusedAnchor(QLabel* label)
{
    const int index = AnchorAccessible::focusedAnchor(label);
    QAccessibleInterface* line = QAccessible::queryAccessibleInterface(label);
    if (index < 0 || !line || !line->child(index))
        return;
    QAccessibleEvent event(line->child(index), QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

// Announces the anchor a label's keyboard focus moves to (Tab between them, or into the line).
class AnchorFocusWatch final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* label = static_cast<QLabel*>(watched);
        const auto type = event->type();
        if (type == QEvent::FocusIn) {
            // Come by Tab, the focus stands on the first link (by Shift+Tab, the last), not
            // on the line as a whole, where Enter would press nothing.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                const bool back = reason == Qt::BacktabFocusReason;
                QPointer<QLabel> target = label;
                QTimer::singleShot(0, label, [target, back] {
                    if (!target || !target->hasFocus() ||
                        AnchorAccessible::focusedAnchor(target) >= 0)
                        return;
                    QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                                  back ? Qt::ShiftModifier : Qt::NoModifier);
                    QCoreApplication::sendEvent(target, &tab);
                });
            }
        }
        const bool tab =
            type == QEvent::KeyPress && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab ||
                                         static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backtab);
        if (tab || type == QEvent::FocusIn) {
            QPointer<QLabel> target = label;
            // After the label has moved its focus to the anchor.
            QTimer::singleShot(0, label, [target] {
                if (target && target->hasFocus())
                    announceFocusedAnchor(target);
            });
        }
        return false;
    }
};

QWidget* fieldNamedBy(QWidget* window, const QLabel* label)
{
    const QString name = label->objectName();
    if (!name.startsWith(QLatin1String("lbl")) || name.size() <= 3)
        return nullptr;
    const QString rest = name.mid(3);
    for (const char* prefix : kFieldPrefixes) {
        if (auto* field = window->findChild<QWidget*>(QLatin1String(prefix) + rest))
            return field;
    }
    return nullptr;
}

} // namespace

QString nameFromLabel(const QString& text)
{
    QString name = text;
    name.replace(QLatin1String("&&"), QLatin1String("\x01"));
    name.remove(QLatin1Char('&'));
    name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    name = name.simplified();
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

void installAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(accessibleFactory);
    qApp->installEventFilter(new WindowWatch(qApp));
    // The mark lives in the window of the control it marks, and goes with that window: a new
    // one is made for the next.
    static QPointer<FocusMark> mark;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        if (now && drawsNoFocus(now)) {
            if (!mark)
                mark = new FocusMark;
            mark->follow(now);
        } else if (mark) {
            mark->follow(nullptr);
        }
    });
}

void describeWindow(QWidget* window)
{
    window->setProperty(kDescribedProperty, true);
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            continue;
        QWidget* field = label->buddy();
        if (!field) {
            field = fieldNamedBy(window, label);
            if (field)
                label->setBuddy(field);
        }
        if (field && field->accessibleName().isEmpty())
            field->setAccessibleName(nameFromLabel(label->text()));
    }
    // A control made of parts (a calendar) gives the focus to one of them: it bears the name.
    for (QWidget* control : window->findChildren<QWidget*>()) {
        QWidget* proxy = control->focusProxy();
        if (proxy && proxy->accessibleName().isEmpty() && !control->accessibleName().isEmpty())
            proxy->setAccessibleName(control->accessibleName());
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // The parts of Qt's own composite controls keep their keys: a calendar's arrows and
        // Page Up and Down turn its months. Its two picture arrows get a name.
        if (button->objectName().startsWith(QLatin1String("qt_"))) {
            for (const auto& [part, name] : kQtPartNames) {
                if (button->objectName() == QLatin1String(part) &&
                    button->accessibleName().isEmpty())
                    button->setAccessibleName(QString::fromUtf8(name));
            }
            continue;
        }
        // A picture button that does nothing is no stop for Tab; every other button is, and
        // a click on it still leaves the focus where it is.
        auto* picture = qobject_cast<PictureButton*>(button);
        if (picture && !picture->acts())
            button->setFocusPolicy(Qt::NoFocus);
        else if (button->focusPolicy() == Qt::NoFocus)
            button->setFocusPolicy(Qt::TabFocus);
    }
}

void markAsLink(QWidget* control)
{
    control->setProperty(kLinkProperty, true);
}

void markAnchorsAsLinks(QLabel* label)
{
    label->setProperty(kAnchorsProperty, true);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Reached by Tab only: a click on a link does not take the focus from elsewhere.
    label->setFocusPolicy(Qt::TabFocus);
    label->installEventFilter(new AnchorFocusWatch(label));
}

void markDecorative(QWidget* picture)
{
    picture->setProperty(kDecorativeProperty, true);
}
