#pragma once

#include "BackupTestSupport.h"

#include "core/backup/UpdateInstall.h"
#include "core/backup/UpdatePackage.h"
#include "core/backup/UpdateSignature.h"

#include <QDate>

namespace backuptest {

// The maker's update download of version, signed with key: a new program with its two modules
// ("new KVR-E-web.so", ...), a report template and a standards file, written under home as src/...
// and packed into home/dl/KVR-EUP.zip (its path).
inline QString makersArchive(const QString& home, const kvr::update::SigningKey& key,
                             const QString& version = QStringLiteral("2.2Aa")) {
    using kvr::update::kProgramMember;
    const QString src = home + QStringLiteral("/src/");
    writeFile(src + QStringLiteral("prog"), "new program");
    writeFile(src + QStringLiteral("KVRMeet.RPT"), "new report");
    writeFile(src + QStringLiteral("US2024.std"), "standard");
    QList<QPair<QString, QString>> files = {{src + QStringLiteral("prog"), kProgramMember},
                                            {src + QStringLiteral("KVRMeet.RPT"), QStringLiteral("KVRMeet.RPT")},
                                            {src + QStringLiteral("US2024.std"), QStringLiteral("US2024.std")}};
    for (const QString& module : kvr::update::kProgramModules) {
        writeFile(src + module, "new " + module.toLatin1());
        files.append({src + module, module});
    }
    const QString zip = home + QStringLiteral("/dl/KVR-EUP.zip");
    QDir().mkpath(home + QStringLiteral("/dl"));
    EXPECT_TRUE(kvr::update::BuildUpdateArchive(zip, files, version, QDate(2026, 12, 1), key).ok());
    return zip;
}

} // namespace backuptest
