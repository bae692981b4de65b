/*
 * Takes a chosen path through the steps of an import before the database is involved: the name
 * decides the variant, the file is read and checked with that variant, and the first row of the
 * result feeds the preview.
 */
#include "core/standards/StandardsImportFile.h"

#include "core/app/basUtil.h"

#include <QFile>

namespace kvr::standards {

bool chooseImportFile(const QString& path, FileVariant& variant, QString& name, QString& message) {
    QString title;
    if (!variantOfFileName(path, variant, title)) {
        message = QStringLiteral("Not a valid filename") + path;
        return false;
    }
    name = basUtil::ValidTableName(title).left(8);
    return true;
}

bool loadStandardsFile(const QString& path, FileVariant variant, StandardsFileContent& content, QString& reason) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("The file could not be read: ") + file.errorString();
        return false;
    }
    // The size is tested before readAll, so an oversized file is not taken into memory. With 9999
    // rows and the header the limit for .STD is 10000 x 260 = 2,600,000 bytes.
    const qint64 largest = static_cast<qint64>(kMaxFileRows + 1) * layoutOf(variant).recordLength;
    if (file.size() > largest) {
        reason = QStringLiteral("The file is too large for a standards file.");
        return false;
    }
    return readStandardsFile(file.readAll(), variant, content, reason);
}

QString previewCaption(const StandardsFileContent& content) {
    if (content.rows.isEmpty() || content.rows.first().kind != QLatin1String("I")) return QStringLiteral("First Standard");
    const StandardRow& r = content.rows.first();
    // Indexed by stroke number, with entry 0 as a filler. Strokes above 5 have no entry and leave
    // the name empty.
    static const char* strokes[] = {"", "Free", "Back", "Breast", "Fly", "IM"};
    const QString sex = r.sex == QLatin1String("M") ? QStringLiteral("Male")
                        : r.sex == QLatin1String("F") ? QStringLiteral("Female")
                                                      : QStringLiteral("Mixed");
    const QString stroke = r.stroke >= 1 && r.stroke <= 5 ? QString::fromLatin1(strokes[r.stroke]) : QString();
    return sex + QLatin1Char(' ') + QString::number(r.distance) + QLatin1Char(' ') + stroke + QStringLiteral("   ") +
           GetAgeRange(r.loAge, r.hiAge);
}

std::array<QString, kTimeSlots> previewTimes(const StandardsFileContent& content) {
    std::array<QString, kTimeSlots> texts;
    if (content.rows.isEmpty() || content.rows.first().kind != QLatin1String("I")) return texts;
    const char courses[] = {'S', 'L', 'Y'};
    for (int n = 0; n < kTimeSlots; ++n) {
        const qint32 t = content.rows.first().faster.at(n);
        // n / 12 picks the course letter, so slot 13 is the second designator of course 1 and gets
        // L.
        if (t > 0) texts[n] = basUtil::ScoreToTime(t, true) + QLatin1Char(courses[n / kDesignators]);
    }
    return texts;
}

} // namespace kvr::standards
