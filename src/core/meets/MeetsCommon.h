#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace kvr {
class Prompt;
}

// Shared pieces of the meets, events and entries rules: the answer of an operation that the user
// may be refused, and small value helpers.
namespace kvr::meets {

// What an operation that can be refused answers: ok, or the message the window shows (OK box).
// An empty message with ok false means the user declined a question: nothing to show.
struct Outcome {
    bool ok = false;
    QString message;

    static Outcome success() { return {true, {}}; }
    static Outcome refused(const QString& text) { return {false, text}; }
    static Outcome declined() { return {false, {}}; }
};

// A Yes/No question through the prompt layer; true for Yes. A question whose Yes deletes (destroys)
// has No as its default, so that Enter alone never deletes.
bool askYesNo(Prompt& prompt, const QString& text, const QString& title, bool destroys = false);

// A date field value: the date, or an invalid date for Null, empty text or the empty date 1900-01-01.
QDate dateOf(const QVariant& value);

// The first letter of a course rule ("YO" gives "Y"), upper case.
QString courseLetter(const QString& courseRule);

// The distance part of a substitute meet event number (the stroke number is added to it):
// 10 for 25, 15 for 50, ... 55 for 1650, else the distance in lengths of 25.
int eventDistanceCode(int distance);

} // namespace kvr::meets
