// A test tool preloaded next to the user-action log library into a Qt
// program: it writes where the program's visible widgets, menu items, tabs
// and view items are on the screen, so real-input tests can click them by
// what they are instead of by fixed coordinates. It writes the file
// $USERLOG_PROBE_FILE (a JSON array, replaced whole) whenever what it sees
// changes, and touches $USERLOG_PROBE_FILE.alive once a second, so a test
// can tell a running program from a hung one.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QSaveFile>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

namespace {

// The rectangle is relative to the owner, and mapToGlobal makes it a screen position: 10,20 in a
// widget at 300,400 is reported as 310,420. Name, window and focus are the owner's, so a menu item
// carries its menu's object name.
QJsonObject entry(const QString &kind, const QString &className, const QString &text,
                  const QWidget *owner, const QRect &localRect)
{
    const QPoint topLeft = owner->mapToGlobal(localRect.topLeft());
    return QJsonObject{
        {QStringLiteral("kind"), kind},
        {QStringLiteral("class"), className},
        {QStringLiteral("name"), owner->objectName()},
        {QStringLiteral("text"), text},
        {QStringLiteral("window"), owner->window()->windowTitle()},
        {QStringLiteral("focus"), owner->hasFocus()},
        {QStringLiteral("x"), topLeft.x()},
        {QStringLiteral("y"), topLeft.y()},
        {QStringLiteral("w"), localRect.width()},
        {QStringLiteral("h"), localRect.height()},
    };
}

// The class tests come before the window test, so a label shown as a window of its own gives its
// text, not its title. Texts are returned raw, with any "&" mnemonic. Other widgets give an empty
// string and are found by class or name.
QString widgetText(const QWidget *widget)
{
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *box = qobject_cast<const QGroupBox *>(widget))
        return box->title();
    if (auto *combo = qobject_cast<const QComboBox *>(widget))
        return combo->currentText();
    if (widget->isWindow())
        return widget->windowTitle();
    return QString();
}

void addItems(QJsonArray &out, const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    QWidget *viewport = view->viewport();
    const QRect visible = viewport->rect();
    // The rows under the view's root (a directory view's folder, say) and
    // one level of children: enough for the tests' views.
    const QModelIndex root = view->rootIndex();
    // The cap counts from the first row, not from the first visible one, so rows from the 200th on
    // are left out even when scrolled into view. It bounds the work done on each tick in the
    // program's own thread.
    for (int row = 0; row < model->rowCount(root) && row < 200; ++row) {
        const QModelIndex index = model->index(row, 0, root);
        // visualRect answers in viewport coordinates, which is why the viewport, not the view, is
        // the owner passed to entry. Rows partly in view count, with their whole rectangle.
        const QRect rect = view->visualRect(index);
        if (rect.isValid() && visible.intersects(rect))
            out.append(entry(QStringLiteral("item"), QString::fromLatin1(view->metaObject()->className()),
                             index.data().toString(), viewport, rect));
        for (int child = 0; child < model->rowCount(index) && child < 200; ++child) {
            const QModelIndex childIndex = model->index(child, 0, index);
            const QRect childRect = view->visualRect(childIndex);
            if (childRect.isValid() && visible.intersects(childRect))
                out.append(entry(QStringLiteral("item"),
                                 QString::fromLatin1(view->metaObject()->className()),
                                 childIndex.data().toString(), viewport, childRect));
        }
    }
}

// Must run in the GUI thread, as it reads live widgets. The state entry is appended last and
// unconditionally, so the array has at least that one element.
QJsonArray snapshot()
{
    QJsonArray out;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        if (!widget->isVisible())
            continue;
        out.append(entry(QStringLiteral("widget"), QString::fromLatin1(widget->metaObject()->className()),
                         widgetText(widget), widget, widget->rect()));
        if (auto *menu = qobject_cast<QMenu *>(widget)) {
            for (QAction *action : menu->actions()) {
                // The geometry is relative to the menu, so the menu is the owner. Separators and
                // hidden actions are left out, as there is nothing in them to click.
                const QRect rect = menu->actionGeometry(action);
                if (action->isVisible() && !action->isSeparator() && rect.isValid())
                    out.append(entry(QStringLiteral("action"), QStringLiteral("QAction"),
                                     action->text(), menu, rect));
            }
        } else if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                out.append(entry(QStringLiteral("tab"), QStringLiteral("QTabBar"), tabs->tabText(i),
                                 tabs, tabs->tabRect(i)));
        } else if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
            addItems(out, view);
        }
    }
    QWidget *active = QApplication::activeWindow();
    QWidget *popup = QApplication::activePopupWidget();
    // Carries no position, and tells by empty strings that there is no active window, popup or
    // focus.
    out.append(QJsonObject{
        {QStringLiteral("kind"), QStringLiteral("state")},
        {QStringLiteral("active"), active ? active->windowTitle() : QString()},
        {QStringLiteral("activeClass"), active ? QString::fromLatin1(active->metaObject()->className()) : QString()},
        {QStringLiteral("popup"), popup ? QString::fromLatin1(popup->metaObject()->className()) : QString()},
        {QStringLiteral("focus"), QApplication::focusWidget()
             ? QString::fromLatin1(QApplication::focusWidget()->metaObject()->className()) : QString()},
    });
    return out;
}

class Probe : public QObject
{
public:
    explicit Probe(const QString &path) : m_path(path)
    {
        // Connecting to a member function pointer works without Q_OBJECT, so this file needs no
        // moc step.
        connect(&m_timer, &QTimer::timeout, this, &Probe::tick);
        m_timer.start(100);
    }

private:
    // Runs from the program's event loop, so a blocked main thread stops both files from changing.
    void tick()
    {
        const QByteArray text = QJsonDocument(snapshot()).toJson(QJsonDocument::Compact);
        if (text != m_last) {
            // QSaveFile puts the new file in place only at commit, so a reader finds the old
            // snapshot or the new one, not a half-written one. m_last changes only after a
            // successful commit, so a failed write is tried again at the next tick.
            QSaveFile file(m_path);
            if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
                m_last = text;
        }
        // Ten ticks of 100 ms make the second. The count is written as content, so the file
        // differs from one touch to the next: 10, 20, 30.
        if (++m_ticks % 10 == 0) {
            QFile alive(m_path + QStringLiteral(".alive"));
            if (alive.open(QIODevice::WriteOnly | QIODevice::Truncate))
                alive.write(QByteArray::number(m_ticks));
        }
    }

    QString m_path;
    QTimer m_timer;
    QByteArray m_last;
    qint64 m_ticks = 0;
};

// Runs while the application object is being set up, before there are windows; the first snapshot
// waits for the event loop.
void startProbe()
{
    const QString path = qEnvironmentVariable("USERLOG_PROBE_FILE");
    // The preload is also inherited by processes that the program starts. Those without a
    // QApplication have no widgets to report and get no probe.
    if (path.isEmpty() || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    new Probe(path);   // lives as long as the program
}

} // namespace

// Registers the function when the library is loaded, so the program needs no change to be probed.
Q_COREAPP_STARTUP_FUNCTION(startProbe)
