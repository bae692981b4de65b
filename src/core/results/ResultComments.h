#pragma once

#include <QString>
#include <QtGlobal>

namespace kvr::db {
class Database;
}

// The one short comment a result may carry (tblComments, at most 50 characters).
namespace kvr::results {

constexpr int kCommentLength = 50;

// The comment of a result; empty when it has none.
QString ReadComment(db::Database& database, qint32 resultId);

// Stores the comment of a result, adding its row or changing the one it has, with the result's
// swimmer. False (nothing written) when there is no such result. Engine errors are thrown (a text
// longer than the field is refused, not cut).
bool WriteComment(db::Database& database, qint32 resultId, const QString& comment);

} // namespace kvr::results
