#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The help shipped with the program holds a page of its own for each meet window (the help opens
// at the page named by the window).
TEST(MeetWindowsHelp, EachWindowHasItsHelpPage) {
    for (const char* name : {"frmMeets", "frmMeetMaint", "frmCodes", "frmCodMt", "frmFav", "frmEvent", "frmCopyEvents", "frmEvntAdd", "frmEntNa"})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/program/help/%1.html").arg(QString::fromLatin1(name)))) << name;
}
