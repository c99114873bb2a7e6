/*
 * Builds the process-wide state that the benchmarks run in and switches it between variants. setUp
 * creates the service, its settings file, the emission and event targets and two widget sets; the
 * switching methods then exchange Qt's callback set, the application event filter or the shown
 * widget set, and return early when the requested state is already in place. setUp has to come
 * before any switch, because the switches use the callback set, service and widgets it stores.
 * tearDown restores the library's hook and filter before it deletes the objects.
 */
#include "BenchEnvironment.h"

#include "TRVControlManager.h"
#include "TRVUserActionLog.h"
#include "TRVUserLogBaseControlHelper.h"
#include "TestProjectDatabase.h"
#include "TestWorkWindow.h"

#include <QtCore/private/qobject_p.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// Begin callbacks receive the argument array and end callbacks do not, so two functions are enough
// to fill the four entries of the set.
void nothingBegin(QObject *, int, void **) {}
void nothingEnd(QObject *, int) {}

// The floor: Qt's spy path with four callbacks that do nothing.
QSignalSpyCallbackSet doNothingSet = {nothingBegin, nothingBegin, nothingEnd, nothingEnd};

} // namespace

BenchEnvironment &BenchEnvironment::instance()
{
    // Constructed at the first call and destroyed only after main returns, when the QApplication
    // is gone. Widgets therefore have to be deleted in tearDown, not left to this object's
    // destruction.
    static BenchEnvironment environment;
    return environment;
}

// setUp uses this same string as a settings key, and the configured-url benchmark counts on a
// record under it reaching the sink.
QString BenchEnvironment::configuredUrl()
{
    return QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master-Qtitan::RibbonBar-PMXBaseMenu-QAction-批量换算");
}

// Has the same window path as the configured url, but setUp writes no settings entry for it.
QString BenchEnvironment::unconfiguredUrl()
{
    return QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master-BenchForm-QPushButton-未配置");
}

void BenchEnvironment::setUp()
{
    QJsonObject settings;
    settings.insert(configuredUrl(), QStringLiteral("fncode=3101;fnname=批量换算"));
    settings.insert(QStringLiteral("%--QCheckBox-显示子目"), QStringLiteral("fncode=3102;fnname=显示子目"));
    const QString path = m_dir.filePath(QStringLiteral("settings.json"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(settings).toJson());
    // Closing flushes the buffered text, so init finds the complete file at this path.
    file.close();

    service = new TRVUserActionLog(&sink);
    service->init(path);
    // Read after init, so that useHook can put this set back after another variant has replaced
    // it. If it is null, the Library variant registers null and measures the same as None.
    m_librarySet = qt_signal_spy_callback_set.loadAcquire();
    if (!m_librarySet)
        std::fprintf(stderr, "userlog-bench: the library did not install its signal hook\n");
    service->setUserInfo(QStringLiteral("bench"), QStringLiteral("u-1"), QStringLiteral("key-1"));
    service->setKeyInfo(QStringLiteral("D-1"), QStringLiteral("H-1"));
    service->setProjectDatabase(new TestProjectDatabase);

    // The current work window with its window data, as the host activates it.
    m_workWindow = new TestWorkWindow(
        QStringLiteral("Job|BQGroupFrame|BQModuleFrame|Master"),
        QJsonObject{{QStringLiteral("projectName"), QStringLiteral("Bench")},
                    {QStringLiteral("unitName"), QStringLiteral("Unit 1")}});
    // Sent directly, so the activation happens here and does not depend on a window system giving
    // the window focus.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(m_workWindow, &activate);

    QObject::connect(&heardEmitter, &BenchEmitter::changed, &receiver, &BenchReceiver::onChanged);
    hiddenButton = new QPushButton(QStringLiteral("hidden"));
    action = new QAction(QStringLiteral("command"), nullptr);

    m_eventWindow = new QWidget;
    m_eventWindow->setAttribute(Qt::WA_DontShowOnScreen);
    // A child of m_eventWindow, which deletes it; tearDown has no separate delete for it.
    eventTarget = new QWidget(m_eventWindow);
    eventTarget->setGeometry(10, 10, 50, 50);
    m_eventWindow->resize(100, 100);
    m_eventWindow->show();

    m_small = makeWidgetSet(100);
    m_large = makeWidgetSet(10000);
    QCoreApplication::processEvents();
}

// Makes count / 2 buttons and as many line edits, so 100 gives 50 of each and an odd count loses
// one. The caller owns the returned window, which is still hidden, and deleting it deletes the
// children.
QWidget *BenchEnvironment::makeWidgetSet(int count)
{
    // Not shown on a screen: the widgets receive their Show and Hide events
    // (which is what makes the library watch them) without being painted.
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DontShowOnScreen);
    for (int i = 0; i < count / 2; ++i) {
        new QPushButton(QStringLiteral("button %1").arg(i), window);
        new QLineEdit(window);
    }
    return window;
}

void BenchEnvironment::tearDown()
{
    useHook(Hook::Library);
    useFilter(true);
    delete m_small;
    delete m_large;
    delete m_eventWindow;
    delete hiddenButton;
    delete action;
    delete service;   // removes the hook and the filter
    delete m_workWindow;
    m_small = m_large = m_eventWindow = nullptr;
    hiddenButton = nullptr;
    action = nullptr;
    service = nullptr;
    m_workWindow = nullptr;
}

// The callback set is global to the process, so a switch affects every later emission. m_hook
// starts as Library because that is the state setUp leaves behind.
void BenchEnvironment::useHook(Hook hook)
{
    if (hook == m_hook)
        return;
    switch (hook) {
    case Hook::None:
        qt_register_signal_spy_callbacks(nullptr);
        break;
    case Hook::DoNothing:
        qt_register_signal_spy_callbacks(&doNothingSet);
        break;
    case Hook::Library:
        qt_register_signal_spy_callbacks(m_librarySet);
        break;
    }
    m_hook = hook;
}

void BenchEnvironment::useFilter(bool installed)
{
    // Without a service or control manager nothing changes, m_filter included.
    if (installed == m_filter || !service || !service->controlManager())
        return;
    if (installed)
        qApp->installEventFilter(service->controlManager());
    else
        qApp->removeEventFilter(service->controlManager());
    m_filter = installed;
}

void BenchEnvironment::useWatched(int count)
{
    // A changed count leaves the filter installed, whereas an unchanged one leaves it as it was. A
    // caller that wants the filter off must call useFilter(false) after this method.
    if (count == m_watched)
        return;
    // Show and Hide reach the library only through its filter.
    useFilter(true);
    // Any count other than 100 or 10000 selects no set, which hides both. Going from 100 to 10000
    // hides m_small before m_large is shown, so the two sets are never watched together.
    QWidget *wanted = count == 100 ? m_small : count == 10000 ? m_large : nullptr;
    for (QWidget *set : {m_small, m_large}) {
        if (set != wanted && set->isVisible())
            set->hide();
    }
    if (wanted && !wanted->isVisible())
        wanted->show();
    QCoreApplication::processEvents();
    m_watched = count;
}

// Adds up the helpers' lists, so a widget held by two helpers would count twice. Without a service
// the result is 0.
int BenchEnvironment::watchedByLibrary() const
{
    int watched = 0;
    if (service && service->controlManager()) {
        for (TRVUserLogBaseControlHelper *helper : service->controlManager()->helpers())
            watched += helper->watchedWidgets().size();
    }
    return watched;
}
