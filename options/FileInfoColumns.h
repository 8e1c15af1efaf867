#pragma once
// The file-information column settings that a view or dialog keeps under a
// registry section of its own choosing (values "FileInfo", "FileSize",
// "LongNameMax", "ExtNameMax", in this order).

#include <string>

struct FileInfoColumns {
    /// The bounds of the two widths; Load clamps stored values into them.
    static constexpr int kLongNameMin = 8;
    static constexpr int kLongNameMax = 255;
    static constexpr int kExtNameMin = 0;
    static constexpr int kExtNameMax = 254;

    int FileInfo = 13;    ///< which information columns are shown (flags)
    int FileSize = 1;     ///< size column mode
    int LongNameMax = 16; ///< name width
    int ExtNameMax = 5;   ///< extension width

    /// Reads the four values, each with the default above; always true.
    bool Load(const std::string& section);
    void Save(const std::string& section) const;
};
