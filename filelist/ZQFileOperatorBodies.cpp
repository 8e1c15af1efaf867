/*
 * Supplies the answers the file-command bodies give when nothing else is installed: each one
 * reports through SayNotBuiltYet, naming its operation with a Japanese label, and returns
 * ZQFileOperator::kFailed. The archive commands get these answers on the base class itself, and
 * the remaining commands get them on ZQFileOperatorBodiesStandIn. A single g_standIn object backs
 * the hook, and FileOperatorBodies hands out whatever the hook currently holds.
 */
#include "filelist/ZQFileOperatorBodies.h"

#include "filelist/ZQFileOperator.h"

namespace {

// Every answer goes through here, so the answers differ only in the label shown, and the caller's
// arguments are ignored.
int NotBuilt(const std::string& what)
{
    SayNotBuiltYet(what);
    return ZQFileOperator::kFailed;
}

ZQFileOperatorBodiesStandIn g_standIn;
// g_standIn is handed to the hook when the hook is constructed, so g_standIn must be defined above
// it, because namespace-scope objects in one file initialise in order of definition.
ZQHook<ZQFileOperatorBodies> g_hook("ZQFileOperatorBodies", g_standIn);

}  // namespace

int ZQFileOperatorBodiesStandIn::CopyMarked(ZQFileOperator&, const std::string&)
{
    return NotBuilt("コピー");
}

int ZQFileOperatorBodiesStandIn::MoveMarked(ZQFileOperator&, const std::string&)
{
    return NotBuilt("移動");
}

int ZQFileOperatorBodiesStandIn::DeleteMarked(ZQFileOperator&)
{
    return NotBuilt("削除");
}

int ZQFileOperatorBodiesStandIn::RecycleMarked(ZQFileOperator&)
{
    return NotBuilt("ごみ箱削除");
}

int ZQFileOperatorBodiesStandIn::SetTimestampsOfMarked(ZQFileOperator&)
{
    return NotBuilt("タイムスタンプ変更");
}

int ZQFileOperatorBodiesStandIn::SetAttributesOfMarked(ZQFileOperator&)
{
    return NotBuilt("属性変更");
}

int ZQFileOperatorBodiesStandIn::RenameMarked(ZQFileOperator&)
{
    return NotBuilt("名前の変更");
}

// Because these archive bodies are defined on the base class, they stay in force for any installed
// implementation that does not override them.
int ZQFileOperatorBodies::CompressMarked(ZQFileOperator&, const ZQArchiveRequest&)
{
    return NotBuilt("圧縮");
}

int ZQFileOperatorBodies::ConvertIsh(ZQFileOperator&, const ZQPath&)
{
    return NotBuilt("ISH変換");
}

int ZQFileOperatorBodies::ExtractMarked(ZQFileOperator&, const ZQPath&, bool, bool)
{
    return NotBuilt("解凍");
}

int ZQFileOperatorBodies::SelfExtracting(ZQFileOperator&, const ZQPath&)
{
    return NotBuilt("自己解凍書庫の作成");
}

int ZQFileOperatorBodies::AddPathListToArchive(const ZQArchiveRequest&, plat::DWORD, const std::vector<std::string>&,
                                               ZQFileOperator&)
{
    return NotBuilt("書庫への追加");
}

int ZQFileOperatorBodiesStandIn::WriteSortOrderOfDirectory(ZQFileOperator&)
{
    return NotBuilt("ソート順の書き込み");
}

int ZQFileOperatorBodiesStandIn::CopyMovePathList(const ZQPath&, plat::DWORD effect, const std::vector<std::string>&,
                                           ZQFileOperator&)
{
    // Any effect that has the move bit set is reported as a move, even when other bits are set
    // too.
    return NotBuilt((effect & ZQFileOperator::kDropEffectMove) ? "ファイルの移動" : "ファイルのコピー");
}

int ZQFileOperatorBodiesStandIn::CreateShortcuts(const ZQPath&, const std::vector<std::string>&, ZQFileOperator&)
{
    return NotBuilt("ショートカットの作成");
}

ZQFileOperatorBodies& FileOperatorBodies()
{
    return g_hook.Get();
}

ZQHook<ZQFileOperatorBodies>& FileOperatorBodiesHook()
{
    return g_hook;
}
