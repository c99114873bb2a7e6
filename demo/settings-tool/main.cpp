// userlog-settings: a tool for the people who write the library's settings
// files, built on the library's own settings store.

#include "ConsoleText.h"
#include "SettingsCheck.h"
#include "SettingsDiff.h"
#include "SettingsLookup.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

int usage(QTextStream &err)
{
    err << "usage: userlog-settings check FILE\n"
           "       userlog-settings lookup FILE URL\n"
           "       userlog-settings diff FILE INVENTORY\n"
           "\n"
           "check   reports what the library would silently ignore in FILE, line by line;\n"
           "        exits 1 when the library could deliver no record with it\n"
           "lookup  tells which entry of FILE answers the location URL, in which form of the\n"
           "        lookup, and which fields it adds to the record; exits 1 when none does\n"
           "diff    lists the entries of FILE that answer no url of INVENTORY (written by\n"
           "        userlog-run --inventory or userlog-demo --inventory) and the urls of\n"
           "        INVENTORY that no entry answers; exits 1 when an entry answers none\n"
        << Qt::flush;
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Collected, then written whole (ConsoleText): a stream on stdout would
    // encode in the locale's code page, which on Windows loses characters.
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    const QStringList args = app.arguments().mid(1);

    int result = 0;
    if (args.size() == 2 && args.at(0) == QLatin1String("check"))
        result = SettingsCheck(args.at(1), out).run();
    else if (args.size() == 3 && args.at(0) == QLatin1String("lookup"))
        result = SettingsLookup(args.at(1), args.at(2), out).run();
    else if (args.size() == 3 && args.at(0) == QLatin1String("diff"))
        result = SettingsDiff(args.at(1), args.at(2), out).run();
    else
        result = usage(err);
    out.flush();
    err.flush();
    ConsoleText::write(stdout, outText);
    ConsoleText::write(stderr, errText);
    return result;
}
