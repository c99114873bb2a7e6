// userlog-tryout-host: a small Widgets program of the test host that knows
// nothing of the library, for the preload's real-input test on a Qt that
// packages no example programs (Debian's Qt 6). With USERLOG_TRYOUT_TARGETS
// set it writes where its controls are once its window is shown.

#include "FindDialog.h"

#include <QApplication>
#include <QSaveFile>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FindDialog dialog;
    dialog.show();

    const QString targets = qEnvironmentVariable("USERLOG_TRYOUT_TARGETS");
    if (!targets.isEmpty()) {
        QTimer::singleShot(0, &dialog, [&dialog, targets] {
            // Whole or not at all: the script reads it as soon as it exists.
            QSaveFile file(targets);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(dialog.clickTargets().toUtf8());
                file.commit();
            }
        });
    }
    return dialog.exec();
}
