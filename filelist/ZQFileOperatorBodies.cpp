#include "filelist/ZQFileOperatorBodies.h"

#include "filelist/ZQFileOperator.h"
#include "filelist/detail/ZQNotBuiltYet.h"

#include <atomic>

namespace {

int NotBuilt(const std::string& what)
{
    zqfilelist::detail::SayNotBuiltYet(what);
    return ZQFileOperator::kFailed;
}

ZQFileOperatorBodies g_defaults;
std::atomic<ZQFileOperatorBodies*> g_installed{nullptr};

}  // namespace

int ZQFileOperatorBodies::CopyMarked(ZQFileOperator&, const std::string&)
{
    return NotBuilt("コピー");
}

int ZQFileOperatorBodies::MoveMarked(ZQFileOperator&, const std::string&)
{
    return NotBuilt("移動");
}

int ZQFileOperatorBodies::DeleteMarked(ZQFileOperator&)
{
    return NotBuilt("削除");
}

int ZQFileOperatorBodies::RecycleMarked(ZQFileOperator&)
{
    return NotBuilt("ごみ箱削除");
}

int ZQFileOperatorBodies::SetTimestampsOfMarked(ZQFileOperator&)
{
    return NotBuilt("タイムスタンプ変更");
}

int ZQFileOperatorBodies::SetAttributesOfMarked(ZQFileOperator&)
{
    return NotBuilt("属性変更");
}

int ZQFileOperatorBodies::RenameMarked(ZQFileOperator&)
{
    return NotBuilt("名前の変更");
}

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

int ZQFileOperatorBodies::WriteSortOrderOfDirectory(ZQFileOperator&)
{
    return NotBuilt("ソート順の書き込み");
}

int ZQFileOperatorBodies::CopyMovePathList(const ZQPath&, plat::DWORD effect, const std::vector<std::string>&,
                                           ZQFileOperator&)
{
    return NotBuilt((effect & ZQFileOperator::kDropEffectMove) ? "ファイルの移動" : "ファイルのコピー");
}

int ZQFileOperatorBodies::CreateShortcuts(const ZQPath&, const std::vector<std::string>&, ZQFileOperator&)
{
    return NotBuilt("ショートカットの作成");
}

ZQFileOperatorBodies& FileOperatorBodies()
{
    ZQFileOperatorBodies* bodies = g_installed.load(std::memory_order_acquire);
    return bodies ? *bodies : g_defaults;
}

ZQFileOperatorBodies* SetFileOperatorBodies(ZQFileOperatorBodies* bodies)
{
    return g_installed.exchange(bodies, std::memory_order_acq_rel);
}
