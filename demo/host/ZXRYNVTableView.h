#pragma once

#include "IPMXYNVTableViewControl.h"

#include <QTableWidget>

// The host's grid. Cell edits are done by the grid itself, so it reports them
// to the library with a begin and an end event around the edit, and offers
// its column captions and cells to the plugins.
class ZXRYNVTableView : public QTableWidget,
                        public IPMXYNVTableViewControl,
                        public IPMXYNVTableViewControl2
{
    Q_OBJECT
public:
    // The host's event pair for a cell edit.
    static constexpr int EditBeginEvent = 5541;
    static constexpr int EditEndEvent = 5542;

    explicit ZXRYNVTableView(QWidget *parent = nullptr);

    QString logCaption() override { return m_caption; }
    QString logState() override { return m_state; }

    QString columnName(const int &column) override;
    QVariant cellValue(const int &row, const int &column) override;
    int columnNumber(const QString &caption) override;

protected:
    void commitData(QWidget *editor) override;

private:
    QString m_caption;
    QString m_state;
};
