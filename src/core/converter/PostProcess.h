#pragma once

namespace kvr::db {
class Database;
}

// The steps around the copy: the preparation of each old database's work copy (attached to the
// new database as "firsted") and the steps that finish the new database after the last copy, in the
// order the driver runs them.
namespace kvr::converter {

class ConvertProgress;
struct CopyState;

// Gives every old result of database n its conversion number (NEWRESULTID of the work copy).
void PrepareOldResults(CopyState& state);
// OLDRESULTID of the work copy's comments: the conversion number of their result.
void OffsetOldComments(CopyState& state);

void SetResultCourses(db::Database& database);
void ConvertDistanceCodes(db::Database& database);
void ConvertResultCodes(db::Database& database);
// Results and the meets' calendar rows take the new meet keys; goals meets are typed "G".
void MapResultMeets(db::Database& database);
void ConvertSplits(db::Database& database);
void LinkCommentsToResults(db::Database& database);
void BuildMeetEvents(db::Database& database);
void LinkHealthToEvents(db::Database& database);
// The places of individual swims and lead-off legs; goals get -1 in both rank fields.
void RankConvertedResults(db::Database& database, ConvertProgress* progress);
void DropConversionFields(db::Database& database);
// False when the split relation could not be made (its error has been reported).
bool AddConvertedIndexes(db::Database& database, ConvertProgress* progress);
void SetResultAges(db::Database& database);

} // namespace kvr::converter
