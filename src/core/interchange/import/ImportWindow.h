#pragma once

#include <QString>

// What the import passes show and ask of the import window. The window implements it; every
// member has a do-nothing default so that a pass also runs without a window.
namespace kvr::import {

class ImportWindow {
public:
    virtual ~ImportWindow() = default;
    // Progress panel (SSPProgress)
    virtual void setProgressVisible(bool) {}
    virtual void setFloodPercent(int) {}
    // First panel of the status bar (StatusBarImport)
    virtual void setStatusText(const QString&) {}
    // lblInfo(0..3), lblRecs(0..4), lblChecked(0..5), lblImported(0..5), lblRank
    virtual void setInfo(int, const QString&) {}
    virtual void setRecsCaption(int, const QString&) {}
    virtual void showCheckedCount(int, int) {}
    virtual void showImportedCount(int, int) {}
    virtual void setRankVisible(bool) {}
    // cmdImp(1): disabled while ranking, then captioned "Close"
    virtual void setCancelEnabled(bool) {}
    virtual void setCancelCaption(const QString&) {}
    // Lets window events through once; the window's cancel answers by returning false (gBusy
    // cleared). Called after every line of a long pass.
    virtual bool letEventsThrough() { return true; }
};

} // namespace kvr::import
