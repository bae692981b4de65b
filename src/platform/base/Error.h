#pragma once

#include <QString>
#include <exception>

namespace kvr {

// Error numbers of the old runtime and database engine that the rules below refer to.
namespace err {
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int FileAlreadyOpen = 55;
constexpr int DiskFull = 61;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
// Database engine
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;
constexpr int CannotOpenExclusive = 3045;
constexpr int UnrecognisedDatabase = 3049;
constexpr int ItemNotFound = 3265;
constexpr int FieldTooSmall = 3163;
constexpr int ObjectExists = 3012;
constexpr int TableExists = 3010;
constexpr int TableNotFound = 3078;
constexpr int DataTypeConversion = 3421;
constexpr int RequiredField = 3314;
constexpr int ZeroLengthNotAllowed = 3315;
constexpr int IntegrityViolation = 3201; // related record required
constexpr int SyntaxError = 3075;
constexpr int UpdateWithoutEdit = 3020;
constexpr int GeneralDatabase = 3000;
} // namespace err

// The one error type the core and platform throw: a number and a description.
class Error : public std::exception {
public:
    Error(int number, QString description)
        : m_number(number), m_description(std::move(description)), m_what(m_description.toUtf8()) {}
    int number() const noexcept { return m_number; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

} // namespace kvr
