// The entry point of the web module (see ui/app/BrowserModule.h), which the program loads at the
// first browser window.
#include "ui/web/frmKVRBrowser.h"

extern "C" Q_DECL_EXPORT void* kvr_browser_windows() {
    static kvr::WebBrowserWindows windows;
    return static_cast<kvr::BrowserWindows*>(&windows);
}
