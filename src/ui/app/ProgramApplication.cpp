/*
 * Wraps Qt's event delivery in a catch-all, so an exception escaping a handler becomes a reported
 * error labelled with the object that received the event.
 */
#include "ui/app/ProgramApplication.h"

#include "core/app/basErrors.h"

#include <QWidget>
#include <exception>

namespace kvr {

namespace {

QString nameOf(const QObject* object) {
    if (!object) return {};
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : object->objectName();
}

} // namespace

ProgramApplication::ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString ProgramApplication::sourceOf(const QObject* receiver) {
    const QObject* window = receiver && receiver->isWidgetType() ? static_cast<const QWidget*>(receiver)->window() : nullptr;
    // A non-widget has no window and a top-level widget is its own, so both give one name without
    // a dot; null gives an empty string.
    if (!window || window == receiver) return nameOf(receiver);
    return nameOf(window) + QLatin1Char('.') + nameOf(receiver);
}

bool ProgramApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        basErrors::ReportUncaughtError(sourceOf(receiver), basErrors::toError(e));
    } catch (...) {
        basErrors::ReportUncaughtError(sourceOf(receiver), Error(51, QStringLiteral("Unknown exception")));
    }
    // Reached only after a caught exception; Qt takes the event as not handled.
    return false;
}

} // namespace kvr
