#pragma once
// A list of texts of a fixed size kept in the registry through the profile
// calls: one REG_SZ value per entry in a section of the application key,
// named after the entry's index right-aligned in three columns ("  0",
// " 10", "123"). The base of the input histories and of the per-drive
// directory table.
//
// A value type. One object must not be used from two threads at once.

#include <string>
#include <vector>

class ZQStringList {
public:
    ZQStringList() = default;
    virtual ~ZQStringList() = default;
    ZQStringList(const ZQStringList&) = default;
    ZQStringList& operator=(const ZQStringList&) = default;

    /// Truncates the list to `size` entries or pads it with empty texts; a
    /// negative size counts as 0.
    virtual void Resize(int size);
    /// Writes every entry under its key; false when one could not be stored.
    virtual bool Save(const std::string& section) const;
    /// Reads as many entries as the list holds; a missing value gives "".
    virtual void Load(const std::string& section);

    int GetSize() const { return static_cast<int>(m_strings.size()); }
    /// The entry at `index`; "" outside the list.
    const std::string& GetAt(int index) const;

    /// The value name of entry `index`: 0 ⇒ "  0", 10 ⇒ " 10", 123 ⇒ "123".
    static std::string KeyOf(int index);

protected:
    std::vector<std::string> m_strings;
};
