#pragma once
// The listing of a network server (\\server): its shares as directories,
// which the user enters like any folder. Otherwise a placeholder: nothing
// is watched and no command is allowed here.

#include "filelist/ZQNullFiles.h"

class ZQNetServerFolders : public ZQNullFiles {
public:
    std::unique_ptr<ZQFileList> Clone() const override;
    std::unique_ptr<ZQFileOperator> NewEmpty() const override;
    /// Lists the shares of the server `path` that are mounted here, as
    /// directories with zero times and size; the real and logical paths
    /// become `path`. False, with no items and ERROR_BAD_NETPATH as the last
    /// read error, when no share of that server can be reached.
    bool Read(const ZQPath& path) override;
    /// The logical path.
    std::string GetDisplayPath() const override;
};
