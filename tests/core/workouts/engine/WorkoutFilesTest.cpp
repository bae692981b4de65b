/*
 * Checks the files the workout engine keeps on disk (start parameters, notes and group
 * selections), then the date range check. The file tests put exact bytes on disk or call a save
 * function, run the loader, and compare both the returned values and the bytes left behind. Notes
 * and selection files sit in the session's data folder and carry the database's name, while start
 * parameters and the error log sit in the program folder. Messages pile up in script() until it is
 * cleared, so a count of them depends on what ran since the last clear().
 */
#include "WorkoutFixture.h"

#include "core/app/AppPaths.h"
#include "core/workouts/engine/GroupSelection.h"
#include "core/workouts/engine/WorkoutInputHelpers.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "core/workouts/engine/WorkoutStartParams.h"

#include <QDir>
#include <QFile>

using namespace kvr;
using namespace kvr::basDKUtil;
using kvrtest::script;

namespace {

class WorkoutFilesTest : public WorkoutFixture {
protected:
    void SetUp() override {
        // The base step has to come first: it opens the database, and the session's data folder is
        // read on the next line.
        WorkoutFixture::SetUp();
        QDir().mkpath(session().gDataDir);
    }
    QString dataFile(const QString& name) const { return session().gDataDir + QLatin1Char('/') + name; }
    static QString paramFile() { return AppPaths::programFolder() + QStringLiteral("/wkstartparam.mem"); }
    // The file is opened without text mode, so the \r\n in the tests reaches the disk byte for
    // byte, and old content is replaced. A failed ASSERT here leaves this helper but does not stop
    // the calling test.
    static void write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives "<missing>" and not an empty array, so a comparison can
    // tell a missing file from an empty one.
    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // With no log written this is "<missing>", so a check for a logged phrase fails as it should.
    QString errorLog() const {
        return QString::fromUtf8(read(AppPaths::programFolder() + QStringLiteral("/KVRError.Log")));
    }
};

// --- Start parameters ---

TEST_F(WorkoutFilesTest, MissingStartParamsFileIsCreatedWithTheDefaults) {
    // The list starts with an entry of its own to show that loading replaces the contents and does
    // not append to them.
    QStringList p{QStringLiteral("stale")};
    LoadStartParams(session(), p);
    EXPECT_EQ(p, StartParamDefaults());
    // The load itself writes the file: thirteen lines, one per parameter, each ended by \r\n, the
    // last one too.
    EXPECT_EQ(read(paramFile()),
              QByteArray("04:00 PM\r\n01:00\r\n0\r\n0\r\n8\r\n50\r\n00:40\r\n4\r\nfree\r\n0\r\n0\r\n0\r\n0\r\n"));
}

TEST_F(WorkoutFilesTest, StartParamsAreOneFileOfTheMachineWhateverTheDataFolder) {
    // An earlier copy beside the databases is taken over once.
    write(dataFile("wkstartparam.mem"), "05:00 PM\r\n");
    // The program folder has no file yet, so the first load takes 05:00 PM from the copy in the
    // data folder. After the save, the file in the program folder is the one that counts.
    QStringList p;
    LoadStartParams(session(), p);
    EXPECT_EQ(p.value(0), "05:00 PM");
    p[0] = "06:00 AM";
    ASSERT_TRUE(SaveStartParams(session(), p));
    EXPECT_EQ(StartParamsPath(session()), paramFile());

    // Another database in a folder that cannot be written: the same settings, and they can be saved.
    const QString readOnly = session().gDataDir + QStringLiteral("/locked");
    QDir().mkpath(readOnly);
    ASSERT_TRUE(kvrtest::openNewDatabase(workspace(), readOnly + QStringLiteral("/other.mdb")));
    // Without write permission on the folder no file can be created in it, so a save that still
    // used the data folder would fail below.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    LoadStartParams(session(), p);
    EXPECT_EQ(p.value(0), "06:00 AM");
    p[1] = "02:00";
    EXPECT_TRUE(SaveStartParams(session(), p));
    // Write permission is given back because entries of a folder without it cannot be deleted
    // afterwards.
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(QFile::exists(readOnly + "/wkstartparam.mem"));
}

TEST_F(WorkoutFilesTest, ShortAndBlankLinesKeepTheirDefaults) {
    write(paramFile(), "  02:00 PM  \r\n02:00\r\n1\r\n1\r\n10\r\n\r\n01:10\r\n2\r\nfly\r\n");
    QStringList p;
    LoadStartParams(session(), p);
    // The padding is trimmed, the empty sixth line becomes its default 50, and the four absent
    // lines become 0.
    EXPECT_EQ(p, QStringList({"02:00 PM", "02:00", "1", "1", "10", "50", "01:10", "2", "fly", "0", "0", "0", "0"}));
    // An empty line still counts as a line, hence 9 and not 8.
    EXPECT_TRUE(errorLog().contains("holds 9 of 13 lines")) << errorLog().toStdString();
    ASSERT_TRUE(SaveStartParams(session(), p));
    // Saving writes the completed list, so the short file has all thirteen lines from now on.
    EXPECT_EQ(read(paramFile()).count("\r\n"), 13);
}

// A start parameters file that cannot be read gives the defaults and says so once; the file is kept
// aside, so saving the defaults loses nothing of it.
TEST_F(WorkoutFilesTest, GarbledStartParamsGiveDefaultsAndSaySo) {
    // The length is passed because the text contains a zero byte: 8 characters, \r\n and 3 control
    // bytes make 13. Without it the array would end at the zero byte and hold plain readable text.
    const QByteArray garbled("04:00 PM\r\n\0\x01\x02", 13);
    write(paramFile(), garbled);
    QStringList p;
    LoadStartParams(session(), p);
    EXPECT_EQ(p, StartParamDefaults());
    EXPECT_TRUE(errorLog().contains("is not a text file")) << errorLog().toStdString();
    EXPECT_EQ(script().messages(),
              QStringList{"The start parameters could not be read: " + paramFile() +
                          " (it is not a text file).\rThe defaults are used; the file is kept as " + paramFile() +
                          ".unreadable."});
    EXPECT_EQ(read(paramFile() + ".unreadable"), garbled);
    EXPECT_EQ(read(paramFile()).count("\r\n"), 13); // the defaults, as for a missing file
    // The first load left a readable file of defaults behind, so this one has nothing to report
    // and the message count stays at 1.
    LoadStartParams(session(), p);
    EXPECT_EQ(script().messages().size(), 1);
    // A second unreadable file is kept beside the first.
    write(paramFile(), garbled);
    // The name .unreadable is taken by now, so the second file gets a 2 at its end and the first
    // is not overwritten.
    LoadStartParams(session(), p);
    EXPECT_EQ(read(paramFile() + ".unreadable2"), garbled);
    script().clear();

    write(paramFile(),
          "04:00 PM\r\n01:00\r\n0\r\n0\r\nmany\r\n99999999999\r\n00:40\r\n4\r\nfree\r\n0\r\n0\r\n0\r\n0\r\n");
    StartParameters out;
    ASSERT_TRUE(gSetStartParmeters(session(), out));
    EXPECT_EQ(out.setReps, 8);
    EXPECT_EQ(out.setDistance, 50);
    EXPECT_TRUE(errorLog().contains("line 5 \"many\"")) << errorLog().toStdString();
    // Bad numbers go to the log only. The list was cleared above, so a message from this call
    // would show up here.
    EXPECT_EQ(script().calls().size(), 0);
}

TEST_F(WorkoutFilesTest, TypedStartParameters) {
    StartParameters d;
    session().gDisableEnergyColumn = true;
    ASSERT_TRUE(gSetStartParmeters(session(), d));
    EXPECT_EQ(d.startTime, "04:00 PM");
    EXPECT_EQ(d.restPeriod, "01:00");
    EXPECT_FALSE(d.yards);
    EXPECT_EQ(d.course, "Y");
    EXPECT_EQ(d.baseInterval, 50);
    EXPECT_EQ(d.setReps, 8);
    EXPECT_EQ(d.setDistance, 50);
    // The text 00:40 is minutes and seconds, so the typed value is 40 seconds.
    EXPECT_EQ(d.setInterval, 40);
    EXPECT_EQ(d.circuitReps, 4);
    EXPECT_EQ(d.setDescription, "free");
    EXPECT_FALSE(session().gDisableEnergyColumn);
    EXPECT_FALSE(session().gDisableStrokeColumn);

    const struct {
        const char* line3;
        const char* line4;
        const char* line10;
        const char* line11;
        bool yards;
        int base;
        bool energyOff;
        bool strokeOff;
    } cases[] = {{"1", "1", "-1", "0", true, 100, true, false},
                 {"2", "2", "1", "-1", true, 50, false, true},
                 {"x", "0", "True", "True", true, 50, false, false}};
    for (const auto& c : cases) {
        QStringList p = StartParamDefaults();
        p[2] = QString::fromLatin1(c.line3);
        p[3] = QString::fromLatin1(c.line4);
        p[9] = QString::fromLatin1(c.line10);
        p[10] = QString::fromLatin1(c.line11);
        ASSERT_TRUE(SaveStartParams(session(), p));
        StartParameters out;
        ASSERT_TRUE(gSetStartParmeters(session(), out));
        EXPECT_EQ(out.yards, c.yards) << c.line3;
        EXPECT_EQ(out.baseInterval, c.base) << c.line4;
        EXPECT_EQ(session().gDisableEnergyColumn, c.energyOff) << c.line10;
        EXPECT_EQ(session().gDisableStrokeColumn, c.strokeOff) << c.line11;
    }
}

// --- Notes files ---

const QByteArray kNotes = "<#0000000#> \r\n"
                          " \r\n"
                          "<#0000005#> 1/2/2026 10:00:00 AM\r\n"
                          "A\r\n"
                          "B\r\n"
                          "<#0000007#> 1/3/2026 10:00:00 AM\r\n"
                          "C\r\n"
                          "<#0000005#> 1/4/2026 10:00:00 AM\r\n"
                          "D\r\n";

TEST_F(WorkoutFilesTest, NotesFileNames) {
    EXPECT_EQ(NotesFileName(session(), "W"), dataFile("swim-DKNotes.txt"));
    // The kind is case-sensitive: a small m still means the workout notes, and a capital M the
    // model notes.
    EXPECT_EQ(NotesFileName(session(), "m"), dataFile("swim-DKNotes.txt"));
    EXPECT_EQ(NotesFileName(session(), "M"), dataFile("swim-DKmodelNotes.txt"));
    // The number is padded with zeros to seven digits between the signs.
    EXPECT_EQ(NotesMarker(123), "<#0000123#>");
    EXPECT_TRUE(IsNotesMarkerLine("<#0000123#> x"));
    // A marker must start the line. One leading blank turns it into ordinary text, which is what
    // AppendWorkoutNotes relies on to escape typed markers.
    EXPECT_FALSE(IsNotesMarkerLine(" <#0000123#>"));
}

TEST_F(WorkoutFilesTest, ReadingTakesTheLastBlockWithLines) {
    // The sample has two blocks for workout 5, first A and B, later D. The later one is read, and
    // the blocks are not joined.
    write(dataFile("swim-DKNotes.txt"), kNotes);
    QString notes, marker, stamp = QStringLiteral("before");
    ASSERT_TRUE(ReadWorkoutNotes(session(), 5, notes, marker, stamp, true));
    EXPECT_EQ(notes, "D\r\n");
    EXPECT_EQ(marker, "<#0000005#>");
    EXPECT_EQ(stamp, "<#0000005#> 1/4/2026 10:00:00 AM");
    ASSERT_TRUE(ReadWorkoutNotes(session(), 7, notes, marker, stamp, true));
    EXPECT_EQ(notes, "C\r\n");

    // The added block for workout 5 has a marker line but no text. The text then still comes from
    // the block with D, while the stamp comes from the newest marker line, so the two can belong
    // to different blocks.
    write(dataFile("swim-DKNotes.txt"), kNotes + "<#0000005#> 1/5/2026 10:00:00 AM\r\n");
    ASSERT_TRUE(ReadWorkoutNotes(session(), 5, notes, marker, stamp, true));
    EXPECT_EQ(notes, "D\r\n");
    EXPECT_EQ(stamp, "<#0000005#> 1/5/2026 10:00:00 AM");

    // A workout without a block is no failure: the call returns true and empties the notes, but
    // leaves the caller's stamp as it was.
    stamp = QStringLiteral("kept");
    ASSERT_TRUE(ReadWorkoutNotes(session(), 9, notes, marker, stamp, true));
    EXPECT_EQ(notes, "");
    EXPECT_EQ(stamp, "kept");

    notes = QStringLiteral("kept");
    // A missing file returns false and leaves the notes alone. The marker is set even so: it held
    // workout 9's from the call before and is now workout 5's.
    EXPECT_FALSE(ReadWorkoutNotes(session(), 5, notes, marker, stamp, false)); // no model notes file
    EXPECT_EQ(notes, "kept");
    EXPECT_EQ(marker, "<#0000005#>");
}

TEST_F(WorkoutFilesTest, SavingTheNotesAsReadKeepsThemAsTheyWere) {
    // The three texts cover an ordinary note, one ending in an empty line and a single blank. They
    // share one file and one workout, which works because each save adds a block and the last
    // block is the one read.
    for (const char* typed : {"warm up\r\nkick 4x50\r\n", "one\r\n\r\n", " "}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(AppendWorkoutNotes(session(), QString::fromLatin1(typed), NotesMarker(21), true));
        QString first, marker, stamp;
        ASSERT_TRUE(ReadWorkoutNotes(session(), 21, first, marker, stamp, true));
        // OK on the unchanged box, twice: the same notes each time.
        for (int i = 0; i < 2; ++i) {
            // Saving what was just read must not add a further line end, or the note would grow
            // with each OK. Two rounds show that the text has settled.
            ASSERT_TRUE(AppendWorkoutNotes(session(), first, marker, true));
            QString again;
            ASSERT_TRUE(ReadWorkoutNotes(session(), 21, again, marker, stamp, true));
            EXPECT_EQ(again, first);
        }
    }
}

TEST_F(WorkoutFilesTest, AppendingAddsABlockAndEscapesMarkerLines) {
    write(dataFile("swim-DKNotes.txt"), "<#0000000#>\r\n \r\n");
    ASSERT_TRUE(AppendWorkoutNotes(session(), "X", NotesMarker(12), true));
    QList<QByteArray> lines = read(dataFile("swim-DKNotes.txt")).split('\n');
    // Two old lines, the new marker line and X make four. The fifth piece is the empty one after
    // the last \n, which shows that X was given a line end.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[2].startsWith("<#0000012#> "));
    EXPECT_EQ(lines[3], "X\r");

    // Unescaped, the middle line would open a block for workout 5 and cut this note short. It is
    // stored with a blank in front, and the bare \n ends become \r\n.
    ASSERT_TRUE(AppendWorkoutNotes(session(), "first\n<#0000005#> sneaky\nlast", NotesMarker(12), true));
    QString notes, marker, stamp;
    ASSERT_TRUE(ReadWorkoutNotes(session(), 12, notes, marker, stamp, true));
    EXPECT_EQ(notes, "first\r\n <#0000005#> sneaky\r\nlast\r\n");
    // Workout 5 reads as empty, so the typed marker did not start a block.
    ASSERT_TRUE(ReadWorkoutNotes(session(), 5, notes, marker, stamp, true));
    EXPECT_EQ(notes, "");

    ASSERT_TRUE(AppendWorkoutNotes(session(), "model", NotesMarker(3), false)); // created when missing
    ASSERT_TRUE(ReadWorkoutNotes(session(), 3, notes, marker, stamp, false));
    EXPECT_EQ(notes, "model\r\n");
}

// The notes file is shared with the first edition: its text is in the Windows code page.
TEST_F(WorkoutFilesTest, NotesAreWindowsCodePageText) {
    // The literal is split before "easy" because a hex escape takes in every hex digit that
    // follows, and e and a are hex digits.
    write(dataFile("swim-DKNotes.txt"), "<#0000005#> 1/4/2026 10:00:00 AM\r\nCaf\xE9 \x96 \x93" "easy\x94\r\n");
    QString notes, marker, stamp;
    ASSERT_TRUE(ReadWorkoutNotes(session(), 5, notes, marker, stamp, true));
    EXPECT_EQ(notes, QStringLiteral("Caf\u00E9 \u2013 \u201C" "easy\u201D\r\n"));
    // The curly apostrophe has a code in the code page, byte 92 hex. The minus sign U+2212 has
    // none and is written as a plain hyphen, so it reads back as a hyphen.
    ASSERT_TRUE(AppendWorkoutNotes(session(), QStringLiteral("O\u2019Neil \u2212 fast"), NotesMarker(6), true));
    EXPECT_TRUE(read(dataFile("swim-DKNotes.txt")).endsWith("\r\nO\x92Neil - fast\r\n"));
    ASSERT_TRUE(ReadWorkoutNotes(session(), 6, notes, marker, stamp, true));
    EXPECT_EQ(notes, QStringLiteral("O\u2019Neil - fast\r\n"));
}

TEST_F(WorkoutFilesTest, CompactionKeepsTheNoteEachWorkoutReadsAs) {
    for (int p : {5, 7})
        header(p);
    // Workouts 5 and 7 have headers, 9 has none. The file also holds the block numbered 0, an
    // older block of 5 and a later marker of 5 without text.
    const QByteArray original = kNotes + "<#0000005#> 1/5/2026 10:00:00 AM\r\n"
                                         "<#0000009#> 1/6/2026 10:00:00 AM\r\nGone\r\n";
    write(dataFile("swim-DKNotes.txt"), original);
    ASSERT_TRUE(CompactNotesFile(true, *m_db, session()));
    // One block with text is kept for each workout that has a header, in file order, so 7 stands
    // before 5. The empty marker of 1/5 is dropped, and the stamp of workout 5 goes back to 1/4.
    EXPECT_EQ(read(dataFile("swim-DKNotes.txt")), QByteArray("<#0000007#> 1/3/2026 10:00:00 AM\r\nC\r\n"
                                                             "<#0000005#> 1/4/2026 10:00:00 AM\r\nD\r\n"));
    // The file as it was is kept under the Old name, and the temporary file is gone when the call
    // returns.
    EXPECT_EQ(read(dataFile("swim-DKNotesOld.txt")), original);
    EXPECT_FALSE(QFile::exists(dataFile("tempDKNotes.txt")));
    QString notes, marker, stamp;
    ASSERT_TRUE(ReadWorkoutNotes(session(), 5, notes, marker, stamp, true));
    EXPECT_EQ(notes, "D\r\n");
}

TEST_F(WorkoutFilesTest, CompactionWithNothingToKeepChangesNothing) {
    write(dataFile("swim-DKNotes.txt"), kNotes);
    // Having nothing to keep counts as success, but the file is not replaced by an empty one. The
    // same holds below for a header without a block and for a missing table, and no Old copy is
    // made.
    ASSERT_TRUE(CompactNotesFile(true, *m_db, session())); // WkParam empty
    EXPECT_EQ(read(dataFile("swim-DKNotes.txt")), kNotes);
    header(11);
    ASSERT_TRUE(CompactNotesFile(true, *m_db, session())); // no block of workout 11
    EXPECT_EQ(read(dataFile("swim-DKNotes.txt")), kNotes);
    EXPECT_FALSE(QFile::exists(dataFile("swim-DKNotesOld.txt")));
    write(dataFile("swim-DKmodelNotes.txt"), kNotes);
    ASSERT_TRUE(CompactNotesFile(false, *m_db, session())); // no modelparam table
    EXPECT_EQ(read(dataFile("swim-DKmodelNotes.txt")), kNotes);
}

TEST_F(WorkoutFilesTest, GarbledNotesFileIsLeftAloneAndNoted) {
    // The header gives the compaction a workout to keep, so it does not end early as it may with
    // an empty table.
    header(5);
    // The zero byte after A makes this not a text file. All 20 bytes are passed by length so that
    // it is not cut off there.
    const QByteArray garbled("<#0000005#> s\r\nA\0B\r\n", 20);
    write(dataFile("swim-DKNotes.txt"), garbled);
    QString notes = QStringLiteral("kept"), marker, stamp;
    EXPECT_FALSE(ReadWorkoutNotes(session(), 5, notes, marker, stamp, true));
    EXPECT_EQ(notes, "kept");
    // The compaction fails, naming the file, and leaves it as it was: it is not taken for a missing one.
    QString failure;
    EXPECT_FALSE(CompactNotesFile(true, *m_db, session(), &failure));
    EXPECT_EQ(failure, "Could not read " + dataFile("swim-DKNotes.txt") + ": it is not a text file");
    EXPECT_EQ(read(dataFile("swim-DKNotes.txt")), garbled);
    EXPECT_FALSE(QFile::exists(dataFile("swim-DKNotesOld.txt")));
    EXPECT_TRUE(errorLog().contains("is not a text file")) << errorLog().toStdString();
}

TEST_F(WorkoutFilesTest, CompactionUsesTheHighestPointerNotTheLastRow) {
    // Header 9 is written before header 3. Taking the last row's number as the upper limit would
    // give 3 and lose the note of workout 9.
    for (int p : {9, 3})
        header(p);
    write(dataFile("swim-DKNotes.txt"), "<#0000009#> s9\r\nnine\r\n<#0000003#> s3\r\nthree\r\n");
    ASSERT_TRUE(CompactNotesFile(true, *m_db, session()));
    EXPECT_EQ(read(dataFile("swim-DKNotes.txt")), QByteArray("<#0000009#> s9\r\nnine\r\n<#0000003#> s3\r\nthree\r\n"));
}

TEST_F(WorkoutFilesTest, SplittingTheNotesFile) {
    // The line before the first marker belongs to no block and is dropped, and so is the block
    // numbered 0. The last marker of 5 has no lines and does not replace D, while the empty line
    // under 70 is enough to count as text.
    write(dataFile("n.txt"), "stray\r\n" + kNotes + "<#0000005#> last\r\n<#0000070#> seventy\r\n\r\n");
    QMap<qint32, QString> blocks;
    ASSERT_TRUE(SplitNotesFile(dataFile("n.txt"), blocks));
    EXPECT_EQ(blocks.keys(), QList<qint32>({5, 7, 70}));
    EXPECT_EQ(blocks.value(5), "<#0000005#> 1/4/2026 10:00:00 AM\r\nD\r\n");
    EXPECT_EQ(blocks.value(70), "<#0000070#> seventy\r\n\r\n");
    EXPECT_FALSE(SplitNotesFile(dataFile("none.txt"), blocks));
}

// --- Group selection ---

XArray groupList(const QStringList& codes) {
    // Rows run from 1 to the number of codes and columns from 0 to 2: the tick, the code and the
    // name. Hence codes.at(i - 1) for row i.
    XArray list(1, int(codes.size()), 0, 2);
    for (int i = 1; i <= codes.size(); ++i) {
        list.setValue(i, 0, false);
        list.setValue(i, 1, codes.at(i - 1));
        list.setValue(i, 2, QStringLiteral("Name ") + codes.at(i - 1));
    }
    return list;
}

// The result holds row numbers, not group codes: with the codes 1, 3 and 5, a ticked code 3 is
// reported as 2.
QList<int> tickedRows(const XArray& list) {
    QList<int> rows;
    for (int i = 1; i <= list.upperBound(XArray::Rows); ++i)
        if (list.value(i, 0).toBool()) rows << i;
    return rows;
}

TEST_F(WorkoutFilesTest, SelectionFilesBelongToTheirDatabase) {
    XArray list = groupList({"1", "3", "5"});
    QString path;
    // The loader also fills in path, which the save further down needs. With no file there, no row
    // is ticked.
    LoadGroupSelection(session(), list, path, 5, QStringLiteral("Logbook"));
    EXPECT_EQ(path, dataFile("swim-DK-GroupSelLogbook.txt"));
    EXPECT_EQ(GroupSelectionPath(session(), 6, "Logbook"), dataFile("swim-DK-SubgroupSelLogbook.txt"));
    EXPECT_TRUE(tickedRows(list).isEmpty());

    // Code 3 stands in row 2 and is ticked. Code 7 has no row in the list and is passed over.
    write(path, "3\r\n7\r\n");
    LoadGroupSelection(session(), list, path, 5, QStringLiteral("Logbook"));
    EXPECT_EQ(tickedRows(list), QList<int>({2}));
    XArray other = groupList({"3"});
    // Another database of the same folder has selections of its own.
    ASSERT_TRUE(kvrtest::openNewDatabase(workspace(), dataFile("other.mdb")));
    LoadGroupSelection(session(), other, path, 5, QStringLiteral("Logbook"));
    EXPECT_TRUE(tickedRows(other).isEmpty());
    // Back to the first database, since the file name is built from the one that is open.
    ASSERT_TRUE(workspace().openDatabase(dataFile("swim.mdb")));

    // Blanks around a code in the file are trimmed before it is matched.
    write(dataFile("swim-DK-GroupSelLogbook.txt"), " 3 \r\n");
    list = groupList({"1", "3", "5"});
    LoadGroupSelection(session(), list, path, 5, QStringLiteral("Logbook"));
    EXPECT_EQ(tickedRows(list), QList<int>({2}));

    list = groupList({"1", "2", "3", "4"});
    list.setValue(2, 0, true);
    list.setValue(4, 0, true);
    ASSERT_TRUE(SaveGroupSelection(list, path));
    EXPECT_EQ(read(path), QByteArray("2\r\n4\r\n"));
    // With no row ticked the file is deleted, not left empty, and a file that is already gone
    // still counts as saved.
    ASSERT_TRUE(SaveGroupSelection(groupList({"1"}), path));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(SaveGroupSelection(groupList({"1"}), path)); // nothing to delete

    // A file that cannot be read ticks nothing and says so; it is kept aside, not saved over.
    write(path, QByteArray("3\0garbage", 9));
    list = groupList({"3"});
    script().clear();
    LoadGroupSelection(session(), list, path, 5, QStringLiteral("Logbook"));
    EXPECT_TRUE(tickedRows(list).isEmpty());
    EXPECT_TRUE(errorLog().contains("is not a text file")) << errorLog().toStdString();
    EXPECT_EQ(script().messages(),
              QStringList{"The groups chosen for the workout reports could not be read: " + path +
                          " (it is not a text file).\rNo group is chosen; the file is kept as " + path +
                          ".unreadable."});
    EXPECT_EQ(read(path + ".unreadable"), QByteArray("3\0garbage", 9));
    // Unlike the start parameters, no new file is written in place of the one moved aside.
    EXPECT_FALSE(QFile::exists(path));
}

// A code's row answers whether it is chosen: the first row of the trimmed code; none is not chosen.
TEST_F(WorkoutFilesTest, IsGroupSelected) {
    XArray list = groupList({"1", "3", "5", "3"});
    // Code 3 stands in rows 2 and 4, and the first of them is ticked. Codes 0, 7 and the empty
    // text have no row.
    list.setValue(2, 0, true);
    const struct {
        const char* code;
        bool selected;
    } cases[] = {{"3", true}, {" 3 ", true}, {"1", false}, {"0", false}, {"7", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(IsGroupSelected(list, QString::fromLatin1(c.code)), c.selected) << c.code;
    list.setValue(2, 0, false);
    list.setValue(4, 0, true); // a later row of the same code does not count
    EXPECT_FALSE(IsGroupSelected(list, "3"));
    EXPECT_FALSE(IsGroupSelected(XArray(), "3"));
}

TEST_F(WorkoutFilesTest, CheckGroupRange) {
    const struct {
        QList<int> ticked;
        int row;
        QList<int> expected;
        bool result;
    } cases[] = {
        {{3}, 6, {3, 4, 5, 6}, true},
        {{3, 9}, 6, {3, 4, 5, 6, 7, 8, 9}, true},
        {{}, 6, {6}, true},
        {{8}, 6, {6, 7, 8}, true},
        {{2, 4}, 6, {2, 3, 4, 5, 6}, true},
        {{1, 10}, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
        {{2}, 0, {2}, false},
        {{2}, 11, {2}, false},
    };
    // The ticks become one unbroken run from the lowest to the highest of the ticked rows and the
    // given row. Ticks at 3 and 9 with row 6 give 3 to 9, and a tick at 8 with row 6 gives 6 to 8.
    // Rows 0 and 11 lie outside the ten rows, so the call returns false and changes nothing.
    for (const auto& c : cases) {
        XArray list = groupList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
        for (int r : c.ticked)
            list.setValue(r, 0, true);
        EXPECT_EQ(CheckGroupRange(list, c.row), c.result) << c.row;
        EXPECT_EQ(tickedRows(list), c.expected) << c.row;
    }
    XArray empty;
    EXPECT_FALSE(CheckGroupRange(empty, 1));
}

// --- Input helpers ---

TEST_F(WorkoutFilesTest, CheckDateRange) {
    const QDateTime day(QDate(2026, 3, 1), QTime(12, 0));
    // Equal start and end are allowed, and an accepted range shows no message.
    EXPECT_TRUE(CheckDateRange(day, day));
    EXPECT_TRUE(CheckDateRange(day, day.addDays(1)));
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_FALSE(CheckDateRange(day.addDays(1), day));
    // The time of day counts too: on one date, 18:00 to 8:00 is refused.
    EXPECT_FALSE(CheckDateRange(QDateTime(QDate(2026, 3, 1), QTime(18, 0)), QDateTime(QDate(2026, 3, 1), QTime(8, 0))));
    EXPECT_EQ(script().messages(), QStringList({"Start date cannot be later than end date.",
                                                "Start date cannot be later than end date."}));
    EXPECT_EQ(script().last().title, QStringLiteral("KVR-E"));
}

} // namespace
