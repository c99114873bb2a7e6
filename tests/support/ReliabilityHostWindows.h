#pragma once

#include "ITRVUserActionCurWid.h"
#include "ITRVUserLogFunction.h"

#include <QJsonObject>
#include <QWidget>

// Host windows that notice being called after their destruction began. Qt
// destroys a widget's children, hides it and moves the focus inside
// ~QWidget, after the host class's own destructor (and its interface part)
// is gone; editors emit signals then. A call that reaches the window after
// that point is counted instead of touching destroyed members.
class ReliabilityWorkWindow : public QWidget, public ITRVUserActionCurWid
{
    Q_OBJECT
public:
    // A window built where a destroyed one was (the heap reuses freed
    // blocks) is alive: the address no longer stands for the dead window.
    explicit ReliabilityWorkWindow(QWidget *parent = nullptr) : QWidget(parent)
    {
        if (dying() == this)
            dying() = nullptr;
    }
    ~ReliabilityWorkWindow() override { dying() = this; }

    QString framePath() override
    {
        if (dying() == this)
            ++callsAfterDestruction();
        return QStringLiteral("Test|Frame");
    }
    QJsonObject windowData() override
    {
        if (dying() == this)
            ++callsAfterDestruction();
        return QJsonObject();
    }

    static int &callsAfterDestruction()
    {
        static int calls = 0;
        return calls;
    }

private:
    static const void *&dying()
    {
        static const void *window = nullptr;
        return window;
    }
};

class ReliabilityFunctionWindow : public QWidget, public ITRVUserLogFunction
{
    Q_OBJECT
public:
    // A window built where a destroyed one was (the heap reuses freed
    // blocks) is alive: the address no longer stands for the dead window.
    explicit ReliabilityFunctionWindow(QWidget *parent = nullptr) : QWidget(parent)
    {
        if (dying() == this)
            dying() = nullptr;
    }
    ~ReliabilityFunctionWindow() override { dying() = this; }

    QJsonObject functionData() override
    {
        if (dying() == this)
            ++callsAfterDestruction();
        return QJsonObject();
    }
    // A registered key, so that the registry asks this window for its data.
    QString functionName() override
    {
        if (dying() == this)
            ++callsAfterDestruction();
        return QStringLiteral("BatchReplace");
    }

    static int &callsAfterDestruction()
    {
        static int calls = 0;
        return calls;
    }

private:
    static const void *&dying()
    {
        static const void *window = nullptr;
        return window;
    }
};
