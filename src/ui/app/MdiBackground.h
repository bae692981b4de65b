#pragma once

#include <QDateTime>
#include <QObject>
#include <QSize>
#include <QString>

class QFrame;
class QLabel;
class QWidget;

namespace kvr {

// The picture behind the child windows: the box PicRVII with the picture ImgRVII filling it and
// the program's name lblOrvane on it, on the work area's viewport. The picture is read when it
// is first shown, at the size shown, once per size: a hidden box (a window not shown yet, child
// windows open) reads nothing.
class MdiBackground : public QObject {
public:
    explicit MdiBackground(QWidget* viewport);

    QFrame* PicRVII;
    QLabel* ImgRVII;
    QLabel* lblOrvane;

    // Shows the picture in file unless it is the one shown already (same file and time); an empty
    // or unreadable file leaves the picture as it is.
    void show(const QString& file);
    // Places the picture box for a main window windowWidth pixels wide.
    void layout(int windowWidth, double dpi);
    // The picture box's width for a main window width, both in twips.
    static int PictureBoxWidth(int windowWidthTwips);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    QWidget* m_viewport;
    QString m_file;
    QDateTime m_stamp;  // the file's time when it was chosen
    QSize m_fittedSize; // the box the shown picture was scaled for
};

} // namespace kvr
