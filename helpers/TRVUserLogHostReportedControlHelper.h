#pragma once

#include "TRVUserLogBaseControlHelper.h"

#include <bitset>
#include <initializer_list>

// Common ground of the helpers whose controls report their own actions: the
// control implements one host interface (caption and state) and sends itself
// a begin event, then the end event of the next type number.
class TRVUserLogHostReportedControlHelper : public TRVUserLogBaseControlHelper
{
    Q_OBJECT
public:
    // How to reach the host interface of a control; built by hostInterface<I>().
    struct HostInterface
    {
        bool (*implementedBy)(QObject *control);
        QString (*caption)(QObject *control);
        QString (*state)(QObject *control);
    };

    template <class Interface>
    static HostInterface hostInterface()
    {
        return {
            [](QObject *control) { return dynamic_cast<Interface *>(control) != nullptr; },
            [](QObject *control) {
                Interface *host = dynamic_cast<Interface *>(control);
                return host ? host->logCaption() : QString();
            },
            [](QObject *control) {
                Interface *host = dynamic_cast<Interface *>(control);
                return host ? host->logState() : QString();
            },
        };
    }

    bool isMatchWidget(QObject *obj) override;
    // What the control reports at begin time, whatever the hint.
    QString controlCaption(QObject *control, const QVariant &hint) override;
    // What the control reports at end time.
    QString controlState(QObject *control) override;

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    TRVUserLogHostReportedControlHelper(TRVOperationChain *chain, const HostInterface &host,
                                        std::initializer_list<int> beginTypes);

private:
    // The host's begin and end events lie in one small range of type numbers.
    static constexpr int FirstHostEventType = 5539;
    static constexpr int LastHostEventType = 5574;
    static constexpr std::size_t HostEventTypeCount = LastHostEventType - FirstHostEventType + 1;

    HostInterface m_host;
    std::bitset<HostEventTypeCount> m_beginTypes;
    std::bitset<HostEventTypeCount> m_endTypes;
};
