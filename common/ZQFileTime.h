#pragma once
// A file time stamp: 100-nanosecond intervals since 1601-01-01 UTC, kept
// inside the range the FAT file system can hold (local 1980-01-01 00:00:00
// to 2107-12-31 23:59:58, checked with the current zone rules). Every
// setter except SetDosDateTime clamps: a value outside the range becomes
// the zero time, which means unknown and prints as such. Offers the local
// calendar fields and the fixed-width texts the file views print.
//
// A value type; copy it freely.

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

class ZQFileTime {
public:
    /// The zero time (unknown).
    ZQFileTime() = default;
    /// Copies `time`, then clamps.
    explicit ZQFileTime(const plat::FILETIME& time);

    /// Copies, then clamps.
    ZQFileTime& operator=(const plat::FILETIME& time);
    ZQFileTime& operator=(const ZQFileTime& other);
    ZQFileTime(const ZQFileTime& other) = default;

    const plat::FILETIME& GetFileTime() const { return m_time; }
    bool IsZero() const { return m_time.dwLowDateTime == 0 && m_time.dwHighDateTime == 0; }

    /// A local calendar time.
    void SetLocal(int year, int month, int day, int hour, int minute, int second);
    /// Local 1980-01-01 00:00:00: the time of items whose time is not known yet.
    void SetDefault();
    /// A local DOS date and time (as archives store them). Not clamped.
    /// False when the fields are not a valid date and time.
    bool SetDosDateTime(plat::WORD dosDate, plat::WORD dosTime);
    /// A local calendar time (wYear..wSecond; milliseconds kept).
    void SetTime(const plat::SYSTEMTIME& local);

    // Local calendar fields.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;

    bool operator<(const ZQFileTime& other) const;
    bool operator==(const ZQFileTime& other) const;
    bool operator!=(const ZQFileTime& other) const { return !(*this == other); }
    /// This minus other, in 100-nanosecond units.
    std::int64_t operator-(const ZQFileTime& other) const;

    // Texts in local time. Each writer appends to `out` and returns the
    // display columns written, which are fixed per form; the zero time
    // writes the "unknown" text of the same width.

    /// "2024/03/05"; zero: " （不明） ". 10 columns.
    std::size_t FormatDate(std::string& out) const;
    std::string FormatDate() const;
    /// "24/03/05"; zero: "（不明）". 8 columns. The short year is year mod 100.
    std::size_t FormatShortDate(std::string& out) const;
    /// "09:07:03"; zero: "（不明）". 8 columns.
    std::size_t FormatTime(std::string& out) const;
    std::string FormatTimeText() const;
    /// "24/03/05 09:07:03"; zero: "（ﾀｲﾑｽﾀﾝﾌﾟ不明） ". 17 columns.
    std::size_t FormatDateTime(std::string& out) const;
    std::string FormatDateTimeText() const;

private:
    friend ZQFileTime GetFileLastWriteTime(const std::string& path);
    friend bool GetFileTimes(const std::string& path, ZQFileTime* creation, ZQFileTime* access,
                             ZQFileTime* write);

    void Clamp();
    plat::SYSTEMTIME GetLocalFields() const;

    plat::FILETIME m_time;
};

/// The file's last-write time as the system reports it; local 1980-01-01
/// 00:00:00 when the file cannot be opened. Directories work too.
ZQFileTime GetFileLastWriteTime(const std::string& path);
/// Reads the three times as the system reports them; a null pointer skips
/// one. False when the file cannot be opened or read.
bool GetFileTimes(const std::string& path, ZQFileTime* creation, ZQFileTime* access, ZQFileTime* write);
/// Writes the three times; a null pointer or a zero time leaves one unchanged.
bool SetFileTimes(const std::string& path, const ZQFileTime* creation, const ZQFileTime* access,
                  const ZQFileTime* write);
