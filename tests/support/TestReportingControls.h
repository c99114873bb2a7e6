#pragma once

#include "IPMXCustomControl.h"
#include "IPMXMainFormControl.h"
#include "IPMXYNVTreeViewControl.h"
#include "ITRVProjectFormControl.h"
#include "TestGrid.h"

#include <QString>
#include <QWidget>

// Host controls that report their own actions with begin and end events.
// Each implements one host control interface; the caption is what the control
// reports at begin time, the state what it reports at end time.
class TestReportingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TestReportingWidget(QWidget *parent = nullptr) : QWidget(parent) {}

    void setCaption(const QString &caption) { m_caption = caption; }
    void setState(const QString &state) { m_state = state; }

    // Sends the begin event, then the end event with the given state.
    void sendAction(int beginType, const QString &caption, const QString &state);
    // Sends one event of the given type.
    void sendEvent(int type);

protected:
    QString m_caption;
    QString m_state;
};

class TestTreeControl : public TestReportingWidget, public IPMXYNVTreeViewControl
{
    Q_OBJECT
public:
    using TestReportingWidget::TestReportingWidget;
    QString logCaption() override { return m_caption; }
    QString logState() override { return m_state; }
};

class TestMainFormControl : public TestReportingWidget, public IPMXMainFormControl
{
    Q_OBJECT
public:
    using TestReportingWidget::TestReportingWidget;
    QString logCaption() override { return m_caption; }
    QString logState() override { return m_state; }
};

class TestProjectFormControl : public TestReportingWidget, public ITRVProjectFormControl
{
    Q_OBJECT
public:
    using TestReportingWidget::TestReportingWidget;
    QString logCaption() override { return m_caption; }
    QString logState() override { return m_state; }
};

class TestCustomControl : public TestReportingWidget, public IPMXCustomControl
{
    Q_OBJECT
public:
    using TestReportingWidget::TestReportingWidget;
    QString logCaption() override { return m_caption; }
    QString logState() override { return m_state; }
};

// A grid that is a tree view too: both interfaces answer the same caption and
// state.
class TestGridTree : public TestGrid, public IPMXYNVTreeViewControl
{
    Q_OBJECT
public:
    using TestGrid::TestGrid;
    QString logCaption() override { return TestGrid::logCaption(); }
    QString logState() override { return TestGrid::logState(); }
};
