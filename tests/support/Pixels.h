#pragma once

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace kvrtest {

// The pixels in which two pictures differ; -1 when their sizes differ.
inline int differingPixels(const QImage& want, const QImage& got) {
    if (want.size() != got.size()) return -1;
    int differing = 0;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (want.pixel(x, y) != got.pixel(x, y)) ++differing;
    return differing;
}

// A widget painted with the keyboard in it (in the active window), as a picture.
inline QImage shotWithKeyboard(QWidget& widget) {
    QApplication::setActiveWindow(widget.window());
    widget.setFocus();
    QApplication::processEvents();
    return widget.grab().toImage();
}

} // namespace kvrtest
