// The step and chain location rules. Lines of the input: the frame path, a
// caption, a class path used as it is, an object tree (one byte per widget:
// its class and which earlier widget is its parent), a label text, and the
// steps of a chain, one per line. Fields may hold "-", "|", "%", be empty
// or very long.

#include "FuzzHostClasses.h"
#include "FuzzSupport.h"
#include "TRVControlLocator.h"
#include "TRVControlManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

// A set-up manager, for its container list and its step locations with a
// current work window.
TRVControlManager &manager()
{
    static TRVControlManager *instance = [] {
        auto *created = new TRVControlManager;
        created->setUp();
        return created;
    }();
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Environment::instance();
    TRVControlManager &controlManager = manager();
    const fuzz::Fields fields(data, size);
    const QString framePath = fields.text(0);
    const QString caption = fields.text(1);
    const QString freeClassPath = fields.text(2);
    const QByteArray tree = fields.bytes(3).left(64);

    // The rules on a class path that matches no object, with and without one.
    TRVControlLocator::container(freeClassPath, nullptr, controlManager.chain()->containerList());

    // An object tree of host classes; every widget's layout holds its
    // children in order, some behind a label.
    std::unique_ptr<QWidget> root(new QWidget);
    new QVBoxLayout(root.get());
    std::vector<QWidget *> widgets{root.get()};
    for (int i = 0; i < tree.size(); ++i) {
        const quint8 byte = quint8(tree.at(i));
        QWidget *parent = widgets.at(size_t(byte >> 5) % widgets.size());
        QWidget *widget = fuzz::createHostWidget(byte & 0x1f, parent);
        if (!parent->layout())
            new QHBoxLayout(parent);
        if (byte & 0x10)
            parent->layout()->addWidget(new QLabel(fields.text(4), parent));
        parent->layout()->addWidget(widget);
        widgets.push_back(widget);
    }
    TRVControlLocator::container(freeClassPath, widgets.back(), controlManager.chain()->containerList());

    fuzz::WorkWindow window;
    window.frame = framePath;
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);

    QStringList steps;
    for (QWidget *widget : widgets) {
        const QString classPath = TRVControlLocator::classPath(widget);
        TRVControlLocator::container(classPath, widget, controlManager.chain()->containerList());
        TRVControlLocator::titleContentClass(widget);
        if (QWidget *parent = widget->parentWidget())
            TRVControlLocator::labelFor(parent->layout(), widget);
        steps.append(controlManager.chain()->controlLocation(widget, caption));
    }
    for (int line = 5; line < qMin(fields.count(), 5 + 64); ++line)
        steps.append(fields.text(line));
    TRVControlLocator::chainLocation(steps);
    TRVControlLocator::chainLocation(steps.mid(0, 1));
    TRVControlLocator::stepLocation(framePath, freeClassPath, caption, fields.text(4));
    return 0;
}
