#pragma once

#include <QString>
#include <optional>

namespace kvr {
struct Session;
}

// The new database's name and its record in the system database.
namespace kvr::converter {

// The longest name the new database may have.
constexpr int kMaxNewDbName = 25;

// The name-prompt's text and title.
QString NewDbNamePrompt();
inline const QString kNewDbNameTitle = QStringLiteral("Change Database Name before Conversion");

// Checks a new database name. Blank: false without a message. A blank, quote, apostrophe, "/",
// "\", ":", "|" or "." inside: the invalid-character message and false. Over 25 characters: asks
// whether to cut it to 25; Yes cuts name in place and gives true, No gives false.
bool ValidateNewDbName(QString& name);

// Asks for the new name (the input box offers offered first) until one is accepted; empty
// optional when the answer is empty or the box is cancelled. A refused name is offered again.
std::optional<QString> AskNewDatabaseName(const QString& offered);

// The file the finished database goes to: dataFolder + "/" + name + ".MDB".
QString TargetPathFor(const QString& dataFolder, const QString& name);

// The file name of path without folder and extension; empty when the path has no folder
// separator or the name has no ".".
QString NewDbShortName(const QString& path);

// The user's name that the installation keeps (trimmed, in capitals); empty when none is kept or
// the system database cannot be read. Nothing is written.
QString InstallationUserName();

// Records targetPath as the newest Settings row of the system database (its short name on a new
// row; a row of the same path only gets the new date), keeping the five newest rows. The system
// database is the session's when open, else it is opened (created when missing) for this and
// closed again. False when nothing was written.
bool SaveLastDatabase(Session& session, const QString& targetPath);

} // namespace kvr::converter
