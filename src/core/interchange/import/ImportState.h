#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <array>

// The record buffers of the SDIF and PX2 lines and the state one import shares between its
// check pass, its run, its stores and its reports. One object per import window.
namespace kvr::import {

// The empty date and the date given to blank date columns.
inline const QDate kNoDate(1900, 1, 1);
inline const QDate kBlankFileDate(1800, 1, 1);

struct A0Record {
    QString RecordCode, OrgCode, SdifVersion, FileCode, SoftwareName, SoftwareVersion, ContactName,
        ContactPhone, ProducerCode, SubCode, SubmitOrg, CheckValue;
    QDate FileDate;
};

struct B1Record {
    QString RecordCode, OrgCode, MeetName, Addr1, Addr2, CityStateZip, MeetType, Course, HostPhone;
    QDate Start, End;
};

struct C1Record {
    QString RecordCode, OrgCode, LSC, TeamCode, TeamName, AbbrevName, Addr1, Addr2, City, State, Zip, Country,
        Region, Team5, FullTeam;
    QString Ov3Code1, Ov3Code2, Code4, Text1, Text2, Text3; // filled by the OV3 team loader only
};

struct C2Record {
    QString RecordCode, OrgCode, LSC, TeamCode, CoachName, CoachPhone, ShortName, Team5, FullTeam;
    std::array<int, 5> Counts{};
};

struct D0Record {
    QString RecordCode, OrgCode, Name, RegNo, Attach, Citizen, AgeText, Sex, EventSex, Stroke, EventLetter;
    QDate Birth, SwimDate;
    int Distance = 0, EventNo = 0, LoHi = 0;
    qint32 Seed = 0, Prelim = 0, SwimOff = 0, Finals = 0;
    QString SeedText, SeedCourse, PrelimText, PrelimCourse, SwimOffText, SwimOffCourse, FinalsText, FinalsCourse;
    int PrelimHeat = 0, PrelimLane = 0, FinalsHeat = 0, FinalsLane = 0, PrelimPlace = 0, FinalsPlace = 0;
    int Points = 0;
    QString TimeClass1, TimeClass2, Flight, HStroke, Ex;
    QString LeadOff;  // "L": a relay lead-off swim (the program's own PX2 files)
    QString NameText; // the name as the file wrote it (Name is upper-cased for matching)
};

struct D1Record {
    QString RecordCode, OrgCode, LSC, TeamCode, Team5, Name, RegNo, Attach, Citizen, AgeText, Sex, Admin1, Admin2,
        Phone1, Phone2, MemberCode, FullTeam;
    QDate Birth, RegDate;
};

struct D2Record {
    QString RecordCode, OrgCode, LSC, TeamCode, Team5, Name, MailTo, Addr, City, State, Country, Zip, CountryCode,
        Region, Answer, Season, FullTeam;
};

struct D3Record {
    QString RecordCode, RegNo, PrefName, Ethnicity;
    std::array<QString, 12> Flags;
};

struct E0Record {
    QString RecordCode, OrgCode, RelayLetter, LSC, TeamCode, EventSex, Stroke, EventLetter, TotalAge;
    int LegCount = 0, Distance = 0, EventNo = 0, LoHi = 0;
    QDate SwimDate;
    qint32 Seed = 0, Prelim = 0, SwimOff = 0, Finals = 0;
    QString SeedText, SeedCourse, PrelimText, PrelimCourse, SwimOffText, SwimOffCourse, FinalsText, FinalsCourse;
    int PrelimHeat = 0, PrelimLane = 0, FinalsHeat = 0, FinalsLane = 0, PrelimPlace = 0, FinalsPlace = 0;
    int Points = 0;
    QString TimeClass1, TimeClass2, HStroke, Ex;
    bool NoFinals = true;
};

struct F0Record {
    QString RecordCode, OrgCode, LSC, TeamCode, RelayLetter, Name, RegNo, Citizen, AgeText, Sex, PrelimOrder,
        SwimOffOrder, FinalsOrder, LegText, Course, TakeOff, NewRegNo;
    QDate Birth;
    qint32 LegTime = 0;
};

struct G0Record {
    QString RecordCode, OrgCode, Name, RegNo, SplitCode, Round;
    int Sequence = 0, TotalSplits = 0, SplitDistance = 0;
    std::array<qint32, 11> Splits{};
};

struct J0Record {
    QString RecordCode, MeetCode, EventSex, Stroke, Code1, Code2, Code3;
    int Distance = 0, LoHi = 0;
    qint32 Time1 = 0, Time2 = 0, Time3 = 0;
    QDate Date;
};

// J1 lines have the J0 layout and their own buffer.
using J1Record = J0Record;

struct J2Record {
    QString RecordCode, EventSex, Stroke, Color;
    int Distance = 0;
    std::array<qint32, 6> Values{};
    QDate Date;
};

struct Z0Record {
    QString RecordCode, OrgCode, FileCode, Notes;
    int BRecords = 0, Meets = 0, CRecords = 0, Teams = 0, DRecords = 0, Swimmers = 0, ERecords = 0, FRecords = 0,
        GRecords = 0, Batch = 0, NewMembers = 0, Changes = 0, Deletions = 0;
};

// OV3 buffers
struct Ov3B1Record {
    QString RecordCode, MeetName, Location;
    QDate Start, End, AgeUp;
};
struct Ov3B2Record {
    QString RecordCode, MeetType, CourseLetter, CourseCode;
};
struct Ov3SwimmerRecord {
    QString Sex, AthleteNo, Last, First, Pref, Initial, IdNo;
    QDate Birth;
    int Age = 0;
};
struct Ov3EventRecord {
    QString Sex, EventSex, MTEV, MTEVX, AFlag, LeadOff, F_P, TimeText, Course, Status, Code, Ex, F_P2, TimeText2,
        Course2, Status2, Ex2;
    QString DivingStroke; // "6" or "7": the program's own files mark a diving result's stroke
    int Distance = 0, Stroke = 0, LoHi = 0, Age = 0, Place = 0, Place2 = 0;
    qint32 Score = 0, Score2 = 0;
};

// One swimmer of the family as the matching sees them (names trimmed and upper-cased).
struct FamilyMember {
    QString First, Pref, Sex;
    qint32 Athlete = 0;
};

// The swimmer the file's lines are compared with.
struct CurrentSwimmer {
    qint32 Athlete = 0;
    QString First, Last, Pref, Sex; // upper case, trimmed
    QDate Birth;                    // the age of a swim without one in the file
    QTime DayStart, DayEnd;         // the calendar times of a new meet's days (invalid: none)
};

enum class SdifKind { PX2 = 0, Plain = 1 };

struct ImportState {
    // Buffers of the last line of each record code
    A0Record A0Rec;
    B1Record B1Rec, B2Rec;
    C1Record C1Rec;
    C2Record C2Rec;
    D0Record D0Rec;
    D1Record D1Rec;
    D2Record D2Rec;
    D3Record D3Rec;
    E0Record E0Rec;
    F0Record F0Rec;
    G0Record G0Rec;
    J0Record J0Rec;
    J1Record J1Rec;
    J2Record J2Rec;
    Z0Record Z0Rec;
    Ov3B1Record OV3B1Rec;
    Ov3B2Record OV3B2Rec;
    Ov3SwimmerRecord OV3SwimmerRec;
    Ov3EventRecord OV3EventRec;
    QString gOV3Producer; // "RV", "HW" or "WB"
    QString ov3FileType;  // columns 3-4 of the OV3 header

    // The swimmer of the run and, in family mode, the family
    CurrentSwimmer swimmer;     // the swimmer chosen before the run
    qint32 gAthlete = 0;        // the swimmer the lines are stored for (a family member in family mode)
    bool gFamilyMode = false;
    QList<FamilyMember> gFamily;

    // Matching state
    bool gSwimmerMatched = false;
    bool gOtherSwimmersFound = false;
    QStringList gOtherSwimmers;
    // A swimmer line of the file names the chosen swimmer (whether or not the family is matched)
    bool gCurrentSwimmerFound = false;

    // Options
    bool gOverlayResults = false;
    bool gImportSplits = false;
    bool gSaveLeadOff = false;
    bool gUseLeadOff = true;

    // File and pass state
    QString fileName;           // the name shown in messages and lblClfile
    SdifKind kind = SdifKind::Plain;
    std::array<int, 6> gRecordCounts{};
    bool gD3Seen = false;
    bool gEntriesFile = false;
    bool gRosterFile = false;
    QString gImportProblem;
    QString gImportReportTitle;
    int gImportLineCount = 0;
    bool gBusy = false;

    // Run state
    qint32 gImportAthlete = 0;
    QString gImportFirst, gImportLast, gImportInitial;
    bool gInRelay = false;
    int gLegCount = 0;
    bool gG0CountsLegs = false;
    bool gResultKept = false;
    QString gImportReason;
    bool gAgeUpAtStart = false;
    std::array<qint32, 10> legTimes{}; // relay time at the end of legs 1 to 9
};

} // namespace kvr::import
