/*
 * Draws bar charts as SVG text, ready to be placed in an HTML page. horizontalBars gives each row
 * a label and either one stacked bar or a group of bars; columns draws one upright bar per label
 * over a base line. Both first find the largest value and scale it to a fixed number of pixels,
 * then append the elements one by one. Labels, series names and units are expected raw and are
 * escaped here. Nothing is kept between calls.
 */
#include "SvgChart.h"

#include <QtMath>

#include <algorithm>

namespace {

constexpr int chartWidth = 1100;
// Bars start at this x; labels end 8 pixels before it.
constexpr int labelWidth = 380;
constexpr int rowHeight = 22;

// A location's end says most (the control and its caption): cut its front
// to what fits the label column (a wide character counts twice).
QString shortened(const QString &label, int budget)
{
    // Runs from the end to the front until the budget is used up. With a budget of 54 and 60
    // narrow characters it stops at start 6; the result skips one more, so that the ellipsis and
    // the last 53 characters fill the 54 places.
    int used = 0;
    int start = label.size();
    while (start > 0) {
        const int width = label.at(start - 1).unicode() >= 0x1100 ? 2 : 1;
        if (used + width > budget)
            break;
        used += width;
        --start;
    }
    return start == 0 ? label : QChar(0x2026) + label.mid(start + 1);
}

QString legend(const QStringList &series, int y)
{
    QString out;
    int x = labelWidth;
    for (int i = 0; i < series.size(); ++i) {
        out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"12\" height=\"12\" fill=\"%3\"/>"
                              "<text x=\"%4\" y=\"%5\">%6</text>")
                   .arg(x).arg(y).arg(SvgChart::colour(i)).arg(x + 16).arg(y + 11)
                   .arg(SvgChart::escape(series.at(i)));
        // Text cannot be measured here, so 8 pixels per character are assumed: an entry named key
        // takes 40 + 24 = 64.
        x += 40 + series.at(i).size() * 8;
    }
    return out;
}

} // namespace

QString SvgChart::escape(const QString &text)
{
    QString out = text.toHtmlEscaped();
    // toHtmlEscaped leaves the apostrophe alone. It is replaced afterwards, so the ampersand of
    // the new entity is not escaped again.
    out.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return out;
}

QString SvgChart::colour(int series)
{
    static const char *const colours[] = {"#3b6fb6", "#e0892b", "#4c9a5b", "#b5475b", "#7d5ba6", "#8c8c8c"};
    // The colours repeat from the seventh series on.
    return QString::fromLatin1(colours[series % 6]);
}

QString SvgChart::number(double value)
{
    // 1234567 becomes 1.23M, 42 stays 42 and 2.5 keeps its one decimal.
    if (value >= 1e6)
        return QString::number(value / 1e6, 'f', 2) + QLatin1Char('M');
    if (qFuzzyCompare(value, std::round(value)))
        return QString::number(qint64(value));
    return QString::number(value, 'f', 1);
}

QString SvgChart::horizontalBars(const QString &id, const QStringList &series, const QList<Row> &rows,
                                 bool stacked, const QString &unit)
{
    double maximum = 0;
    for (const Row &row : rows) {
        double sum = 0;
        for (double v : row.values) {
            sum += v;
            maximum = std::max(maximum, v);
        }
        // A stacked bar is as long as its row's sum, so the sum has to fit the scale too; grouped
        // bars need only the largest single value.
        if (stacked)
            maximum = std::max(maximum, sum);
    }
    const int groups = stacked ? 1 : series.size();
    const int barHeight = stacked ? rowHeight - 6 : 11;
    // Two grouped series take 2 * 11 + 8 = 30 pixels a row, a stacked row 22.
    const int rowStep = stacked ? rowHeight : groups * barHeight + 8;
    const int height = 30 + rows.size() * rowStep + 10;
    // The largest value gets 1100 - 380 - 90 = 630 pixels, and the 90 leave room for the number
    // behind the bar. If all values are 0 the scale is 0 and no bar is drawn.
    const double scale = maximum > 0 ? (chartWidth - labelWidth - 90) / maximum : 0;
    QString out = QStringLiteral("<svg class=\"chart\" id=\"%1\" width=\"%2\" height=\"%3\" "
                                 "viewBox=\"0 0 %2 %3\" xmlns=\"http://www.w3.org/2000/svg\">")
                      .arg(id).arg(chartWidth).arg(height);
    out += legend(series, 4);
    for (int r = 0; r < rows.size(); ++r) {
        const Row &row = rows.at(r);
        const int y = 30 + r * rowStep;
        // The title holds the full label, which browsers show as a tooltip over the shortened one.
        out += QStringLiteral("<text class=\"label\" x=\"%1\" y=\"%2\" text-anchor=\"end\"><title>%3</title>%4</text>")
                   .arg(labelWidth - 8).arg(y + (stacked ? 14 : rowStep / 2 + 2)).arg(escape(row.label), escape(shortened(row.label, 54)));
        double x = labelWidth;
        double total = 0;
        for (int s = 0; s < row.values.size(); ++s) {
            const double value = row.values.at(s);
            total += value;
            const double width = value * scale;
            const double barY = stacked ? y + 3 : y + 3 + s * barHeight;
            if (width > 0) {
                // A tiny value is drawn at least 1 pixel wide to stay visible, but x advances by
                // the true width, so the stack's end still matches the total.
                out += QStringLiteral("<rect class=\"bar\" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\">"
                                      "<title>%6: %7%8</title></rect>")
                           .arg(x, 0, 'f', 1).arg(barY).arg(std::max(width, 1.0), 0, 'f', 1).arg(barHeight)
                           .arg(colour(s), escape(series.value(s)), number(value), escape(unit));
            }
            if (stacked)
                x += width;
            else
                out += QStringLiteral("<text class=\"value\" x=\"%1\" y=\"%2\">%3</text>")
                           .arg(labelWidth + width + 4, 0, 'f', 1).arg(barY + barHeight - 1)
                           .arg(number(value));
        }
        if (stacked)
            out += QStringLiteral("<text class=\"value\" x=\"%1\" y=\"%2\">%3</text>")
                       .arg(x + 4, 0, 'f', 1).arg(y + 15).arg(number(total));
    }
    out += QStringLiteral("</svg>");
    return out;
}

QString SvgChart::columns(const QString &id, const QStringList &labels, const QList<double> &values,
                          int labelEvery)
{
    const int height = 220;
    const int top = 20;
    const int plot = 160;
    double maximum = 0;
    for (double v : values)
        maximum = std::max(maximum, v);
    // The division needs at least one label. 24 hours get 1040 / 24, about 43 pixels each.
    const double step = labels.isEmpty() ? 0 : double(chartWidth - 60) / labels.size();
    QString out = QStringLiteral("<svg class=\"chart\" id=\"%1\" width=\"%2\" height=\"%3\" "
                                 "viewBox=\"0 0 %2 %3\" xmlns=\"http://www.w3.org/2000/svg\">")
                      .arg(id).arg(chartWidth).arg(height);
    out += QStringLiteral("<text class=\"value\" x=\"4\" y=\"%1\">%2</text>").arg(top + 4).arg(number(maximum));
    for (int i = 0; i < labels.size(); ++i) {
        // value(i) returns 0 where there are fewer values than labels.
        const double value = values.value(i);
        const double h = maximum > 0 ? value / maximum * plot : 0;
        const double x = 50 + i * step;
        // SVG's y grows downwards, so a column starts at top + plot - h: half the maximum gives h
        // 80 and y 100, and its foot is on the base line at 180.
        if (h > 0)
            out += QStringLiteral("<rect class=\"bar\" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\">"
                                  "<title>%6: %7</title></rect>")
                       .arg(x, 0, 'f', 1).arg(top + plot - h, 0, 'f', 1).arg(std::max(step - 2, 1.0), 0, 'f', 1)
                       .arg(std::max(h, 1.0), 0, 'f', 1).arg(colour(0), escape(labels.at(i)), number(value));
        // A labelEvery of 0 or less draws no labels; testing it first also keeps the remainder
        // from dividing by zero.
        if (labelEvery > 0 && i % labelEvery == 0)
            out += QStringLiteral("<text class=\"axis\" x=\"%1\" y=\"%2\">%3</text>")
                       .arg(x, 0, 'f', 1).arg(top + plot + 16).arg(escape(labels.at(i)));
    }
    out += QStringLiteral("<line x1=\"48\" y1=\"%1\" x2=\"%2\" y2=\"%1\" stroke=\"#999\"/></svg>")
               .arg(top + plot).arg(chartWidth - 8);
    return out;
}
