/*
 * Keeps log calls in order of arrival, so that tests can compare them and parse a text as JSON
 * when they need it.
 */
#pragma once

#include "ITRVUserLogSink.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

// A log sink that keeps every writeLog call.
class TestLogSink : public ITRVUserLogSink
{
public:
    struct Call
    {
        QString url;
        QString text;
        // A text that is not a JSON object gives an empty object, just as "{}" does.
        QJsonObject json() const { return QJsonDocument::fromJson(text.toUtf8()).object(); }
    };

    virtual ~TestLogSink() = default;
    void writeLog(const QString &url, const QString &text) override { calls.append({url, text}); }

    QList<Call> calls;
};
