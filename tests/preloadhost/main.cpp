// A program for the preload that ends in the ways programs do: exit() or
// quick_exit() from inside a click, a return from main without exec(), and
// two applications one after the other. Each application shows a button
// "确定" and clicks it with a mouse event (the library takes it as input).
//
//   userlog-preload-endings exit|quick-exit|no-exec|two-apps
//   userlog-preload-endings check TRACE   exit 0 when TRACE is strict JSON
//                                         and ends its array

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void clickAsTheUser(QWidget *button)
{
    const QPoint centre = button->rect().center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, centre, button->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(button, &event);
    }
}

int runApplication(int argc, char **argv, const QByteArray &ending)
{
    QApplication app(argc, argv);
    QPushButton button(QStringLiteral("确定"));
    button.show();
    QObject::connect(&button, &QPushButton::clicked, [&] {
        // Inside the click: the action is still in progress at the end.
        if (ending == "exit")
            std::exit(0);
        if (ending == "quick-exit")
            std::quick_exit(0);
    });
    clickAsTheUser(&button);
    if (ending == "no-exec" || ending == "two-apps")
        return 0;
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}

int check(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        std::fprintf(stderr, "%s: not strict JSON: %s at %d\n", qPrintable(path),
                     qPrintable(error.errorString()), error.offset);
        return 1;
    }
    std::printf("%d events\n", int(document.array().size()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "check") == 0)
        return check(QString::fromLocal8Bit(argv[2]));
    if (argc != 2)
        return 2;
    const QByteArray ending = argv[1];
    int status = runApplication(argc, argv, ending);
    if (ending == "two-apps")
        status = runApplication(argc, argv, ending);
    return status;
}
