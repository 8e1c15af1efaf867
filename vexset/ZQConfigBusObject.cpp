#include "vexset/ZQConfigBusObject.h"

#include "resources/ZQVexsetIntrospection.h"
#include "vexset/CZQConfig.h"
#include "vexset/ZQDialogOwner.h"

#include <QDBusError>

#include <array>

namespace {

/// The methods that take no arguments and answer nothing.
struct DialogMethod {
    const char* name;
    void (CZQConfig::*run)();
};

constexpr std::array<DialogMethod, 6> kDialogMethods = {{
    {"ShowDefaultTextEditorDlg", &CZQConfig::ShowDefaultTextEditorDlg},
    {"ShowDefaultTextViewerDlg", &CZQConfig::ShowDefaultTextViewerDlg},
    {"ShowKeyBindDlg", &CZQConfig::ShowKeyBindDlg},
    {"ShowMouseOptionDlg", &CZQConfig::ShowMouseOptionDlg},
    {"ShowOtherOptionsDlg", &CZQConfig::ShowOtherOptionsDlg},
    {"ShowKeyBindList", &CZQConfig::ShowKeyBindList},
}};

constexpr char kFunctionStringOf[] = "GetFunctionStringOf";
constexpr char kKeyCodeOf[] = "GetKeyCodeOf";

bool IsOurMethod(const QString& member)
{
    for (const DialogMethod& method : kDialogMethods)
        if (member == QLatin1String(method.name))
            return true;
    return member == QLatin1String(kFunctionStringOf) || member == QLatin1String(kKeyCodeOf);
}

QDBusMessage BadArguments(const QDBusMessage& call, const char* signature)
{
    return call.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("%1 の引数は (%2) です。(%3) は受け付けません")
                                                              .arg(call.member(), QLatin1String(signature),
                                                                   call.signature()));
}

}  // namespace

ZQConfigBusObject::ZQConfigBusObject(CZQConfig& config) : m_config(config) {}

QString ZQConfigBusObject::introspect(const QString&) const
{
    // The bus library wraps the interfaces in the node itself.
    const QString xml = QString::fromUtf8(kVexsetIntrospection);
    const qsizetype begin = xml.indexOf(QLatin1String("<interface"));
    const QLatin1String endTag("</interface>");
    const qsizetype end = xml.lastIndexOf(endTag);
    if (begin < 0 || end < begin)
        return {};
    return xml.mid(begin, end + endTag.size() - begin) + QLatin1Char('\n');
}

bool ZQConfigBusObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    // Introspection and the bus's other standard interfaces are the bus
    // library's to answer.
    const bool ours = message.interface() == QLatin1String(kInterface) ||
                      (message.interface().isEmpty() && IsOurMethod(message.member()));
    if (!ours)
        return false;
    m_waiting.push_back({message, connection});
    // A call that comes while one runs (from inside its dialog's loop)
    // waits; the running one's loop below answers it in turn.
    if (m_running)
        return true;
    m_running = true;
    if (m_busy)
        m_busy(true);
    while (!m_waiting.empty()) {
        Call call = std::move(m_waiting.front());
        m_waiting.pop_front();
        call.connection.send(Answer(call.message));
    }
    m_running = false;
    if (m_busy)
        m_busy(false);
    return true;
}

QDBusMessage ZQConfigBusObject::Answer(const QDBusMessage& call)
{
    const QString member = call.member();
    const QString signature = call.signature();
    const QVariantList arguments = call.arguments();
    try {
        for (const DialogMethod& method : kDialogMethods) {
            if (member != QLatin1String(method.name))
                continue;
            // The file manager adds its main window, which the dialog
            // stays above; other callers call without it.
            if (!signature.isEmpty() && signature != QLatin1String("t"))
                return BadArguments(call, "");
            const ZQDialogOwner owner(signature.isEmpty() ? 0 : arguments[0].toULongLong());
            (m_config.*method.run)();
            return call.createReply();
        }
        if (member == QLatin1String(kFunctionStringOf)) {
            if (signature != QLatin1String("ii"))
                return BadArguments(call, "ii");
            const auto text = m_config.GetFunctionStringOf(arguments[0].toInt(), arguments[1].toInt());
            return call.createReply(QString::fromStdString(text.value_or(std::string())));
        }
        if (member == QLatin1String(kKeyCodeOf)) {
            if (signature != QLatin1String("s"))
                return BadArguments(call, "s");
            const auto key = m_config.GetKeyCodeOf(arguments[0].toString().toStdString());
            const CZQConfig::KeyCode answer = key.value_or(CZQConfig::KeyCode{});
            return call.createReply(QVariantList{answer.shift, answer.virtualKey});
        }
    } catch (...) {
        return call.createErrorReply(QDBusError::Failed, QStringLiteral("%1 を実行できませんでした").arg(member));
    }
    return call.createErrorReply(QDBusError::UnknownMethod,
                                 QStringLiteral("%1 に %2 というメソッドはありません").arg(QLatin1String(kInterface), member));
}
