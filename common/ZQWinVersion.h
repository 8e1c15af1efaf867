#pragma once
// The system-version questions that some Parts of the program still ask.
// This system behaves as the NT line in every respect they test for
// (Unicode file lists, case-only renames, long names).

inline constexpr bool IsWindowsNT()
{
    return true;
}

inline constexpr bool IsWindows95()
{
    return false;
}

inline constexpr bool IsWindowsMe()
{
    return false;
}
