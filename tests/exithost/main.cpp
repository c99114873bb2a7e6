// A host that leaves without deleting the service, as many do: exit() from
// a timer's slot, or a return from main. A static object of the host emits
// claimed signals from its destructor, which runs after the library's own
// static objects are gone. Prints "host ended" from that destructor once the
// emissions are through; a crash or a sanitizer report ends it before.
//
//   userlog-exit-host LIBRARY exit|return

#include "ITRVUserActionLogService.h"
#include "ITRVUserLogSink.h"

#include <QAction>
#include <QApplication>
#include <QLibrary>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class QuietSink : public ITRVUserLogSink
{
public:
    void writeLog(const QString &, const QString &) override {}
};

// Constructed before main, so destroyed after the library's statics.
struct HostStatics
{
    QAction *action = nullptr;
    QPushButton *button = nullptr;

    ~HostStatics()
    {
        if (action) {
            emit action->triggered(false);
            emit action->changed();
        }
        if (button) {
            emit button->clicked(false);
            emit button->pressed();
        }
        std::fprintf(stderr, "host ended\n");
    }
} hostStatics;

QuietSink sink;

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    QApplication app(argc, argv);
    QLibrary library(QString::fromLocal8Bit(argv[1]));
    using Create = ITRVUserActionLogService *(*)(void *, QString);
    auto create = reinterpret_cast<Create>(library.resolve("getUserActionLogService"));
    if (!create) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 2;
    }
    ITRVUserActionLogService *service = create(static_cast<ITRVUserLogSink *>(&sink),
                                               QStringLiteral("exit-host"));
    service->init(QString());

    // Left to the end of the process, like the service.
    auto *window = new QWidget;
    hostStatics.button = new QPushButton(QStringLiteral("退出"), window);
    hostStatics.action = new QAction(QStringLiteral("保存"), window);
    window->addAction(hostStatics.action);
    window->show();
    emit hostStatics.action->triggered(false);

    const bool viaExit = qstrcmp(argv[2], "exit") == 0;
    QTimer::singleShot(0, &app, [&] {
        if (viaExit)
            std::exit(0);
        app.quit();
    });
    return app.exec();
}
