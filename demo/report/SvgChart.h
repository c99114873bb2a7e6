#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Charts drawn as inline SVG: no script, nothing from the network. Every
// text from the records is escaped here; every bar is a <rect class="bar">
// (the browser check counts them).
class SvgChart
{
public:
    struct Row
    {
        QString label;
        QList<double> values;   // one per series
    };

    // Horizontal bars, one row per label; stacked series or grouped ones.
    static QString horizontalBars(const QString &id, const QStringList &series,
                                  const QList<Row> &rows, bool stacked, const QString &unit);
    // Vertical bars of one series (days, hours).
    static QString columns(const QString &id, const QStringList &labels, const QList<double> &values,
                           int labelEvery);

    static QString escape(const QString &text);
    static QString colour(int series);
    static QString number(double value);
};
