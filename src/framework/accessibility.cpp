#include "framework/accessibility.h"

#include "framework/appwindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

namespace purgely {

namespace {

const char *const kHiddenProperty = "purgelyHiddenFromScreenReaders";
const char *const kPressName = "purgelyPress";

// Carries a pressable control's action; a child of the control, so it lives
// exactly as long.
class PressHandler : public QObject
{
public:
    PressHandler(QWidget *control, std::function<void()> press)
        : QObject(control), m_press(std::move(press))
    {
        setObjectName(QString::fromLatin1(kPressName));
    }

    void press() const { m_press(); }

private:
    std::function<void()> m_press;
};

const PressHandler *pressHandler(const QObject *control)
{
    const auto *handler =
        control->findChild<QObject *>(QString::fromLatin1(kPressName), Qt::FindDirectChildrenOnly);
    return dynamic_cast<const PressHandler *>(handler);
}

// A top-level window of the program: announced by its kind, with the controls
// that only repeat another left out of its children.
class WindowInterface : public QAccessibleWidget
{
public:
    explicit WindowInterface(AppWindow *window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::Role role() const override
    {
        const auto *window = static_cast<const AppWindow *>(widget());
        return window->windowKind() == WindowKind::Frame ? QAccessible::Window
                                                         : QAccessible::Dialog;
    }

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> children = shownChildren();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return int(shownChildren().indexOf(qobject_cast<QWidget *>(child->object())));
    }

private:
    QList<QWidget *> shownChildren() const
    {
        QList<QWidget *> shown;
        for (QObject *object : widget()->children()) {
            auto *control = qobject_cast<QWidget *>(object);
            if (control && !control->isWindow() && !isHiddenFromScreenReaders(control))
                shown.append(control);
        }
        return shown;
    }
};

// A picture that acts as a button.
class PressableInterface : public QAccessibleWidget
{
public:
    explicit PressableInterface(QWidget *control) : QAccessibleWidget(control, QAccessible::Button)
    {
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &name) override
    {
        if (name != pressAction() || !widget()->isEnabled())
            return;
        // Run from the event loop, as a click is: the action may open a
        // message box, and the caller is owed its answer first.
        QTimer::singleShot(0, widget(), [control = widget()] {
            if (const PressHandler *handler = pressHandler(control))
                handler->press();
        });
    }

    QStringList keyBindingsForAction(const QString & /*name*/) const override { return {}; }
};

// A drop-down list named for what it chooses ("Drive"). On Linux Qt names a
// combo box by its current text and leaves what it is for to a label beside
// it; a list that has none but an accessible name of its own would be read as
// its value alone ("/"). Its value is the current text.
class NamedChoiceInterface : public QAccessibleWidget
{
public:
    explicit NamedChoiceInterface(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *box = static_cast<const QComboBox *>(widget());
        if (t == QAccessible::Name)
            return box->accessibleName();
        if (t == QAccessible::Value)
            return box->currentText();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString &name) override
    {
        if ((name != showMenuAction() && name != pressAction()) || !widget()->isEnabled())
            return;
        // From the event loop, as a click is: the caller is owed its answer
        // before the list opens.
        QTimer::singleShot(0, widget(),
                           [box = static_cast<QComboBox *>(widget())] { box->showPopup(); });
    }

    QStringList keyBindingsForAction(const QString & /*name*/) const override { return {}; }
};

QAccessibleInterface *createInterface(const QString & /*className*/, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *window = qobject_cast<AppWindow *>(widget))
        return new WindowInterface(window);
    if (pressHandler(widget))
        return new PressableInterface(widget);
    if (auto *box = qobject_cast<QComboBox *>(widget);
        box && !box->isEditable() && !box->accessibleName().isEmpty())
        return new NamedChoiceInterface(box);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&createInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

void exposeAsButton(QWidget *control, std::function<void()> press)
{
    new PressHandler(control, std::move(press));
}

void hideFromScreenReaders(QWidget *control)
{
    control->setProperty(kHiddenProperty, true);
}

bool isHiddenFromScreenReaders(const QWidget *control)
{
    return control->property(kHiddenProperty).toBool();
}

QString spokenLabel(const QString &caption)
{
    QString spoken;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&&" stands for one "&"; a single one marks the access key.
        if (caption.at(i) == QLatin1Char('&') && ++i >= caption.size())
            break;
        spoken.append(caption.at(i));
    }
    spoken = spoken.trimmed();
    if (spoken.endsWith(QLatin1Char(':')))
        spoken.chop(1);
    return spoken.trimmed();
}

void labelControl(QLabel *label, QWidget *control)
{
    label->setBuddy(control);
    control->setAccessibleName(spokenLabel(label->text()));
}

} // namespace purgely
