/*
 * Checks date boxes and places windows and their buttons for the workout dialogs. The date checks
 * share one pattern: on failure they show a message, move the keyboard to the faulty box and
 * return false, so the caller must stop. The layout functions take measures in twips or screen
 * fractions and turn them into pixels.
 */
#include "ui/workouts/WorkoutWindowHelpers.h"

#include "core/app/basUtil.h"
#include "platform/base/Error.h"
#include "platform/grid/Twips.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/DateBox.h"
#include "ui/widgets/WindowFit.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace kvr::basDKUtil {

namespace {

QWidget* required(QWidget& window, const char* name) {
    QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(name));
    // Throwing here lets LayoutButtonBar use the results without null checks.
    if (!w) throw Error(424, QStringLiteral("Object required"));
    return w;
}

} // namespace

bool DatesRead(std::initializer_list<DateBox*> boxes, const QString& message) {
    for (DateBox* box : boxes) {
        if (box->hasDate()) continue;
        // A date outside the box's range is refused with the range.
        MsgBox(box->outOfRange() ? message + QLatin1Char('\r') + box->rangeText() : message, mb::OKOnly);
        box->setFocus();
        // Stops at the first faulty box, so the user gets one message at a time.
        return false;
    }
    // An empty list of boxes also counts as read.
    return true;
}

bool WorkoutDateRead(DateBox* box) {
    if (box->hasDate()) return true;
    MsgBox(box->refusal(QStringLiteral("Workout Date is invalid.")), mb::OKOnly);
    box->setFocus();
    return false;
}

bool RangeDatesRead(DateBox* start, DateBox* end) {
    return DatesRead({start, end}, QStringLiteral("Please enter a valid start and end date."));
}

void PositionForm(QWidget& window, float xFraction, float yFraction) {
    placeAtFractions(&window, double(xFraction), double(yFraction));
}

void LayoutButtonBar(QWidget& window) {
    QWidget* bar = required(window, "vsBottom");
    QWidget* ok = required(window, "cmdSave(0)");
    QWidget* cancel = required(window, "cmdSave(1)");
    const double dpi = bar->logicalDpiX();
    // The layout depends on the bar's present width, so it must be worked out again when that
    // changes. At 96 dpi a pixel is 15 twips: a button of 1100 by 360 twips becomes about 73 by 24
    // pixels.
    const basUtil::OkCancelLayout place = basUtil::LayoutOKCancel(pixelsToTwips(bar->width(), dpi));
    bar->setFixedHeight(twipsToPixels(place.panelHeight, dpi));
    const int top = twipsToPixels(place.buttonTop, dpi);
    const int width = twipsToPixels(place.buttonWidth, dpi);
    const int height = twipsToPixels(place.buttonHeight, dpi);
    ok->setGeometry(twipsToPixels(place.okLeft, dpi), top, width, height);
    cancel->setGeometry(twipsToPixels(place.cancelLeft, dpi), top, width, height);
}

} // namespace kvr::basDKUtil
