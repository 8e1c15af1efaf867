#pragma once
// Names and paths in edit boxes. A host name may hold characters the
// program carries in a mapped form (":" "?" "*", control characters, bytes
// that are not UTF-8); a box shows them readably, one character for each,
// and what the user leaves in the box is taken back character for
// character, so a name edited in part keeps every byte it was not edited
// in.

#include <string>

class ZQDataExchange;

class ZQShownName {
public:
    ZQShownName() = delete;

    /// The text a box shows for program text: "a<U+F03A>b" ⇒ "a:b".
    static std::string Show(const std::string& text);

    /// The program text for `shown`, what the user left in a box that
    /// showed `original`: the characters kept at both ends are those of
    /// `original`, the ones between as typed.
    /// ("a<U+F03A>b.txt", "a:b.md") ⇒ "a<U+F03A>b.md";
    /// ("a<U+F03A>b", "a:b") ⇒ "a<U+F03A>b"; ("x", "y") ⇒ "y".
    static std::string Restore(const std::string& original, const std::string& shown);

    /// Data exchange of a read-only box: writing shows `text`; reading
    /// leaves `text` as it is.
    static void Exchange(ZQDataExchange& dx, int id, const std::string& text);
};
