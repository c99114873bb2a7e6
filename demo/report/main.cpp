// userlog-report: the records of the user-action log library, from local log
// files, JSON Lines of records and folders of them, loaded into an SQLite
// database and written as one self-contained HTML page of charts.

#include "ConsoleText.h"
#include "ReportDatabase.h"
#include "ReportPage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Takes the line without its ending, which is added here. The program's own messages, progress and
// errors alike, go to stderr through this.
void say(const QString &line)
{
    ConsoleText::write(stderr, line + QLatin1Char('\n'));
}

// The files of the inputs: a folder gives every file below it, in name order.
QStringList inputFiles(const QStringList &inputs, QStringList *missing)
{
    // Keeps the order of the arguments and drops no repeats: a file named twice, or named beside
    // its own folder, is listed and later loaded twice. An input that does not exist goes to
    // missing and the others are still collected.
    QStringList files;
    for (const QString &input : inputs) {
        const QFileInfo info(input);
        if (info.isDir()) {
            QStringList found;
            QDirIterator it(input, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (it.hasNext())
                found.append(it.next());
            // QDirIterator promises no order, so a folder's files are sorted before they join the
            // list. The sort stays inside one input: "b" (holding 2.log and 1.log) followed by
            // "a.log" gives b/1.log, b/2.log, a.log.
            found.sort();
            files += found;
        } else if (info.exists()) {
            files.append(input);
        } else {
            missing->append(input);
        }
    }
    return files;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("userlog-report"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Loads user-action records (the library's local log files, JSON Lines of records, "
        "folders of them) into an SQLite database and writes a report page."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("settings"),
                      QStringLiteral("The settings file: the report lists its entries no record used."),
                      QStringLiteral("file")});
    parser.addOption({QStringLiteral("db"),
                      QStringLiteral("Keep the records in this SQLite database; a later run adds to it "
                                     "(records already in it are not added again)."),
                      QStringLiteral("file")});
    parser.addOption({{QStringLiteral("o"), QStringLiteral("output")},
                      QStringLiteral("The report page to write."), QStringLiteral("report.html")});
    parser.addPositionalArgument(QStringLiteral("input"), QStringLiteral("Record files or folders."),
                                 QStringLiteral("INPUT..."));
    // Ends the process itself for --help and for unknown options, so the code below sees only a
    // command line that parsed.
    parser.process(app);

    // The "report.html" given with the option is the value's name in the help text, not a default:
    // without -o, value() would be empty.
    if (!parser.isSet(QStringLiteral("output"))) {
        say(QStringLiteral("userlog-report: -o REPORT.html is required"));
        return 2;
    }
    // Declared ahead of the database block, so the folder outlives the database opened in it and
    // is removed when main returns. Without --db the records last for this one run.
    QTemporaryDir scratch;
    const QString dbPath = parser.isSet(QStringLiteral("db"))
        ? parser.value(QStringLiteral("db"))
        : scratch.filePath(QStringLiteral("records.sqlite"));

    QStringList missing;
    const QStringList files = inputFiles(parser.positionalArguments(), &missing);
    for (const QString &path : qAsConst(missing))
        say(QStringLiteral("userlog-report: %1: no such file or folder").arg(path));

    // 1 stands for an input that was missing or failed to load, and the page is still written
    // then; 2 is returned at once where the run cannot go on.
    int status = missing.isEmpty() ? 0 : 1;
    QList<ReportPage::InputSummary> summaries;
    {
        ReportDatabase db;
        if (!db.open(dbPath)) {
            say(QStringLiteral("userlog-report: %1: %2").arg(dbPath, db.errorString()));
            return 2;
        }
        for (const QString &path : files) {
            ReportDatabase::LoadCounts counts;
            ReportPage::InputSummary summary;
            summary.path = path;
            // A failed load does not stop the run: the file still gets its summary, with readable
            // false, and the next file follows.
            if (!db.load(path, &counts)) {
                say(QStringLiteral("userlog-report: %1: %2").arg(path, db.errorString()));
                summary.readable = false;
                status = 1;
            }
            summary.added = counts.added;
            summary.duplicates = counts.duplicates;
            summary.rejected = counts.rejected;
            summaries.append(summary);
            say(QStringLiteral("%1: %2 records added, %3 already in the database, %4 not records")
                    .arg(path).arg(counts.added).arg(counts.duplicates).arg(counts.rejected));
        }
        // Needs db still open, so the page is built and written inside the block.
        ReportPage page(db.database(), summaries, parser.value(QStringLiteral("settings")));
        if (!page.write(parser.value(QStringLiteral("output")))) {
            say(QStringLiteral("userlog-report: %1").arg(page.errorString()));
            return 2;
        }
    }
    say(QStringLiteral("report: %1").arg(parser.value(QStringLiteral("output"))));
    return status;
}
