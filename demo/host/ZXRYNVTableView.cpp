#include "ZXRYNVTableView.h"

#include <QCoreApplication>
#include <QEvent>

ZXRYNVTableView::ZXRYNVTableView(QWidget *parent) : QTableWidget(parent)
{
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed
                    | QAbstractItemView::EditKeyPressed);
}

QString ZXRYNVTableView::columnName(const int &column)
{
    const QTableWidgetItem *header = horizontalHeaderItem(column);
    return header ? header->text() : QString();
}

QVariant ZXRYNVTableView::cellValue(const int &row, const int &column)
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->data(Qt::DisplayRole) : QVariant();
}

int ZXRYNVTableView::columnNumber(const QString &caption)
{
    for (int column = 0; column < columnCount(); ++column) {
        if (columnName(column) == caption)
            return column + 1;
    }
    return 0;
}

void ZXRYNVTableView::commitData(QWidget *editor)
{
    // The edit is reported as one action: caption at the begin, the state
    // "row-column-old-new" at the end.
    const QModelIndex index = currentIndex();
    const QString before = index.data().toString();
    m_caption = QStringLiteral("edit");
    QEvent begin(static_cast<QEvent::Type>(EditBeginEvent));
    QCoreApplication::sendEvent(this, &begin);

    QTableWidget::commitData(editor);

    m_state = QStringLiteral("%1-%2-%3-%4")
                  .arg(index.row())
                  .arg(index.column())
                  .arg(before, index.data().toString());
    QEvent end(static_cast<QEvent::Type>(EditEndEvent));
    QCoreApplication::sendEvent(this, &end);
}
