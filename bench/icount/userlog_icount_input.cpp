// The inputs the library acts on, counted under callgrind with the library
// loaded as a host loads it (QLibrary, the exported factory, init before the
// window is shown) or without it:
//
//   userlog-icount-input [--library FILE]
//
// One shown window holds a push button whose url the settings configure, one
// they do not, a line edit, a plain widget nobody watches and 100 other
// watched widgets (50 push buttons, 50 line edits). The inputs come as the
// window system hands them to Qt (qt_handleMouseEvent, qt_handleKeyEvent:
// Qt's synchronous window-system delivery, the path of real input through
// the window, the shortcut map and the widget), and the posted events they
// cause (the repaints) are sent after each one, so each figure is what one
// input costs a running host. No event loop runs: no timer fires.
//
// Operations, each counted at two loop lengths like the hot paths
// ("op=NAME n=COUNT"):
//   input/click-unconfigured   press and release on the unconfigured button
//   input/click-configured     the same on the configured one (a record is
//                              built and handed to the sink at each click)
//   input/key-line-edit        a key typed into the line edit (press and
//                              release; its text reset with signals blocked)
//   input/press-unwatched      press and release on the plain widget

#include "ITRVUserActionLogService.h"
#include "ITRVUserLogSink.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Qt GUI's entry points for input as the window system delivers it (the
// same ones Qt Test uses), exported by Qt GUI.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow *window, const QPointF &local, const QPointF &global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *window, QEvent::Type type, int key,
                                    Qt::KeyboardModifiers mods, const QString &text,
                                    bool autorep, ushort count);

namespace {

constexpr int warmUp = 64;
constexpr int shortRun = 100;
constexpr int longRun = 1100;
constexpr int otherWatched = 100;

class CountingSink : public ITRVUserLogSink
{
public:
    virtual ~CountingSink() = default;
    void writeLog(const QString &, const QString &) override { ++records; }
    long long records = 0;
};

const char *argument(int argc, char **argv, const char *name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    }
    return nullptr;
}

template <class Body>
Q_NEVER_INLINE void countLoop(const std::string &name, int count, Body &body)
{
    const std::string label = "op=" + name + " n=" + std::to_string(count);
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < count; ++i)
        body(i);
    CALLGRIND_DUMP_STATS_AT(label.c_str());
}

template <class Body>
void count(const std::string &name, Body body)
{
    for (int i = 0; i < warmUp; ++i)
        body(i);
    countLoop(name, shortRun, body);
    countLoop(name, longRun, body);
}

// The window system's time stamps: a release is followed by a gap longer
// than the double-click interval, so no press is taken for a double click.
int timestamp = 1000;

void press(QWindow *window, const QPoint &at)
{
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        QEvent::MouseButtonPress, Qt::NoModifier, ++timestamp);
    QCoreApplication::sendPostedEvents();
}

void release(QWindow *window, const QPoint &at)
{
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                        QEvent::MouseButtonRelease, Qt::NoModifier, ++timestamp);
    timestamp += 1000;
    QCoreApplication::sendPostedEvents();
}

void click(QWindow *window, const QWidget *widget)
{
    const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
    press(window, at);
    release(window, at);
}

void typeKey(QWindow *window, int key, const QString &text)
{
    qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier, text, false, 1);
    QCoreApplication::sendPostedEvents();
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier, text, false, 1);
    QCoreApplication::sendPostedEvents();
}

void expectRecords(const char *what, long long delivered, long long expected)
{
    if (delivered == expected)
        return;
    std::fprintf(stderr, "userlog-icount-input: %lld records delivered for %s, %lld expected\n",
                 delivered, what, expected);
    std::exit(1);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The library's trace and delivery lines would count the debug stream.
    QLoggingCategory::setFilterRules(QStringLiteral("userlog.trace=false\nuserlog.delivery=false"));

    const char *libraryPath = argument(argc, argv, "--library");
    QTemporaryDir directory;
    const QString settingsPath = directory.filePath(QStringLiteral("settings.json"));
    {
        QFile settings(settingsPath);
        if (!settings.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "userlog-icount-input: cannot write %s\n", qPrintable(settingsPath));
            return 1;
        }
        settings.write(QJsonDocument(QJsonObject{
            {QStringLiteral("%--QPushButton-Configured"), QStringLiteral("fncode=3201;fnname=Configured")},
        }).toJson());
    }

    QLibrary library;
    CountingSink sink;
    ITRVUserActionLogService *service = nullptr;
    if (libraryPath) {
        library.setFileName(QString::fromLocal8Bit(libraryPath));
        auto create = reinterpret_cast<TRVGetUserActionLogServiceFunction>(
            library.resolve("getUserActionLogService"));
        if (!create) {
            std::fprintf(stderr, "userlog-icount-input: %s\n", qPrintable(library.errorString()));
            return 1;
        }
        service = create(static_cast<ITRVUserLogSink *>(&sink), QStringLiteral("input"));
        if (!service) {
            std::fprintf(stderr, "userlog-icount-input: the library gave no service\n");
            return 1;
        }
        service->init(settingsPath);
        service->setUserInfo(QStringLiteral("bench"), QStringLiteral("u-1"), QStringLiteral("key-1"));
        service->setKeyInfo(QStringLiteral("D-1"), QStringLiteral("H-1"));
    }

    QWidget window;
    window.resize(640, 480);
    auto *configured = new QPushButton(QStringLiteral("Configured"), &window);
    configured->setGeometry(10, 10, 120, 30);
    auto *unconfigured = new QPushButton(QStringLiteral("Unconfigured"), &window);
    unconfigured->setGeometry(140, 10, 120, 30);
    auto *edit = new QLineEdit(&window);
    edit->setGeometry(270, 10, 160, 30);
    auto *plain = new QWidget(&window);
    plain->setGeometry(440, 10, 60, 30);
    for (int i = 0; i < otherWatched / 2; ++i) {
        auto *button = new QPushButton(QStringLiteral("button %1").arg(i), &window);
        button->setGeometry(10 + (i % 10) * 62, 60 + (i / 10) * 40, 60, 18);
        auto *other = new QLineEdit(&window);
        other->setGeometry(10 + (i % 10) * 62, 80 + (i / 10) * 40, 60, 18);
    }
    window.show();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    QWindow *handle = window.windowHandle();
    if (!handle) {
        std::fprintf(stderr, "userlog-icount-input: the window has no platform window\n");
        return 1;
    }

    const long long perRow = warmUp + shortRun + longRun;
    long long before = sink.records;
    count("input/click-unconfigured", [&](int) { click(handle, unconfigured); });
    expectRecords("the unconfigured button", sink.records - before, 0);

    before = sink.records;
    count("input/click-configured", [&](int) { click(handle, configured); });
    expectRecords("the configured button", sink.records - before, service ? perRow : 0);

    before = sink.records;
    count("input/press-unwatched", [&](int) { click(handle, plain); });
    expectRecords("the plain widget", sink.records - before, 0);

    edit->setFocus();
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() != edit) {
        std::fprintf(stderr, "userlog-icount-input: the line edit has no focus\n");
        return 1;
    }
    count("input/key-line-edit", [&](int) {
        typeKey(handle, Qt::Key_A, QStringLiteral("a"));
        const bool blocked = edit->blockSignals(true);
        edit->setText(QString());
        edit->blockSignals(blocked);
    });

    delete service;
    std::printf("input done (%s), %lld records\n", libraryPath ? "library" : "Qt alone", sink.records);
    return 0;
}
