/*
 * Builds the report as one HTML string, section by section, and saves it in a single step. write
 * calls the section methods in page order; most of them run their own queries on the records
 * table, shape the result into rows and let SvgChart draw them. A section whose query fails sets
 * m_error and carries on with what it has, and write looks at m_error before it touches the output
 * file. The database has to be open and loaded beforehand, as this code only reads it.
 */
#include "ReportPage.h"

#include "SettingsKeyLookup.h"
#include "SettingsSource.h"
#include "SvgChart.h"
#include "TRVUserActionLog.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// Limits the rows of the feature, trigger and dialog charts; the durations have a limit of their
// own.
constexpr int topFeatures = 25;

// For text written straight into the page's HTML. Labels handed to SvgChart stay raw, because it
// escapes them itself and a second pass would show the entities.
QString h(const QString &text)
{
    return SvgChart::escape(text);
}

// The classes value and axis are those SvgChart gives its texts, and td.n right-aligns the number
// cells of the tables below.
const char *const pageStyle =
    "body{font-family:'DejaVu Sans','WenQuanYi Micro Hei',sans-serif;margin:24px;color:#222;max-width:1140px}"
    "h1{font-size:22px}h2{font-size:17px;margin-top:28px;border-bottom:1px solid #ccc}"
    "p.note{color:#555;font-size:13px}svg text{font-size:12px;fill:#222}"
    "svg text.value,svg text.axis{fill:#555;font-size:11px}"
    "table{border-collapse:collapse;font-size:12px}td,th{border:1px solid #ddd;padding:3px 8px;text-align:left}"
    "td.n{text-align:right}.summary td{border:none;padding:1px 12px 1px 0}";

} // namespace


QString ReportPage::features()
{
    QSqlQuery query(m_db);
    // Sorted by the count, then by name, so that features with equal counts keep the same order
    // from run to run and the limit cuts at the same place.
    query.prepare(QStringLiteral("SELECT feature, COUNT(*), COUNT(DISTINCT user) FROM records"
                                 " GROUP BY feature ORDER BY 2 DESC, 1 LIMIT ?"));
    query.addBindValue(topFeatures);
    QList<SvgChart::Row> rows;
    if (query.exec()) {
        while (query.next())
            rows.append({query.value(0).toString(), {query.value(1).toDouble(), query.value(2).toDouble()}});
    } else {
        m_error = query.lastError().text();
    }
    // Grouped, not stacked: the users are no part of the actions, so their sum would mean nothing.
    return SvgChart::horizontalBars(QStringLiteral("chart-features"), {QStringLiteral("actions"), QStringLiteral("distinct users")},
                                    rows, false, QString());
}

QString ReportPage::triggers()
{
    // The most used features' mix of inputs.
    QSqlQuery query(m_db);
    // The inner query picks the same features in the same order as features(), so the two charts
    // can be read side by side. The outer sort also keeps all rows of one feature together, which
    // the loop below relies on.
    query.prepare(QStringLiteral(
        "SELECT r.feature, r.trigger, COUNT(*) FROM records r"
        " JOIN (SELECT feature, COUNT(*) AS n FROM records GROUP BY feature ORDER BY n DESC, feature LIMIT ?) t"
        " ON r.feature = t.feature GROUP BY r.feature, r.trigger ORDER BY t.n DESC, r.feature"));
    query.addBindValue(topFeatures);
    const QStringList kinds{QStringLiteral("MouseTrigger"), QStringLiteral("KeyTrigger"),
                            QStringLiteral("ShortcutTrigger")};
    QList<SvgChart::Row> rows;
    if (!query.exec()) {
        m_error = query.lastError().text();
    }
    // After a failed exec, next() returns false, so the chart is drawn empty and the error waits
    // in m_error.
    while (query.next()) {
        const QString feature = query.value(0).toString();
        // A change of feature starts a new row with four zeros, one for each legend entry.
        if (rows.isEmpty() || rows.last().label != feature)
            rows.append({feature, {0, 0, 0, 0}});
        const int kind = kinds.indexOf(query.value(1).toString());
        // Any trigger not in kinds, the empty one included, falls into the fourth slot. The sum
        // matters there, as several such groups may meet: 7 MouseTrigger, 2 empty and 1 unknown
        // give {7, 0, 0, 3}.
        rows.last().values[kind < 0 ? 3 : kind] += query.value(2).toDouble();
    }
    return SvgChart::horizontalBars(QStringLiteral("chart-triggers"),
                                    {QStringLiteral("mouse"), QStringLiteral("key"), QStringLiteral("shortcut"),
                                     QStringLiteral("none (host-reported, window ends)")},
                                    rows, true, QString());
}

QString ReportPage::dialogs()
{
    QSqlQuery query(m_db);
    // The position in this list is the index into a dialog's values and has to match the order of
    // the legend texts further down.
    const QStringList outcomes{QStringLiteral("accepted"), QStringLiteral("Escape"),
                               QStringLiteral("window closed"), QStringLiteral("rejected")};
    QMap<QString, QList<double>> byDialog;
    if (!query.exec(QStringLiteral("SELECT dialog, outcome, COUNT(*) FROM records WHERE outcome IS NOT NULL"
                                   " GROUP BY dialog, outcome"))) {
        m_error = query.lastError().text();
    }
    while (query.next()) {
        // operator[] adds an empty list for a dialog seen for the first time; it gets its four
        // zeros at once, because the sort and the table read all four.
        QList<double> &values = byDialog[query.value(0).toString()];
        if (values.isEmpty())
            values = {0, 0, 0, 0};
        const int i = outcomes.indexOf(query.value(1).toString());
        // An outcome outside the list is not counted, though its dialog keeps a row, perhaps of
        // zeros only.
        if (i >= 0)
            values[i] += query.value(2).toDouble();
    }
    QList<SvgChart::Row> rows;
    for (auto it = byDialog.constBegin(); it != byDialog.constEnd(); ++it)
        rows.append({it.key(), it.value()});
    // Most endings first, with the label deciding ties. The limit follows the sort, so it drops
    // the least used dialogs.
    std::sort(rows.begin(), rows.end(), [](const SvgChart::Row &a, const SvgChart::Row &b) {
        const double sa = a.values[0] + a.values[1] + a.values[2] + a.values[3];
        const double sb = b.values[0] + b.values[1] + b.values[2] + b.values[3];
        return sa != sb ? sa > sb : a.label < b.label;
    });
    if (rows.size() > topFeatures)
        rows = rows.mid(0, topFeatures);
    QString out = SvgChart::horizontalBars(QStringLiteral("chart-dialogs"),
                                           {QStringLiteral("accepted"), QStringLiteral("Escape"),
                                            QStringLiteral("window closed"), QStringLiteral("rejected (Cancel)")},
                                           rows, true, QString());
    out += QStringLiteral("<table><tr><th>dialog</th><th>ended</th><th>given up</th></tr>");
    for (const SvgChart::Row &row : qAsConst(rows)) {
        const double total = row.values[0] + row.values[1] + row.values[2] + row.values[3];
        // 6 accepted, 3 Escape and 1 window closed make a total of 10 and 4 given up, shown as
        // 40.0%.
        const double givenUp = total - row.values[0];
        // The three texts go in with one arg call, which replaces them in a single pass, so a
        // percent sign in a dialog's name is not taken for a placeholder. The test for a total
        // above 0 avoids dividing by zero for a row of zeros.
        out += QStringLiteral("<tr><td>%1</td><td class=\"n\">%2</td><td class=\"n\">%3%</td></tr>")
                   .arg(h(row.label), SvgChart::number(total),
                        QString::number(total > 0 ? 100.0 * givenUp / total : 0, 'f', 1));
    }
    return out + QStringLiteral("</table>");
}

QString ReportPage::durations()
{
    // Counts first, then the durations of each feature in order: the
    // median and the 90th percentile are picked as they stream past.
    QHash<QString, qint64> counts;
    // The rank of a percentile depends on how many values there are, so the number per feature
    // must be known before the first duration is read.
    QSqlQuery count(m_db);
    if (!count.exec(QStringLiteral("SELECT feature, COUNT(*) FROM records WHERE duration_ms IS NOT NULL"
                                   " GROUP BY feature")))
        m_error = count.lastError().text();
    while (count.next())
        counts.insert(count.value(0).toString(), count.value(1).toLongLong());

    struct Figures { QString feature; double median = 0, p90 = 0, max = 0; qint64 n = 0; };
    QList<Figures> all;
    QSqlQuery query(m_db);
    // Forward-only lets the driver drop rows already passed, so the durations are not all held in
    // memory.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT feature, duration_ms FROM records WHERE duration_ms IS NOT NULL"
                                   " ORDER BY feature, duration_ms")))
        m_error = query.lastError().text();
    QString current;
    qint64 index = 0;
    while (query.next()) {
        const QString feature = query.value(0).toString();
        const double value = query.value(1).toDouble();
        // The test for an empty list is needed for the first row: a feature stored as empty text
        // equals the initial current, and all.last() below would have no element to return.
        if (all.isEmpty() || feature != current) {
            current = feature;
            index = 0;
            Figures figures;
            figures.feature = feature;
            figures.n = counts.value(feature);
            all.append(figures);
        }
        Figures &f = all.last();
        // Nearest-rank percentiles.
        const qint64 medianRank = (f.n + 1) / 2 - 1;
        // Ranks count from 0. With 10 values the median is at index 11 / 2 - 1 = 4, the fifth
        // value, and the 90th percentile at 99 / 10 - 1 = 8, the ninth. A single value gives index
        // 0 for both.
        const qint64 p90Rank = qMax<qint64>(0, (f.n * 9 + 9) / 10 - 1);
        if (index == medianRank)
            f.median = value;
        if (index == p90Rank)
            f.p90 = value;
        // Durations arrive in ascending order within a feature, so the last one assigned is the
        // maximum.
        f.max = value;
        ++index;
    }
    // Every feature is measured before the cut to 15, because the ranking by 90th percentile is
    // known only once all have streamed past.
    std::sort(all.begin(), all.end(), [](const Figures &a, const Figures &b) {
        return a.p90 != b.p90 ? a.p90 > b.p90 : a.feature < b.feature;
    });
    if (all.size() > 15)
        all = all.mid(0, 15);
    QList<SvgChart::Row> rows;
    QString table = QStringLiteral("<table><tr><th>action</th><th>n</th><th>median ms</th><th>p90 ms</th><th>max ms</th></tr>");
    for (const Figures &f : qAsConst(all)) {
        // Chart and table are filled in the same loop and so show the same features in the same
        // order.
        rows.append({f.feature, {f.median, f.p90, f.max}});
        table += QStringLiteral("<tr><td>%1</td><td class=\"n\">%2</td><td class=\"n\">%3</td><td class=\"n\">%4</td><td class=\"n\">%5</td></tr>")
                     .arg(h(f.feature)).arg(f.n).arg(SvgChart::number(f.median), SvgChart::number(f.p90),
                                                     SvgChart::number(f.max));
    }
    return SvgChart::horizontalBars(QStringLiteral("chart-durations"),
                                    {QStringLiteral("median"), QStringLiteral("90th percentile"), QStringLiteral("maximum")},
                                    rows, false, QStringLiteral(" ms"))
        + table + QStringLiteral("</table>");
}

QString ReportPage::activity()
{
    QStringList days;
    QList<double> perDay;
    QSqlQuery query(m_db);
    // Only days with records come back, so a day without any leaves no gap in the chart.
    if (!query.exec(QStringLiteral("SELECT day, COUNT(*) FROM records GROUP BY day ORDER BY day")))
        m_error = query.lastError().text();
    while (query.next()) {
        days.append(query.value(0).toString());
        perDay.append(query.value(1).toDouble());
    }
    QStringList hours;
    QList<double> perHour;
    // All 24 hours start at zero, so an hour without records still has its column. The padding
    // turns 7 into 07:00.
    for (int hour = 0; hour < 24; ++hour) {
        hours.append(QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')));
        perHour.append(0);
    }
    if (!query.exec(QStringLiteral("SELECT hour, COUNT(*) FROM records WHERE hour IS NOT NULL GROUP BY hour")))
        m_error = query.lastError().text();
    while (query.next()) {
        const int hour = query.value(0).toInt();
        // The hour comes from the database and is used as an index, so it is checked against the
        // list's range.
        if (hour >= 0 && hour < 24)
            perHour[hour] = query.value(1).toDouble();
    }
    // About ten day labels fit: 45 days give a label on every 4th column. Below 10 days the
    // division yields 0, which columns would take as no labels at all, hence the minimum of 1.
    return QStringLiteral("<h3>by day</h3>")
        + SvgChart::columns(QStringLiteral("chart-days"), days, perDay, std::max(1, int(days.size() / 10)))
        + QStringLiteral("<h3>by hour of the day</h3>")
        + SvgChart::columns(QStringLiteral("chart-hours"), hours, perHour, 2);
}

QString ReportPage::unusedSettings()
{
    // write leaves out the section's heading on the same condition.
    if (m_settingsPath.isEmpty())
        return QString();
    const SettingsSource source(m_settingsPath);
    // Unreadable settings only put a note in the page; m_error stays as it is and the rest of the
    // report is still written.
    if (source.status() != SettingsSource::Readable || !source.document().isObject())
        return QStringLiteral("<p class=\"note\">%1 cannot be read as settings.</p>").arg(h(m_settingsPath));
    const QJsonObject settings = source.document().object();

    // Which entry answers each url of the records: the library's lookup,
    // as userlog-settings runs it.
    TRVUserActionLog store(nullptr);
    store.loadSettings(m_settingsPath);
    const SettingsKeyLookup keys(settings, store, SettingsKeyLookup::EveryEntry);

    QSet<QString> used;
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT DISTINCT url FROM records WHERE url <> ''")))
        m_error = query.lastError().text();
    while (query.next()) {
        // Several urls can lead to one entry, and the set keeps its key once. An empty key means
        // that no entry answers the url.
        const QString key = keys.keyFor(query.value(0).toString());
        if (!key.isEmpty())
            used.insert(key);
    }
    // A local log file's records have no url: an entry counts as used when
    // a record carries the fncode and fnname it gives.
    QSet<QString> namedFields;
    if (!query.exec(QStringLiteral("SELECT DISTINCT fncode, fnname FROM records WHERE url = ''")))
        m_error = query.lastError().text();
    // The line break keeps the two parts apart; without it 12 with 3 and 1 with 23 would look the
    // same.
    while (query.next())
        namedFields.insert(query.value(0).toString() + QLatin1Char('\n') + query.value(1).toString());

    QStringList unused;
    for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
        if (used.contains(it.key()))
            continue;
        // The qualified name calls the base class's configValue directly, without virtual
        // dispatch.
        const QString config = store.PMXUserActionLogService::configValue(it.key());
        // Built from the entry's own key and an empty object, to learn which fncode and fnname the
        // entry gives.
        const QJsonObject fields = store.buildRecord(it.key(), config, QJsonObject());
        // fncode may be a JSON number, for which QJsonValue::toString would return an empty
        // string; the detour through QVariant gives its digits.
        const QString code = fields.value(QStringLiteral("fncode")).toVariant().toString();
        const QString name = fields.value(QStringLiteral("fnname")).toString();
        // An entry that gives neither field can only be matched by url. Without this condition one
        // record with both fields empty would mark all such entries as used.
        if ((!code.isEmpty() || !name.isEmpty()) && namedFields.contains(code + QLatin1Char('\n') + name))
            continue;
        unused.append(it.key());
    }
    QString out = QStringLiteral("<p>%1 of %2 entries of %3 were used by no record.</p><table id=\"unused\">"
                                 "<tr><th>settings entry</th><th>configuration</th></tr>")
                      .arg(unused.size()).arg(settings.size()).arg(h(m_settingsPath));
    for (const QString &key : qAsConst(unused))
        out += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                   .arg(h(key), h(store.PMXUserActionLogService::configValue(key)));
    return out + QStringLiteral("</table>");
}

QString ReportPage::rejectedInput()
{
    QString out = QStringLiteral("<table id=\"inputs\"><tr><th>input</th><th>records added</th>"
                                 "<th>already in the database</th><th>not records</th></tr>");
    // These counts are the ones passed in for the inputs, whereas the excerpts below come from the
    // database and may include those of earlier loads.
    for (const InputSummary &input : qAsConst(m_inputs)) {
        out += QStringLiteral("<tr><td>%1%2</td><td class=\"n\">%3</td><td class=\"n\">%4</td><td class=\"n\">%5</td></tr>")
                   .arg(h(input.path), input.readable ? QString() : QStringLiteral(" (cannot be read)"))
                   .arg(input.added).arg(input.duplicates).arg(input.rejected);
    }
    out += QStringLiteral("</table>");
    QSqlQuery query(m_db);
    // rowid grows with each insert here, so descending order shows the newest excerpts first. The
    // load keeps a limited number per file, so a file may have more rejections than excerpts.
    if (!query.exec(QStringLiteral("SELECT source, reason, excerpt FROM rejected ORDER BY rowid DESC LIMIT 20")))
        m_error = query.lastError().text();
    QString excerpts;
    while (query.next())
        excerpts += QStringLiteral("<tr><td>%1</td><td>%2</td><td><code>%3</code></td></tr>")
                        .arg(h(query.value(0).toString()), h(query.value(1).toString()),
                             h(query.value(2).toString()));
    if (!excerpts.isEmpty())
        out += QStringLiteral("<p class=\"note\">The latest input that was not a record:</p><table>"
                              "<tr><th>file</th><th>why</th><th>text</th></tr>") + excerpts + QStringLiteral("</table>");
    return out;
}

bool ReportPage::write(const QString &path)
{
    QSqlQuery totals(m_db);
    qint64 records = 0, users = 0, featureCount = 0;
    QString first, last;
    // Without GROUP BY the query returns one row even for an empty table; MIN and MAX are then
    // NULL and become empty strings. The times are compared as text.
    if (totals.exec(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT user), COUNT(DISTINCT feature),"
                                   " MIN(trigger_time), MAX(trigger_time) FROM records")) && totals.next()) {
        records = totals.value(0).toLongLong();
        users = totals.value(1).toLongLong();
        featureCount = totals.value(2).toLongLong();
        first = totals.value(3).toString();
        last = totals.value(4).toString();
    }

    QString html = QStringLiteral("<!DOCTYPE html><html lang=\"zh\"><head><meta charset=\"utf-8\">"
                                  "<title>User actions</title><style>%1</style></head><body>")
                       .arg(QString::fromLatin1(pageStyle));
    html += QStringLiteral("<h1>User actions</h1><table class=\"summary\">"
                           "<tr><td>records</td><td>%1</td></tr><tr><td>distinct users</td><td>%2</td></tr>"
                           "<tr><td>features</td><td>%3</td></tr><tr><td>from</td><td>%4</td></tr>"
                           "<tr><td>to</td><td>%5</td></tr></table>")
                .arg(records).arg(users).arg(featureCount).arg(h(first), h(last));
    html += QStringLiteral("<h2>Actions by count and by distinct users</h2><p class=\"note\">A feature is "
                           "what the settings named the location (fnname, fncode), otherwise its url.</p>")
        + features();
    html += QStringLiteral("<h2>Trigger mix per feature</h2>") + triggers();
    html += QStringLiteral("<h2>Dialog outcomes</h2><p class=\"note\">How dialogs end: accepted, closed with "
                           "Escape, their window closed, or (the standard file and colour dialogs) rejected. "
                           "Given up: every end but acceptance.</p>")
        + dialogs();
    html += QStringLiteral("<h2>Slowest actions</h2><p class=\"note\">By the 90th percentile of their "
                           "duration.</p>")
        + durations();
    html += QStringLiteral("<h2>Activity</h2>") + activity();
    if (!m_settingsPath.isEmpty())
        html += QStringLiteral("<h2>Configured locations no record used</h2>") + unusedSettings();
    html += QStringLiteral("<h2>Input</h2>") + rejectedInput();
    html += QStringLiteral("</body></html>\n");
    // Tested after all sections have run. If one of their queries failed, the output file is not
    // opened and an earlier report stays in place.
    if (!m_error.isEmpty())
        return false;

    // QSaveFile writes to a temporary file and puts it in place of the target on commit, so a
    // write that fails halfway does not leave a truncated report.
    QSaveFile file(path);
    const QByteArray bytes = html.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
