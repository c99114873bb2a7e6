// A small host for real-input checks of the "userlogIgnore" mark: unmarked
// controls around a marked panel (check box, combo box, host grid), a marked
// modal dialog, a marked file dialog, and a check box whose mark a button
// sets and clears while it is shown. It knows nothing of the library, which
// scripts/userlog-run preloads into it.
//
// It tells the driving script where to click: for every window it shows, one
// line "window NAME" and one line "pos NAME.CONTROL X Y" per control, in that
// window's coordinates, on standard output.
//   userlog-privacy-host DIRECTORY   (DIRECTORY holds the file to choose)

#include "IPMXYNVTableViewControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

const char *const kMark = "userlogIgnore";

void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Announces a shown window and where its controls are, once it is laid out.
void announce(QWidget *window, const QString &name, const QList<QPair<QString, QWidget *>> &controls)
{
    QTimer::singleShot(200, window, [window, name, controls] {
        for (const auto &control : controls) {
            // A check box takes clicks on its box and text only, at the left.
            QWidget *widget = control.second;
            const QPoint inside = qobject_cast<QCheckBox *>(widget)
                                      ? QPoint(8, widget->height() / 2)
                                      : widget->rect().center();
            const QPoint at = widget->mapTo(window, inside);
            say(QStringLiteral("pos %1.%2 %3 %4").arg(name, control.first).arg(at.x()).arg(at.y()));
        }
        say(QStringLiteral("window %1").arg(name));
    });
}

} // namespace

// A host grid: a click is a cell edit, reported with the host's begin and
// end events around it.
class ZXRYNVTableView : public QWidget, public IPMXYNVTableViewControl
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    QString logCaption() override { return QStringLiteral("edit"); }
    QString logState() override { return QStringLiteral("3-1-Secret cell"); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QEvent begin(static_cast<QEvent::Type>(5541));
        QCoreApplication::sendEvent(this, &begin);
        QEvent end(static_cast<QEvent::Type>(5542));
        QCoreApplication::sendEvent(this, &end);
        say(QStringLiteral("grid edited"));
        QWidget::mouseReleaseEvent(event);
    }
    QSize sizeHint() const override { return QSize(200, 40); }
};

// Says when its popup is up, so that keys are sent only once it has them.
class AnnouncingComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override
    {
        QComboBox::showPopup();
        QTimer::singleShot(200, this, [] { say(QStringLiteral("popup shown")); });
    }
};

class PrivacyHostWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PrivacyHostWindow(const QString &directory) : m_directory(directory)
    {
        setWindowTitle(QStringLiteral("Privacy host"));
        auto *layout = new QVBoxLayout(this);
        auto *open = new QPushButton(QStringLiteral("Open"));
        auto *files = new QPushButton(QStringLiteral("Files"));
        auto *plain = new QCheckBox(QStringLiteral("Plain check"));
        auto *sometimes = new QCheckBox(QStringLiteral("Sometimes"));
        auto *toggle = new QPushButton(QStringLiteral("Toggle"));
        auto *quit = new QPushButton(QStringLiteral("Quit"));

        auto *panel = new QWidget;
        panel->setProperty(kMark, true);
        auto *panelLayout = new QHBoxLayout(panel);
        auto *secretCheck = new QCheckBox(QStringLiteral("Secret check"));
        auto *secretCombo = new AnnouncingComboBox;
        secretCombo->addItems({QStringLiteral("Secret A"), QStringLiteral("Secret B"),
                               QStringLiteral("Secret C")});
        auto *grid = new ZXRYNVTableView;
        panelLayout->addWidget(secretCheck);
        panelLayout->addWidget(secretCombo);
        panelLayout->addWidget(grid);

        for (QWidget *widget : {static_cast<QWidget *>(open), static_cast<QWidget *>(files),
                                static_cast<QWidget *>(plain), panel, static_cast<QWidget *>(sometimes),
                                static_cast<QWidget *>(toggle), static_cast<QWidget *>(quit)})
            layout->addWidget(widget);

        connect(open, &QPushButton::clicked, this, &PrivacyHostWindow::openSecretDialog);
        connect(files, &QPushButton::clicked, this, &PrivacyHostWindow::chooseSecretFile);
        connect(toggle, &QPushButton::clicked, this, [sometimes] {
            sometimes->setProperty(kMark, !sometimes->property(kMark).toBool());
            say(QStringLiteral("marked %1").arg(sometimes->property(kMark).toBool()));
        });
        connect(quit, &QPushButton::clicked, qApp, &QApplication::quit);
        connect(secretCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [](int index) { say(QStringLiteral("combo %1").arg(index)); });

        announce(this, QStringLiteral("main"),
                 {{QStringLiteral("open"), open}, {QStringLiteral("files"), files},
                  {QStringLiteral("plain"), plain}, {QStringLiteral("secret-check"), secretCheck},
                  {QStringLiteral("secret-combo"), secretCombo}, {QStringLiteral("grid"), grid},
                  {QStringLiteral("sometimes"), sometimes}, {QStringLiteral("toggle"), toggle},
                  {QStringLiteral("quit"), quit}});
    }

private:
    // A modal dialog the host marks: a check box and an OK button.
    void openSecretDialog()
    {
        QDialog dialog(this);
        dialog.setWindowTitle(QStringLiteral("Secret dialog"));
        dialog.setProperty(kMark, true);
        auto *layout = new QHBoxLayout(&dialog);
        auto *option = new QCheckBox(QStringLiteral("Secret option"));
        auto *ok = new QPushButton(QStringLiteral("Secret OK"));
        ok->setAutoDefault(false);
        layout->addWidget(option);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        announce(&dialog, QStringLiteral("dialog"),
                 {{QStringLiteral("option"), option}, {QStringLiteral("ok"), ok}});
        const int result = dialog.exec();
        say(QStringLiteral("dialog %1").arg(result == QDialog::Accepted ? "accepted" : "rejected"));
    }

    // The standard file dialog, marked, in the folder that holds the file.
    void chooseSecretFile()
    {
        QFileDialog dialog(this, QStringLiteral("Secret files"), m_directory);
        dialog.setProperty(kMark, true);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.selectFile(QDir(m_directory).filePath(QStringLiteral("Secret file.txt")));
        announce(&dialog, QStringLiteral("files"), {});
        const int result = dialog.exec();
        say(QStringLiteral("files %1 %2")
                .arg(result == QDialog::Accepted ? "accepted" : "rejected")
                .arg(dialog.selectedFiles().size()));
    }

    QString m_directory;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    PrivacyHostWindow window(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    window.show();
    return app.exec();
}

#include "PrivacyHost.moc"
