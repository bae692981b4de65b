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
namespace kvr::sessions {

// The longest user's name kept (the user line of the report header holds 45 characters).
constexpr int kUserNameLength = 45;

// A name as it is kept: trimmed, in capitals, at most kUserNameLength characters.
QString NormalizeUserName(const QString& name);

// The one rule for the characters of a family name, which the first-start question and System
// Preferences both follow: the first character of name that the stored files' code page cannot
// hold, as typed or in the capitals the name is kept in; empty when there is none.
QString UserNameRefusedCharacter(const QString& name);

// The name kept in the system database; empty when none is kept (the table is created when
// missing). Engine errors reach the caller.
QString StoredUserName(db::Database& system);
void StoreUserName(db::Database& system, const QString& name);

// The last word of the account's full name: the family name offered in the first question.
QString AccountFamilyName();
// The first-run question: what the name is and what it is used for.
QString UserNameQuestion();

// Sets gUserName from the system database; when none is kept yet the user is asked once (a blank
// answer, or one with a character the rule above refuses, is refused and asked again; cancelling
// takes the name offered, nothing when the rule refuses it), and the answer is kept.
// Engine errors reach the caller.
void LoadUserName(Session& session, db::Database& system);

// Changes the kept name (the System Preferences window): a blank name, or a new one the rule above
// refuses, is refused with a message and gives false. Engine errors reach the caller.
bool ChangeUserName(Session& session, const QString& name);

} // namespace kvr::sessions
