/*
 * Converts names for display one character at a time. On the way back it keeps the original bytes
 * of the unchanged prefix and suffix and takes the middle as typed.
 */
#include "ui/dialogs/ZQShownName.h"

#include "common/text/ZQTextWidth.h"
#include "platform/VolumeApi.h"
#include "ui/framework/ZQDataExchange.h"
#include "ui/framework/ZQDialog.h"

#include <string_view>
#include <vector>

namespace {

/// The characters of a text, each as its own piece.
std::vector<std::string_view> Characters(std::string_view text)
{
    std::vector<std::string_view> characters;
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t next = ZQTextWidth::NextChar(text, offset);
        characters.push_back(text.substr(offset, next - offset));
        offset = next;
    }
    return characters;
}

}  // namespace

std::string ZQShownName::Show(const std::string& text)
{
    return plat::NameForDisplay(text);
}

std::string ZQShownName::Restore(const std::string& original, const std::string& shown)
{
    // An untouched box returns at once, without splitting anything into characters.
    if (shown == original)
        return shown;
    const std::vector<std::string_view> kept = Characters(original);
    std::vector<std::string> showing;
    showing.reserve(kept.size());
    for (const std::string_view character : kept)
        showing.push_back(plat::NameForDisplay(character));
    const std::vector<std::string_view> typed = Characters(shown);
    std::size_t front = 0;
    while (front < kept.size() && front < typed.size() && showing[front] == typed[front])
        ++front;
    std::size_t back = 0;
    // The back scan is capped at what the front scan left, so no character counts for both ends;
    // original "a<U+F03A>b" typed as "a:c" gives front 2, back 0 and "a<U+F03A>c".
    while (back < kept.size() - front && back < typed.size() - front &&
           showing[kept.size() - 1 - back] == typed[typed.size() - 1 - back])
        ++back;
    std::string result;
    for (std::size_t i = 0; i < front; ++i)
        result += kept[i];
    // Only the typed middle is taken as typed; when characters were only deleted, front plus back
    // may cover all of typed, and this adds nothing.
    for (std::size_t i = front; i < typed.size() - back; ++i)
        result += typed[i];
    for (std::size_t i = kept.size() - back; i < kept.size(); ++i)
        result += kept[i];
    return result;
}

void ZQShownName::Exchange(ZQDataExchange& dx, int id, const std::string& text)
{
    if (!dx.m_bSaveAndValidate)
        dx.GetDialog().SetDlgItemText(id, Show(text));
}
