#pragma once
// The entry table a library exports: every entry over the library's one
// Library. A library defines ThisLibrary beside its Format and exports
// ArchiverGetEntries answering Entries().

#include "archivers/ArchiverApi.h"
#include "archivers/core/Library.h"

namespace zqarc {

/// The Library of the library being built; defined once per library.
Library& ThisLibrary();

/// Every entry of ArchiverEntries that a Library implements.
const ArchiverEntries* Entries();

}  // namespace zqarc
