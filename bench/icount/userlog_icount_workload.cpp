// A signal-heavy host workload, counted under callgrind with the library
// loaded as a host loads it (QLibrary, the exported factory, init before the
// windows are shown) or without it:
//
//   userlog-icount-workload [--library FILE --settings FILE]
//
// A 30,000-row QStandardItemModel behind a QSortFilterProxyModel in a shown
// QTreeView: sorted, filtered five times, 10,000 cells edited, scrolled 200
// times, the view painted after every step. The counters are zeroed when the
// workload starts and dumped as "workload" when it ends, so Qt's start-up
// and the library's loading are not counted, only what the host does.
//
// Nothing waits on the clock: the event loop never runs (timers would fire
// a different number of times at each run), posted events are sent
// explicitly and the view is painted into an image.

#include "ITRVUserActionLogService.h"
#include "ITRVUserLogSink.h"

#include <QApplication>
#include <QImage>
#include <QLibrary>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int rowCount = 30000;
constexpr int editCount = 10000;
constexpr int scrollSteps = 200;

class CountingSink : public ITRVUserLogSink
{
public:
    virtual ~CountingSink() = default;
    void writeLog(const QString &, const QString &) override { ++records; }
    int records = 0;
};

const char *argument(int argc, char **argv, const char *name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    }
    return nullptr;
}

void paint(QTreeView &view, QImage &image)
{
    QCoreApplication::sendPostedEvents();
    view.render(&image);
}

// Qt initialises fonts, styles and paint engines the first time a view is
// shown and painted. Done once before anything is counted (and before the
// library loads), that cost counts in neither run.
void warmUp()
{
    QStandardItemModel model(4, 3);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            model.setItem(row, column, new QStandardItem(QStringLiteral("warm %1").arg(row)));
    }
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    QTreeView view;
    view.setModel(&proxy);
    view.resize(800, 600);
    view.show();
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    paint(view, image);
    view.setSortingEnabled(true);
    view.sortByColumn(1, Qt::AscendingOrder);
    proxy.setFilterFixedString(QStringLiteral("warm"));
    view.verticalScrollBar()->setValue(1);
    paint(view, image);
    view.hide();
    QCoreApplication::sendPostedEvents();
}

void runWorkload()
{
    QStandardItemModel model(0, 3);
    for (int row = 0; row < rowCount; ++row) {
        // Deterministic, unordered keys: sorting and filtering have work to do.
        const int key = int((qint64(row) * 7919) % 30011);
        QList<QStandardItem *> items;
        items << new QStandardItem(QStringLiteral("item %1").arg(key))
              << new QStandardItem(QString::number(key % 977))
              << new QStandardItem(QStringLiteral("%1.%2").arg(row / 100).arg(row % 100));
        model.appendRow(items);
    }
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setFilterKeyColumn(0);

    QTreeView view;
    view.setModel(&proxy);
    view.setUniformRowHeights(true);
    view.resize(800, 600);
    view.show();
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    paint(view, image);

    view.setSortingEnabled(true);
    view.sortByColumn(1, Qt::AscendingOrder);
    paint(view, image);

    const char *const filters[] = {"1", "12", "7", "", "3"};
    for (const char *filter : filters) {
        proxy.setFilterFixedString(QString::fromLatin1(filter));
        paint(view, image);
    }

    for (int i = 0; i < editCount; ++i) {
        const int row = int((qint64(i) * 2654435761u) % rowCount);
        model.setData(model.index(row, 2), QStringLiteral("edited %1").arg(i));
    }
    paint(view, image);

    QScrollBar *bar = view.verticalScrollBar();
    for (int step = 1; step <= scrollSteps; ++step) {
        bar->setValue(int(qint64(bar->maximum()) * step / scrollSteps));
        paint(view, image);
    }
    view.hide();
    QCoreApplication::sendPostedEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("userlog.trace=false\nuserlog.delivery=false"));

    const char *libraryPath = argument(argc, argv, "--library");
    const char *settingsPath = argument(argc, argv, "--settings");
    warmUp();
    QLibrary library;
    CountingSink sink;
    ITRVUserActionLogService *service = nullptr;
    if (libraryPath) {
        library.setFileName(QString::fromLocal8Bit(libraryPath));
        auto create = reinterpret_cast<TRVGetUserActionLogServiceFunction>(
            library.resolve("getUserActionLogService"));
        if (!create) {
            std::fprintf(stderr, "userlog-icount-workload: %s\n", qPrintable(library.errorString()));
            return 1;
        }
        service = create(static_cast<void *>(&sink), QStringLiteral("workload"));
        if (!service) {
            std::fprintf(stderr, "userlog-icount-workload: the library gave no service\n");
            return 1;
        }
        service->init(settingsPath ? QString::fromLocal8Bit(settingsPath) : QString());
        service->setUserInfo(QStringLiteral("bench"), QStringLiteral("u-1"), QStringLiteral("key-1"));
        service->setKeyInfo(QStringLiteral("D-1"), QStringLiteral("H-1"));
    }

    CALLGRIND_ZERO_STATS;
    runWorkload();
    CALLGRIND_DUMP_STATS_AT("workload");

    delete service;
    std::printf("workload done (%s), %d records\n", libraryPath ? "library" : "Qt alone", sink.records);
    return 0;
}
