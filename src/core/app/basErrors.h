#pragma once

#include "platform/base/Error.h"

#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace kvr {
struct Session;
class CurrentKeys;
}

namespace kvr::basErrors {

// Answers of ErrorHandler.
constexpr int Retry = 0;
constexpr int Continue = 1;
constexpr int Leave = 2;
constexpr int Other = 3;

// Logs the error with the failing procedure's name (session gErrSource) and, when showBox is true,
// shows the "Program Error" box; answers Retry, Continue, Leave or Other. An OK-only box answered
// on a retry of the same failure (repeated is true) answers Leave, so a lasting error cannot loop.
int ErrorHandler(bool showBox, const Error& error, bool repeated = false);

// The session the handler records the failing procedure and its answer in: the workspace registers
// its own and, when it goes, the one before it. With none registered the handler records into a
// session of its own. Returns the session registered before.
Session* setHandlerSession(Session* session);
Session* registeredHandlerSession();
// What the handler logs as the open database and the current swimmer and meet (none registered:
// no database, 0 and 0); registered and restored like the session. Returns the keys registered
// before.
const CurrentKeys* setHandlerKeys(const CurrentKeys* keys);
const CurrentKeys* registeredHandlerKeys();

// Appends one entry to KVRError.Log in the program folder.
void WriteErrorLog(const QString& detail);

// The simple box for problems the caller detected itself; pending is the error being handled, if any.
void ShowProgramError(const QString& problem, const Error* pending = nullptr);

// Turns any exception into the error the handler reports.
Error toError(const std::exception& e);

// Logs the error under source (which becomes gErrSource) without a box.
void LogError(const QString& source, const Error& error);

// An error that no procedure caught, ended at the program's last boundary (an event of a window, a
// menu command, a button, a key): logged under source and shown in the "Program Error" box with the
// error's message, OK only, since nothing is left to retry; the program goes on.
void ReportUncaughtError(const QString& source, const Error& error);

// What one error exit does: sets gErrSource to source, asks ErrorHandler with the box, stores the
// answer in gErrResult and returns it.
int HandleAtExit(const QString& source, const Error& error, bool repeated);

// Statement-level error exit inside one procedure: step() runs one statement; Retry runs it again,
// Continue or Other go on with the next statement (step returns false), Leave throws LeaveProcedure,
// which the procedure's guarded() boundary turns into the failure value.
class ErrorExit {
public:
    struct LeaveProcedure {};
    explicit ErrorExit(QString source) : m_source(std::move(source)) {}
    bool step(const std::function<void()>& statement);
    const QString& source() const { return m_source; }

private:
    QString m_source;
};

// Runs body under an error exit named source: on an error the handler is asked; Retry runs body
// again, any other answer (or a Leave from an ErrorExit step inside) gives fail().
template <class Body, class Fail>
auto guarded(const QString& source, Body&& body, Fail&& fail) -> decltype(body()) {
    int lastNumber = -1;
    for (;;) {
        try {
            return body();
        } catch (const ErrorExit::LeaveProcedure&) {
            return fail();
        } catch (const std::exception& e) {
            const Error error = toError(e);
            if (HandleAtExit(source, error, error.number() == lastNumber) != Retry) return fail();
            lastNumber = error.number();
        }
    }
}

} // namespace kvr::basErrors
