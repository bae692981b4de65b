// The yardstick of the start-up figure: a bare Qt Widgets program that shows a main window with a
// menu bar and ends as soon as its event loop is idle. It prints the milliseconds from the moment
// in KVR_BENCH_SPAWN_NS (the parent's monotonic clock at the spawn) to idle, its peak memory and
// its CPU time.
// With --painted it waits, as a user does, for the window's first paint before it takes the idle
// moment: on a display server the paint comes after the expose event, which the first idle moment
// of the event loop may precede. With --dialogs it shows and closes two small modal dialogs in turn
// over its shown main window (as a start with a start-up window and a choice does), each closed once
// painted, and ends at the next idle moment.

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <utility>
#include <ctime>
#include <sys/resource.h>

namespace {

// Runs `then` once, at the first idle moment after the window's first paint.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::function<void()> then) : m_then(std::move(then)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_then) QTimer::singleShot(0, this, std::exchange(m_then, {}));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_then;
};

void printFigures() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const double spawn = qEnvironmentVariable("KVR_BENCH_SPAWN_NS").toDouble();
    const double ms = ((now.tv_sec * 1e9 + now.tv_nsec) - spawn) / 1e6;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    std::printf("%.3f %.1f %.3f\n", ms, usage.ru_maxrss / 1024.0, cpu);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    const bool dialogs = argc > 1 && QByteArray(argv[1]) == "--dialogs";
    const bool waitForPaint = argc > 1 && QByteArray(argv[1]) == "--painted";
    QApplication app(argc, argv);
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("Bare"));
    for (const char* title : {"&File", "&Edit", "&View", "&Help"}) {
        QMenu* menu = main.menuBar()->addMenu(QString::fromLatin1(title));
        menu->addAction(QStringLiteral("&Open"));
        menu->addAction(QStringLiteral("E&xit"));
    }
    const auto done = [&app] {
        printFigures();
        app.quit();
    };
    PaintWatch watch(done);
    if (waitForPaint) main.installEventFilter(&watch);
    main.resize(1024, 720);
    main.show();
    if (dialogs) {
        // Each dialog shown modally, painted, then closed from inside its own event loop.
        for (const char* text : {"Starting...", "Choose a swimmer"}) {
            QDialog dialog(&main);
            auto* layout = new QVBoxLayout(&dialog);
            layout->addWidget(new QLabel(QString::fromLatin1(text), &dialog));
            auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
            layout->addWidget(buttons);
            PaintWatch close([&dialog] { dialog.accept(); });
            dialog.installEventFilter(&close);
            dialog.exec();
        }
    }
    // A zero timer runs once the events of the first show (or after the dialogs) have been handled.
    if (!waitForPaint) QTimer::singleShot(0, &app, done);
    return QApplication::exec();
}
