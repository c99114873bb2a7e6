#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the messages of one logging category while it lives, so a test
// can count the error lines an operation writes. Not nestable.
class PluginMessageCapture
{
public:
    explicit PluginMessageCapture(const char *category = "userlog.error")
        : m_category(category)
    {
        // Make sure the category is on even when the environment turns it off.
        QLoggingCategory::setFilterRules(QStringLiteral("userlog.*=true"));
        current() = this;
        m_previous = qInstallMessageHandler(&PluginMessageCapture::handle);
    }

    ~PluginMessageCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }

    PluginMessageCapture(const PluginMessageCapture &) = delete;
    PluginMessageCapture &operator=(const PluginMessageCapture &) = delete;

    const QStringList &lines() const { return m_lines; }

private:
    static PluginMessageCapture *&current()
    {
        static PluginMessageCapture *capture = nullptr;
        return capture;
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        PluginMessageCapture *capture = current();
        if (capture && context.category && capture->m_category == context.category) {
            capture->m_lines.append(message);
            return;
        }
        if (capture && capture->m_previous)
            capture->m_previous(type, context, message);
    }

    QByteArray m_category;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
