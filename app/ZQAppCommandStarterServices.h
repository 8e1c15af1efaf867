#pragma once
// The command starters' dialogs with the services object's list of recent
// destinations: the directory history, where the destinations of copies,
// moves, archives and new folders go first and are saved with it
// (history_dir.xml). User-interface thread only.

#include "ui/dialogs/ZQQtCommandStarterServices.h"

class ZQAppCommandStarterServices final : public ZQQtCommandStarterServices {
public:
    /// First in the services object's directory history; false once the
    /// services have shut down.
    bool RecordDestination(const ZQPath& directory) override;
};
