#pragma once

#include <functional>
#include <utility>

class QDialog;

namespace kvr {

// The set-up a modal dialog does once, on its first show or sooner when a command needs it done
// before the dialog shows. (Alt+C closes every dialog through the program's key handling.)

// The once-only set-up of a dialog, kept as a member of it.
class DialogStart {
public:
    explicit DialogStart(QDialog* dialog) : m_dialog(dialog) {}

    // True the first time it is asked only: the set-up runs now.
    bool begin() { return !std::exchange(m_begun, true); }
    bool begun() const { return m_begun; }

    // For the dialog's showEvent, after the base class placed it: on the first show, unless begun
    // before, runs setUp; when setUp answers false the dialog is rejected once the show is over.
    void shown(const std::function<bool()>& setUp);

private:
    QDialog* m_dialog;
    bool m_begun = false;
};

} // namespace kvr
