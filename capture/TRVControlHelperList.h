#pragma once

#include <QList>
#include <QtGlobal>

class TRVOperationChain;
class TRVUserLogBaseControlHelper;

// The process-wide list of control helpers in creation order. It is global
// because the signal hook's callbacks have no object of their own. The list
// does not own the helpers: each belongs to the control manager that made it.
class TRVControlHelperList
{
public:
    static const QList<TRVUserLogBaseControlHelper *> &helpers();
    static void append(TRVUserLogBaseControlHelper *helper);
    static void remove(TRVUserLogBaseControlHelper *helper);

    // Creates the fixed control helpers for the manager, in their fixed order,
    // and appends them. The order decides which helper claims a signal first.
    static QList<TRVUserLogBaseControlHelper *> createFixedHelpers(TRVOperationChain *chain);
    // Whether the helper is of a class createFixedHelpers makes. The fixed
    // helpers act in their before and after steps only through their data
    // managers, which lets the signal hook skip both steps of a claimed
    // emission when those have neither a pending trigger nor an open record.
    static bool isFixed(const TRVUserLogBaseControlHelper *helper);

    // Changes whenever the list or a helper's claims change: a claimed
    // emission compares it at its end to know whether its helper may have
    // left the list, the control manager to refresh its event table.
    static quint64 generation() { return s_generation; }
    // Also marks the signal hook's claim table for a rebuild.
    static void claimsChanged();

private:
    static quint64 s_generation;
};
