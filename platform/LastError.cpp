/*
 * Keeps a per-thread last error code, maps error codes to fixed message texts, and holds a
 * process-wide list of injected test faults. InjectFault and ClearFaults change that list under a
 * mutex and keep an atomic flag saying whether any fault is pending. detail::Faulted reads the
 * flag first, so the common path takes no lock. It then takes the first matching fault, counts it
 * down, and sets the last error to its code.
 */
#include "platform/LastError.h"

#include "platform/detail/Errors.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace plat {
namespace {

// Each thread has its own copy, so a failure on one thread never changes what another reads.
thread_local DWORD t_lastError = ERROR_SUCCESS;

struct MessageText {
    DWORD code;
    const char* text;
};

// Searched in order by FormatMessage; a code not listed gets the generic text built from its
// number.
constexpr MessageText kMessages[] = {
    {ERROR_SUCCESS, "この操作を正しく終了しました。"},
    {ERROR_INVALID_FUNCTION, "ファンクションが間違っています。"},
    {ERROR_FILE_NOT_FOUND, "指定されたファイルが見つかりません。"},
    {ERROR_PATH_NOT_FOUND, "指定されたパスが見つかりません。"},
    {ERROR_TOO_MANY_OPEN_FILES, "システムはファイルを開くことができません。"},
    {ERROR_ACCESS_DENIED, "アクセスが拒否されました。"},
    {ERROR_INVALID_HANDLE, "ハンドルが無効です。"},
    {ERROR_NOT_ENOUGH_MEMORY, "このコマンドを実行するのに十分な記憶域がありません。"},
    {ERROR_INVALID_DRIVE, "指定されたドライブが見つかりません。"},
    {ERROR_CURRENT_DIRECTORY, "ディレクトリを削除できません。"},
    {ERROR_NOT_SAME_DEVICE, "システムはファイルを異なるディスク ドライブに移動できません。"},
    {ERROR_NO_MORE_FILES, "これ以上ファイルはありません。"},
    {ERROR_WRITE_PROTECT, "メディアは書き込み禁止になっています。"},
    {ERROR_NOT_READY, "デバイスの準備ができていません。"},
    {ERROR_SHARING_VIOLATION, "プロセスはファイルにアクセスできません。別のプロセスが使用中です。"},
    {ERROR_LOCK_VIOLATION,
     "プロセスはファイルにアクセスできません。別のプロセスがファイルの一部をロックしています。"},
    {ERROR_HANDLE_EOF, "ファイルの終わりに到達しました。"},
    {ERROR_HANDLE_DISK_FULL, "ディスクがいっぱいです。"},
    {ERROR_NOT_SUPPORTED, "要求はサポートされていません。"},
    {ERROR_BAD_NETPATH, "ネットワーク パスが見つかりません。"},
    {ERROR_FILE_EXISTS, "ファイルが存在します。"},
    {ERROR_INVALID_PARAMETER, "パラメーターが間違っています。"},
    {ERROR_BROKEN_PIPE, "パイプは終了しました。"},
    {ERROR_DISK_FULL, "ディスクに十分な空き領域がありません。"},
    {ERROR_INSUFFICIENT_BUFFER, "システム コールに渡されるデータ領域が小さすぎます。"},
    {ERROR_INVALID_NAME, "ファイル名、ディレクトリ名、またはボリューム ラベルの構文が間違っています。"},
    {ERROR_DIR_NOT_EMPTY, "ディレクトリが空ではありません。"},
    {ERROR_BAD_PATHNAME, "指定されたパスは無効です。"},
    {ERROR_BUSY, "要求されたリソースは使用中です。"},
    {ERROR_ALREADY_EXISTS, "既に存在するファイルを作成することはできません。"},
    {ERROR_BAD_EXE_FORMAT, "有効なアプリケーションではありません。"},
    {ERROR_FILENAME_EXCED_RANGE, "ファイル名または拡張子が長すぎます。"},
    {ERROR_FILE_TOO_LARGE, "ファイル サイズが制限値を超えているため、保存できません。"},
    {ERROR_DIRECTORY, "ディレクトリ名が無効です。"},
    {ERROR_OPERATION_ABORTED, "スレッドの終了またはアプリケーションの要求によって、I/O 処理は中止されました。"},
    {ERROR_NO_UNICODE_TRANSLATION, "ターゲットのマルチバイト コード ページにユニコード文字のマッピングが存在しません。"},
    {ERROR_NO_ASSOCIATION, "指定されたファイルに対して、この操作に関連付けられたアプリケーションがありません。"},
    {ERROR_IO_DEVICE, "I/O デバイス エラーが発生したため、要求を実行できませんでした。"},
    {ERROR_CANCELLED, "操作はユーザーによって取り消されました。"},
    {ERROR_REQUEST_ABORTED, "要求は中止されました。"},
    {ERROR_CANT_RESOLVE_FILENAME, "ファイル名をシステムで解決できません。"},
};

struct Fault {
    std::string call;
    DWORD code;
    std::string pathPart;
    // A positive count drops by one per failed call, and the entry is removed at zero; a negative
    // count never drops.
    int remaining;  // -1: until cleared
};

// Injected faults are rare and the check sits on every plat call, so a flag
// keeps the common case free of the lock.
std::mutex g_faultsLock;
std::vector<Fault> g_faults;
std::atomic<bool> g_anyFaults{false};

char FoldAscii(char c)
{
    // Only ASCII letters fold; bytes of multi-byte characters are compared exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ContainsIgnoringCase(const std::string& text, const std::string& part)
{
    const auto found = std::search(text.begin(), text.end(), part.begin(), part.end(),
                                   [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
    // The empty check matters when both are empty: std::search then returns text.begin(), which
    // equals text.end(), so an empty part would otherwise not match an empty path.
    return found != text.end() || part.empty();
}

}  // namespace

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD code)
{
    t_lastError = code;
}

std::string FormatMessage(DWORD code)
{
    for (const auto& message : kMessages) {
        if (message.code == code)
            return message.text;
    }
    return "不明なエラーです (エラー コード " + std::to_string(code) + ")。";
}

void InjectFault(const std::string& call, DWORD code, const std::string& pathPart, int count)
{
    // A stored count of 0 would never be counted down by Faulted (it only decrements positive
    // counts), so it would fail every call like -1.
    if (count == 0)
        return;
    std::lock_guard lock(g_faultsLock);
    g_faults.push_back(Fault{call, code, pathPart, count});
    g_anyFaults = true;
}

void ClearFaults()
{
    std::lock_guard lock(g_faultsLock);
    g_faults.clear();
    g_anyFaults = false;
}

namespace detail {

bool Faulted(const char* call, const std::string& path)
{
    // The flag is read without the lock, so a fault injected concurrently may be missed by a call
    // already past this check.
    if (!g_anyFaults)
        return false;
    std::lock_guard lock(g_faultsLock);
    for (auto it = g_faults.begin(); it != g_faults.end(); ++it) {
        // Faults are tried in injection order, so the first matching entry wins and later ones for
        // the same call wait.
        if (it->call != call || !ContainsIgnoringCase(path, it->pathPart))
            continue;
        const DWORD code = it->code;
        // With a count of 2, the first match leaves 1 and the second erases the entry; the loop
        // returns right after erase, so the invalidated iterator is never used.
        if (it->remaining > 0 && --it->remaining == 0)
            g_faults.erase(it);
        g_anyFaults = !g_faults.empty();
        SetLastError(code);
        return true;
    }
    return false;
}

}  // namespace detail
}  // namespace plat
