#pragma once

#include "ITRVUserActionCurWid.h"

#include <QJsonObject>
#include <QWidget>

// A work window of the host: one editing module of the open unit project.
// The library reads its frame path to tell where the user works.
class TRVModuleFrame : public QWidget, public ITRVUserActionCurWid
{
    Q_OBJECT
public:
    TRVModuleFrame(const QString &framePath, const QString &moduleName,
                   QWidget *parent = nullptr)
        : QWidget(parent), m_framePath(framePath), m_moduleName(moduleName) {}

    QString framePath() override { return m_framePath; }
    QJsonObject windowData() override
    {
        return QJsonObject{{QStringLiteral("moduleName"), m_moduleName}};
    }

private:
    QString m_framePath;
    QString m_moduleName;
};
