#pragma once
// "使用するDLLとその設定": which archiver libraries are loaded at the next
// start (the option "ArchiverDLL": a load mode and a bit per library) and
// the libraries' own configuration dialogs. OK stores the choices in the
// option values; Cancel changes nothing. Our libraries have no settings:
// their configuration buttons say so. The loaded wrappers come from
// whoever holds them, through ZQArchiverWrappers. User-interface thread.

#include "platform/WinTypes.h"
#include "ui/framework/ZQDialog.h"

class ZQArchiver;

/// The archiver wrappers loaded at start-up.
class ZQArchiverWrappers {
public:
    virtual ~ZQArchiverWrappers() = default;
    /// The wrapper of the library with the "ArchiverDLL" bit `library`
    /// (ZQOptions::kDllUnlha32, ...); null when it is not loaded.
    virtual ZQArchiver* Find(plat::DWORD library) = 0;
};

class COptionDllDlg : public ZQDialog {
public:
    static constexpr int kTemplateId = 183;
    static constexpr int kModeNone = 1591;
    static constexpr int kModeAuto = 1456;
    static constexpr int kModeEach = 1457;

    COptionDllDlg();

    /// Null: no wrapper is loaded, no configuration button works.
    ZQArchiverWrappers* wrappers = nullptr;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(ZQDataExchange& dx) override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

private:
    ZQArchiver* UsableWrapper(plat::DWORD library) const;
    void EnableUseBoxes(bool enable);

    int m_mode = 0;
    int m_use[7] = {};
};
