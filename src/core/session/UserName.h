#pragma once

#include <QString>

namespace kvr {
struct Session;
namespace db {
class Database;
}
} // namespace kvr

// The user's name of the installation: asked once, kept in the system database and set into the
// session at every start.
namespace kvr::basUtil {

// The longest user's name kept (the user line of the report header holds 45 characters).
constexpr int kUserNameLength = 45;

// The account's full name from the password database (the first comma field of its comment), else
// the login name; empty when neither is known.
QString AccountFullName();

// A name as it is kept: trimmed, in capitals, at most kUserNameLength characters.
QString NormalizeUserName(const QString& name);

// The name kept in the system database; empty when none is kept (the table is created when
// missing). Engine errors reach the caller.
QString StoredUserName(db::Database& system);
void StoreUserName(db::Database& system, const QString& name);

// Sets gUserName from the system database; when none is kept yet the user is asked once with an
// input box whose default is the account's full name, and the answer (the default when cancelled
// or empty) is kept. Engine errors reach the caller.
void LoadUserName(Session& session, db::Database& system);

} // namespace kvr::basUtil
