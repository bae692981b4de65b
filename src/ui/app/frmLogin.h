#pragma once

#include <QDialog>
#include <array>

class QPushButton;
class QRadioButton;

namespace kvr {

class Workspace;

// The choice of the current swimmer. With no swimmer in the open database it says so and closes;
// with one it takes that swimmer without being seen; with two to four it lists them and waits for a
// choice and OK. Its results are the session's current-swimmer values.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(Workspace& workspace, QWidget* parent = nullptr);

    // Settles the choice; returns once the window has closed (at once with none or one swimmer). The
    // main window's way to ask for the swimmer.
    void Show();

    // Design sizes in twips.
    static constexpr int kOptionTops[4] = {240, 600, 960, 1320};
    static constexpr int kOptionHeight = 255;
    static constexpr int kOptionLeft = 480;
    static constexpr int kOptionWidth = 2895;
    static constexpr int kOkTop = 1800;
    static constexpr int kOkLeft = 1320;
    static constexpr int kOkWidth = 975;
    static constexpr int kOkHeight = 375;
    static constexpr int kDesignWidth = 3855;
    static constexpr int kDesignHeight = 2655;
    // The design's heights are the window's outside: its title bar and borders take this much of them.
    static constexpr int kFrameHeight = 405;

    // The window's outside height and the OK button's top for n listed swimmers (2 to 4), in twips;
    // the window's own room is the height less kFrameHeight.
    static int heightFor(int n);
    static int okTopFor(int n);

private:
    void optAthlete_Click(int index);
    void cmdSave_Click(int index);
    void place(QWidget* w, int left, int top, int width, int height);

    // Controls
    std::array<QRadioButton*, 4> optAthlete{};
    std::array<QPushButton*, 1> cmdSave{};

    Workspace& m_workspace;
};

} // namespace kvr
