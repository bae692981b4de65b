/*
 * Turns a caught exception into a numbered Error, logs it, asks the user and tells the failing
 * code how to go on. toError gives the number, chooseBox the text and buttons, and ErrorHandler
 * maps the pressed button to an answer that ErrorExit::step and guarded() act on. The failing
 * procedure's name travels in gErrSource of the handler session, not in the Error, so it must be
 * set before the error is handled, as HandleAtExit, LogError and ReportUncaughtError do. The
 * registered session and keys are plain pointers shared by all of these.
 */
#include "core/app/basErrors.h"

#include "core/app/AppPaths.h"
#include "core/app/CurrentKeys.h"
#include "core/app/Session.h"
#include "platform/prompt/Prompt.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTextStream>
#include <algorithm>
#include <initializer_list>
#include <new>

namespace kvr::basErrors {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The error handler is the last resort of every layer and is reached from code that holds no
// session: it records the failing procedure in the session and logs the database, swimmer and meet
// of the keys the workspace registered.
Session* s_registered = nullptr;
const CurrentKeys* s_keys = nullptr;

Session& handlerSession() {
    if (s_registered) return *s_registered;
    // Before any workspace exists (the program's first steps) nothing is open to log.
    static Session unregistered;
    // Being static, this session keeps the gErrSource that one call stores until errorDetail reads
    // it in a later one.
    return unregistered;
}

bool among(int n, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), n) != list.end(); }

// The style decides which buttons the user gets, and so which answers ErrorHandler can return.
struct BoxChoice {
    QString message;
    int style;
};

// The message and box style for an error number.
BoxChoice chooseBox(int n) {
    // The first matching list wins. Both numbers toError makes up, 7 and 51, are in this one, so
    // exceptions from the libraries offer Abort, Retry and Ignore.
    if (among(n, {6, 7, 11, 14, 28, 51, 31001}))
        return {QStringLiteral("Serious Windows Error.") + CRLF +
                    QStringLiteral("In most cases, you should Abort your current operation."),
                mb::Critical + mb::AbortRetryIgnore};
    if (among(n, {13, 94})) return {QStringLiteral("Data error."), 50};
    if (among(n, {52, 64})) return {QStringLiteral("That filename is illegal."), 49};
    if (among(n, {53, 58, 59, 63, 67, 70, 75, 76, 321, 322, 31036, 31037}))
        return {QStringLiteral("File Processing Error."), 50};
    if (n == 54) return {QStringLiteral("Can't open your file for that type of access."), 48};
    if (n == 55) return {QStringLiteral("This file is already open."), 48};
    if (n == 57) return {QStringLiteral("Internal disk error."), 48};
    if (n == 61) return {QStringLiteral("Disk is full. Continue?"), 50};
    if (n == 62)
        return {QStringLiteral("This file has a nonstandard end-of-file marker, ") +
                    QStringLiteral("or an attempt was made to read beyond ") +
                    QStringLiteral("the end-of-file marker."),
                50};
    if (n == 68) return {QStringLiteral("That device appears unavailable."), 49};
    if (n == 71) return {QStringLiteral("Insert a disk in the drive and close the door."), 49};
    if (n == 91) return {QStringLiteral("An application error has occurred trying to access data."), 50};
    if (among(n, {460, 481, 485, 520, 521})) {
        QString message = QStringLiteral("Problem with Windows Clipboard.");
        // Reads the source set for this error, so gErrSource has to be stored before chooseBox is
        // called.
        if (handlerSession().gErrSource.contains(QStringLiteral("frmGraph")))
            message += CRLF + QStringLiteral("The Clipboard is used to print the Chart.");
        return {message, 53};
    }
    if (among(n, {482, 483, 484}))
        return {QStringLiteral("Printer Problem.  Try to fix before trying this operation again."), 53};
    return {QStringLiteral("Unknown Error."), 50};
}

} // namespace

// Hands back the displaced pointer for the caller to register again later. The session is not
// owned here: it must be unregistered before it is destroyed, or the next error writes through a
// dangling pointer.
Session* setHandlerSession(Session* session) { return std::exchange(s_registered, session); }

Session* registeredHandlerSession() { return s_registered; }

// The same rule of restoring and lifetime holds as for the session; WriteErrorLog calls into these
// keys on every entry.
const CurrentKeys* setHandlerKeys(const CurrentKeys* keys) { return std::exchange(s_keys, keys); }

const CurrentKeys* registeredHandlerKeys() { return s_keys; }

Error toError(const std::exception& e) {
    // The most specific type is tried first: an Error keeps its own number and description, and
    // only then do memory failures and the remaining exceptions get a number.
    if (const auto* known = dynamic_cast<const Error*>(&e)) return *known;
    if (dynamic_cast<const std::bad_alloc*>(&e)) return Error(7, QStringLiteral("Out of memory"));
    return Error(51, QString::fromLocal8Bit(e.what()));
}

namespace {

// The same text goes into the log and the box. Its closing line break is what WriteErrorLog counts
// on for the empty line in an entry.
QString errorDetail(const Error& error) {
    return QStringLiteral("Error Description: ") + error.description() + CRLF + QStringLiteral("Error Source: ") +
           handlerSession().gErrSource + CRLF + QStringLiteral("Error Number: ") + QString::number(error.number()) + CRLF;
}

} // namespace

namespace {

// A row refused because a row it names is gone is no fault of the program: the user reads which
// row is gone, and the work is left.
bool tellsMissingRow(const Error& error) { return error.number() == err::IntegrityViolation; }

void showMissingRow(const Error& error) { MsgBox(error.description(), mb::OKOnly + mb::Exclamation, kAppTitle); }

} // namespace

int ErrorHandler(bool showBox, const Error& error, bool repeated) {
    // Settled before chooseBox and the log: the answer is Leave with or without a box, since
    // running the statement again would name the same missing row.
    if (tellsMissingRow(error)) {
        if (showBox) showMissingRow(error);
        return Leave;
    }
    const int n = error.number();
    const BoxChoice box = chooseBox(n);
    const QString message = box.message + CRLF + CRLF;
    const QString detail = errorDetail(error);
    // The entry is written before the box opens, so it does not depend on how or when the user
    // answers.
    WriteErrorLog(detail);
    if (!showBox) return Continue;

    const MsgResult pressed = MsgBox(message + detail, box.style, QStringLiteral("Program Error"));
    switch (pressed) {
    case MsgResult::OK:
        // OK is the only way out of an OK-only box: the same failure again leaves.
        return repeated ? Leave : Retry;
    case MsgResult::Retry:
        return Retry;
    case MsgResult::Cancel:
    // Both buttons mean going on without the failed statement. Under guarded(), which has no next
    // statement, this answer ends in fail().
    case MsgResult::Ignore:
        return Continue;
    case MsgResult::Abort:
        return Leave;
    default:
        return Other;
    }
}

void WriteErrorLog(const QString& detail) {
    QFile file(AppPaths::programFile(QStringLiteral("KVRError.Log")));
    // A log that cannot be opened ends in a warning and not in ErrorHandler, which would call this
    // function again.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        qWarning("KVRError.Log could not be opened: %s", qPrintable(file.errorString()));
        return;
    }
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    QTextStream out(&file);
    // The detail text ends with its own line end, so an empty line follows it.
    out << locale.toString(now.date(), QLocale::LongFormat) << "  " << locale.toString(now.time(), QLocale::LongFormat)
        << CRLF << detail << CRLF << "Current Database: " << (s_keys ? s_keys->currentDatabaseName() : QString()) << CRLF
        << "Current Athlete: " << (s_keys ? s_keys->currentSwimmer() : 0) << CRLF
        << "Current Meet: " << (s_keys ? s_keys->currentMeet() : 0) << CRLF
        << QString(27, QLatin1Char('=')) << CRLF;
    // The stream buffers its text, so a failed write shows in status() only after the flush.
    out.flush();
    if (out.status() != QTextStream::Ok) qWarning("KVRError.Log could not be written");
}

void ShowProgramError(const QString& problem, const Error* pending) {
    QString text = QStringLiteral("A program error has occurred.") + CRLF + problem + QStringLiteral(" error.") + CRLF;
    // A pending error with a number below 1 adds no line; the box then names only the problem.
    if (pending && pending->number() >= 1)
        text += QStringLiteral("Error: ") + QString::number(pending->number()) + QStringLiteral(" - ") +
                pending->description();
    MsgBox(text, mb::Critical + mb::OKOnly, QStringLiteral("Orvane's KVR ENCORE"));
}

void ReportUncaughtError(const QString& source, const Error& error) {
    // Stored first because chooseBox and errorDetail both read it.
    handlerSession().gErrSource = source;
    if (tellsMissingRow(error)) return showMissingRow(error);
    const BoxChoice box = chooseBox(error.number());
    const QString detail = errorDetail(error);
    WriteErrorLog(detail);
    // The mask keeps the icon of the chosen style and drops its buttons, so a style with Retry
    // still shows OK alone.
    MsgBox(box.message + CRLF + CRLF + detail, (box.style & mb::IconMask) + mb::OKOnly, QStringLiteral("Program Error"));
}

void LogError(const QString& source, const Error& error) {
    handlerSession().gErrSource = source;
    // The answer is dropped: without a box there is no choice to act on.
    ErrorHandler(false, error);
}

int HandleAtExit(const QString& source, const Error& error, bool repeated) {
    Session& s = handlerSession();
    s.gErrSource = source;
    // The answer is kept in the session as well as returned, so code that sees only the session
    // can read it.
    s.gErrResult = ErrorHandler(true, error, repeated);
    return s.gErrResult;
}

bool ErrorExit::step(const std::function<void()>& statement) {
    // Remembers the last retried error so that a box with only OK cannot loop: the first OK
    // retries, and the same number again makes OK mean Leave. A different number in between counts
    // as a new failure. The memory lasts for one call of step.
    int lastNumber = -1;
    for (;;) {
        try {
            statement();
            return true;
        } catch (const LeaveProcedure&) {
            // A step nested inside the statement has already asked the user, so its Leave passes
            // on to guarded() without a second box.
            throw;
        } catch (const std::exception& e) {
            const Error error = toError(e);
            const int answer = HandleAtExit(m_source, error, error.number() == lastNumber);
            if (answer == Retry) {
                lastNumber = error.number();
                // Runs the whole statement again from its start, so it must tolerate whatever its
                // failed run already did.
                continue;
            }
            if (answer == Leave) throw LeaveProcedure{};
            // Continue and Other end here. The statement is not run again and nothing it did is
            // undone; false tells the caller that it did not finish.
            return false;
        }
    }
}

} // namespace kvr::basErrors
