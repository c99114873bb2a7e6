/*
 * Answers the function interface from stored values and counts the reads of the data, so a test
 * can tell whether a reader fetched it again or kept what it had.
 */
#pragma once

#include "ITRVUserLogFunction.h"

#include <QJsonObject>
#include <QWidget>

// A host function window with a settable function name and data.
class TestFunctionWindow : public QWidget, public ITRVUserLogFunction
{
    Q_OBJECT
public:
    explicit TestFunctionWindow(const QString &name = QString(),
                                const QJsonObject &data = QJsonObject(),
                                QWidget *parent = nullptr)
        : QWidget(parent), m_name(name), m_data(data) {}

    // Two calls give a count of 2 even if the data did not change; reading the name is not
    // counted.
    QJsonObject functionData() override { ++m_dataReads; return m_data; }
    QString functionName() override { return m_name; }

    void setFunctionName(const QString &name) { m_name = name; }
    void setFunctionData(const QJsonObject &data) { m_data = data; }
    int dataReads() const { return m_dataReads; }

private:
    QString m_name;
    QJsonObject m_data;
    int m_dataReads = 0;
};
