/*
 * Answers the work window interface from stored values and counts the reads of the window data, so
 * a test can tell whether a reader asked again or kept an earlier answer.
 */
#pragma once

#include "ITRVUserActionCurWid.h"

#include <QJsonObject>
#include <QWidget>

// A host work window with a settable frame path and window data.
class TestWorkWindow : public QWidget, public ITRVUserActionCurWid
{
    Q_OBJECT
public:
    explicit TestWorkWindow(const QString &framePath = QString(),
                            const QJsonObject &data = QJsonObject(),
                            QWidget *parent = nullptr)
        : QWidget(parent), m_framePath(framePath), m_data(data) {}

    QString framePath() override { return m_framePath; }
    // The count goes up on each call, also when the data is empty; framePath() leaves it alone.
    QJsonObject windowData() override { ++m_dataReads; return m_data; }

    void setFramePath(const QString &path) { m_framePath = path; }
    void setWindowData(const QJsonObject &data) { m_data = data; }
    int dataReads() const { return m_dataReads; }

private:
    QString m_framePath;
    QJsonObject m_data;
    int m_dataReads = 0;
};
