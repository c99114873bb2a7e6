#pragma once

#include "IPMXYNVTableViewControl.h"

#include <QEvent>
#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QWidget>

// A host grid: reports its operations with begin and end events and serves
// columns and cells to the plugins.
class TestGrid : public QWidget, public IPMXYNVTableViewControl, public IPMXYNVTableViewControl2
{
    Q_OBJECT
public:
    explicit TestGrid(QWidget *parent = nullptr) : QWidget(parent) {}

    QString logCaption() override { return m_caption; }
    QString logState() override { return m_state; }

    QString columnName(const int &column) override { return m_columns.value(column); }
    QVariant cellValue(const int &row, const int &column) override
    {
        return m_cells.value(qMakePair(row, column));
    }
    int columnNumber(const QString &caption) override { return m_columns.indexOf(caption) + 1; }

    void setCaption(const QString &caption) { m_caption = caption; }
    void setState(const QString &state) { m_state = state; }
    void setColumns(const QStringList &columns) { m_columns = columns; }
    void setCell(int row, int column, const QVariant &value) { m_cells.insert(qMakePair(row, column), value); }

    // Sends the host's begin event, then the end event with the given state.
    void sendAction(int beginType, const QString &caption, const QString &state);

private:
    QString m_caption;
    QString m_state;
    QStringList m_columns;
    QHash<QPair<int, int>, QVariant> m_cells;
};
