/*
 * Every method call on the object's path passes through here. Calls for its interface, or calls
 * with no interface whose member is one of its methods, are either handed to ZQDisplayDialogs when
 * they ask for a dialog on another display, or queued. The first queued call drains the queue,
 * answering each call with Answer. Calls that arrive from inside a running dialog's loop only join
 * the queue. m_running and m_reportedBusy together give the busy handler a single true when work
 * starts and a single false when it ends, counting other-display dialogs as work.
 */
#include "vexset/ZQConfigBusObject.h"

#include "resources/ZQVexsetIntrospection.h"
#include "vexset/CZQConfig.h"
#include "vexset/ZQDialogOwner.h"
#include "vexset/ZQDisplayDialogs.h"

#include <QDBusError>

#include <array>
#include <optional>
#include <string>

namespace {

/// The settings methods: they answer nothing, and take the caller's window
/// and display, or nothing.
struct DialogMethod {
    const char* name;
    void (CZQConfig::*run)();
};

// Each name is at once the bus member and the key that RunDialog and the dialog switch look up;
// the comparison is exact, so a name must match the interface's member spelling.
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

// The error reply names the member, the signature it expects and the one it got; for example,
// GetKeyCodeOf sent with an int reports (s) expected and (i) given.
QDBusMessage BadArguments(const QDBusMessage& call, const char* signature)
{
    return call.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("%1 の引数は (%2) です。(%3) は受け付けません")
                                                              .arg(call.member(), QLatin1String(signature),
                                                                   call.signature()));
}

/// The owner window and display a dialog call names: none, (t) or (ts).
struct DialogCaller {
    unsigned long long owner = 0;
    std::string display;
};

// Indexing `arguments` is safe because each branch checks the signature first. Any other
// signature, such as "s" or "tt", gives none, which the callers treat as bad arguments; "t" leaves
// the display empty, which means this program's display.
std::optional<DialogCaller> DialogCallerOf(const QDBusMessage& call)
{
    const QString signature = call.signature();
    const QVariantList arguments = call.arguments();
    if (signature.isEmpty())
        return DialogCaller{};
    if (signature == QLatin1String("t"))
        return DialogCaller{arguments[0].toULongLong(), {}};
    if (signature == QLatin1String("ts"))
        return DialogCaller{arguments[0].toULongLong(), arguments[1].toString().toStdString()};
    return std::nullopt;
}

const DialogMethod* FindDialogMethod(const QString& member)
{
    for (const DialogMethod& method : kDialogMethods)
        if (member == QLatin1String(method.name))
            return &method;
    return nullptr;
}

// Lets a call that names no interface through only when its member is one of the object's methods.
bool IsOurMethod(const QString& member)
{
    return FindDialogMethod(member) || member == QLatin1String(kFunctionStringOf) || member == QLatin1String(kKeyCodeOf);
}

}  // namespace

ZQConfigBusObject::ZQConfigBusObject(CZQConfig& config, const std::string& program)
    : m_config(config), m_otherDisplays(std::make_unique<ZQDisplayDialogs>(program))
{
}

ZQConfigBusObject::~ZQConfigBusObject() = default;

bool ZQConfigBusObject::RunDialog(CZQConfig& config, const std::string& method, unsigned long long owner)
{
    const DialogMethod* found = FindDialogMethod(QString::fromStdString(method));
    if (!found)
        return false;
    const ZQDialogOwner keptAbove(owner);
    (config.*found->run)();
    return true;
}

bool ZQConfigBusObject::IsBusy() const
{
    return m_running || m_otherDisplays->Running() > 0;
}

void ZQConfigBusObject::ReportBusy()
{
    // Only changes are reported: a second other-display dialog starting while one already runs
    // leaves IsBusy true, so nothing is said.
    if (IsBusy() == m_reportedBusy)
        return;
    m_reportedBusy = !m_reportedBusy;
    if (m_busy)
        m_busy(m_reportedBusy);
}

QString ZQConfigBusObject::introspect(const QString&) const
{
    // The bus library wraps the interfaces in the node itself.
    const QString xml = QString::fromUtf8(kVexsetIntrospection);
    // The text kept runs from the first <interface to the end of the last </interface>, so several
    // interfaces survive together; a text without both tags yields an empty description.
    const qsizetype begin = xml.indexOf(QLatin1String("<interface"));
    const QLatin1String endTag("</interface>");
    const qsizetype end = xml.lastIndexOf(endTag);
    if (begin < 0 || end < begin)
        return {};
    return xml.mid(begin, end + endTag.size() - begin) + QLatin1Char('\n');
}

bool ZQConfigBusObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // Signals, replies and errors return false, which leaves them to the bus library.
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    // Introspection and the bus's other standard interfaces are the bus
    // library's to answer.
    const bool ours = message.interface() == QLatin1String(kInterface) ||
                      (message.interface().isEmpty() && IsOurMethod(message.member()));
    if (!ours)
        return false;
    // Dialogs for other displays never enter the queue; they are answered later from the child's
    // callback.
    if (RunOnCallersDisplay(message, connection))
        return true;
    m_waiting.push_back({message, connection});
    // A call that comes while one runs (from inside its dialog's loop)
    // waits; the running one's loop below answers it in turn.
    if (m_running)
        return true;
    // m_running is set before ReportBusy so that IsBusy is already true when the first report is
    // made.
    m_running = true;
    ReportBusy();
    // Answer can re-enter handleMessage through a dialog's loop, which appends to m_waiting; this
    // loop then picks those calls up, so answers go out in the order the calls arrived.
    while (!m_waiting.empty()) {
        Call call = std::move(m_waiting.front());
        m_waiting.pop_front();
        call.connection.send(Answer(call.message));
    }
    // The false report is sent only when no other-display dialog is still running; otherwise that
    // dialog's callback sends it later.
    m_running = false;
    ReportBusy();
    return true;
}

bool ZQConfigBusObject::RunOnCallersDisplay(const QDBusMessage& call, const QDBusConnection& connection)
{
    const std::optional<DialogCaller> caller = DialogCallerOf(call);
    // Only dialog methods with an acceptable signature are considered; a bad signature falls
    // through to the queue, where Answer reports it.
    if (!FindDialogMethod(call.member()) || !caller)
        return false;
    // A display that is given but malformed, such as "abc" with no ":number", is refused here, and
    // returning true keeps the call out of the queue.
    if (!caller->display.empty() && !ZQDisplayDialogs::IsDisplayName(caller->display)) {
        connection.send(call.createErrorReply(QDBusError::InvalidArgs,
                                              QStringLiteral("%1: \"%2\" はディスプレイ名ではありません")
                                                  .arg(call.member(), QString::fromStdString(caller->display))));
        return true;
    }
    // An empty display, or the program's own display ignoring the screen, runs here on the queue.
    if (!ZQDisplayDialogs::IsOtherDisplay(caller->display))
        return false;
    // The lambda captures the message and connection by value, because the answer may be sent long
    // after this function has returned.
    const auto answer = [call, connection](bool ran) {
        connection.send(ran ? call.createReply()
                            : call.createErrorReply(QDBusError::Failed,
                                                    QStringLiteral("%1 を実行できませんでした").arg(call.member())));
    };
    // When the child ends, the callback answers the call and then updates the busy state, which
    // may now turn idle.
    const bool started = m_otherDisplays->Start(call.member().toStdString(), caller->owner, caller->display,
                                                [this, answer](bool ran) {
                                                    answer(ran);
                                                    ReportBusy();
                                                });
    // A child that could not be started is answered with Failed at once; ReportBusy below then
    // finds no change.
    if (!started)
        answer(false);
    ReportBusy();
    return true;
}

QDBusMessage ZQConfigBusObject::Answer(const QDBusMessage& call)
{
    const QString member = call.member();
    const QString signature = call.signature();
    const QVariantList arguments = call.arguments();
    try {
        if (FindDialogMethod(member)) {
            // The file manager adds its main window, which the dialog
            // stays above, and its display; other callers call without.
            const std::optional<DialogCaller> caller = DialogCallerOf(call);
            if (!caller)
                return BadArguments(call, "");
            // The member already matched, so RunDialog's result carries no new information here.
            RunDialog(m_config, member.toStdString(), caller->owner);
            return call.createReply();
        }
        if (member == QLatin1String(kFunctionStringOf)) {
            if (signature != QLatin1String("ii"))
                return BadArguments(call, "ii");
            // An unbound key and a missing key file both answer an empty string.
            const auto text = m_config.GetFunctionStringOf(arguments[0].toInt(), arguments[1].toInt());
            return call.createReply(QString::fromStdString(text.value_or(std::string())));
        }
        if (member == QLatin1String(kKeyCodeOf)) {
            if (signature != QLatin1String("s"))
                return BadArguments(call, "s");
            const auto key = m_config.GetKeyCodeOf(arguments[0].toString().toStdString());
            // No key found answers the pair (0, 0).
            const CZQConfig::KeyCode answer = key.value_or(CZQConfig::KeyCode{});
            return call.createReply(QVariantList{answer.shift, answer.virtualKey});
        }
    } catch (...) {
        return call.createErrorReply(QDBusError::Failed, QStringLiteral("%1 を実行できませんでした").arg(member));
    }
    // This point is reached only by a call that names the interface with a member it does not
    // have.
    return call.createErrorReply(QDBusError::UnknownMethod,
                                 QStringLiteral("%1 に %2 というメソッドはありません").arg(QLatin1String(kInterface), member));
}
