#pragma once
// The program's version text: two-digit major and minor version, then the
// build date. The About box shows it; the options record it as "LastVer".

inline constexpr char kProgramVersion[] = "02.80.20210811";
