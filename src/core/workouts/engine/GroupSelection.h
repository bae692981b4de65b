#pragma once

#include "core/app/Session.h"
#include "platform/grid/XArray.h"

// The groups chosen for the workout reports, ticked in the group check list (rows 1..n: column 0
// chosen, column 1 group code, column 2 name) and kept in a selection file of the open database:
// "<database>-DK-GroupSel<suffix>.txt" (kind 5) or "<database>-DK-SubgroupSel<suffix>.txt" (kind 6)
// in the data folder, one chosen code a line.
namespace kvr::basDKUtil {

QString GroupSelectionPath(const Session& s, int kind, const QString& suffix);

// Sets path and ticks the rows whose code a line of the file names (trimmed, exact). A missing
// file changes nothing; so does one that cannot be read, after it was moved aside and the user
// told (files::readSettingsFile).
void LoadGroupSelection(const Session& s, XArrayObject& list, QString& path, int kind, const QString& suffix);

// Writes the codes of the ticked rows in list order, or deletes the file when none is ticked.
// False (noted in the error log, and in failure when given: the file and the reason) when the file
// could not be written or deleted.
bool SaveGroupSelection(const XArrayObject& list, const QString& path, QString* failure = nullptr);

// The chosen flag of the first row whose code is code trimmed; false when no row has it.
bool IsGroupSelected(const XArrayObject& list, const QString& code);

// Ticks rows so that the ticked rows around row form one run: from the first ticked row above it
// (or row itself) down to the last ticked row below it (or row itself). Nothing is unticked. False,
// changing nothing, when row is not a row of the list.
bool CheckGroupRange(XArrayObject& list, qint32 row);

} // namespace kvr::basDKUtil
