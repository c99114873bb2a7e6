#pragma once

#include <QString>
#include <QTextStream>

// userlog-settings diff SETTINGS INVENTORY: the settings entries that no url
// of an inventory (userlog-run --inventory, userlog-demo --inventory) answers
// any more (a caption renamed, a form moved: their records have stopped),
// and the inventory's urls that no entry answers (not configured). Which
// entry answers a url is the library's own lookup (exact, frame-path and
// "%" forms), run as "lookup" runs it, on a copy of the settings whose texts
// name their keys; an entry with empty text still counts as configured here.
// An entry for a url's dead clicks, rage clicks or slow commands (the url
// and "-DeadClick", "-RageClick", "-Slow") counts as long as the url is in
// the inventory.
class SettingsDiff
{
public:
    SettingsDiff(const QString &settingsPath, const QString &inventoryPath, QTextStream &out)
        : m_settingsPath(settingsPath), m_inventoryPath(inventoryPath), m_out(out) {}

    // 0 when every entry answers some url of the inventory, 1 when an entry
    // answers none (entries without "-", named actions and frame paths that
    // no inventory can list, are reported apart and do not count), 2 when a
    // file cannot be read.
    int run();

private:
    QString m_settingsPath;
    QString m_inventoryPath;
    QTextStream &m_out;
};
