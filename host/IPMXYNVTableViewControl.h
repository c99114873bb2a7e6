#pragma once

#include "TRVHostInterface.h"

#include <QString>
#include <QVariant>

// A host grid view. The grid reports its actions with a pair of custom
// events; caption and state describe the action.
class TRV_HOST_INTERFACE IPMXYNVTableViewControl
{
public:
    virtual ~IPMXYNVTableViewControl() = default;   // slot 1 (placeholder)
    virtual QString logCaption() = 0;               // such as "edit" or "setBoolEditValue"
    virtual QString logState() = 0;                 // state text at end time
};

// Cell access of a host grid view.
class TRV_HOST_INTERFACE IPMXYNVTableViewControl2
{
public:
    virtual ~IPMXYNVTableViewControl2() = default;  // slot 1 (placeholder)
    virtual void reservedGridSlot2() {}             // slot 2, never called
    virtual void reservedGridSlot3() {}             // slot 3, never called
    virtual QString columnName(const int &column) = 0;
    virtual QVariant cellValue(const int &row, const int &column) = 0;
    // 0-based index of the column with that caption plus one; 0 or less when absent.
    virtual int columnNumber(const QString &caption) = 0;
};
