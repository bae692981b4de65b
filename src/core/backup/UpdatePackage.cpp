#include "core/backup/UpdatePackage.h"

#include <QCryptographicHash>
#include <QSet>
#include <QStringList>

namespace kvr::update {

namespace {
constexpr int kRecordLength = 25;
constexpr qsizetype kMaxManifest = 64 * 1024;
constexpr int kMaxFiles = 2000;
const QByteArray kManifestHeader = "KVRE-UPDATE-MANIFEST 1";

bool isHexSum(const QByteArray& text) {
    if (text.size() != 64) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool fail(QString* why, const QString& text) {
    if (why) *why = text;
    return false;
}
} // namespace

QString UpdateDescription() {
    return QStringLiteral("Update created by another KVR-E's 'Create Update' utility.") +
           QStringLiteral("  Use on computers that can not access ") + QStringLiteral("Orvane's web site for updates, ") +
           kMakerUpdatePage + QLatin1Char('.');
}

QString CheckNumber(const QString& first18) {
    const QByteArray sum = QCryptographicHash::hash(first18.toLatin1(), QCryptographicHash::Sha256);
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | quint8(sum.at(i));
    return QStringLiteral("%1").arg(value % 10000000u, 7, 10, QLatin1Char('0'));
}

QString UpdateVersionRecord(const QString& version, const QDate& revision) {
    const QString head = QStringLiteral("KVRE") + version.left(6).rightJustified(6, QLatin1Char(' ')) +
                         revision.toString(QStringLiteral("yyyyMMdd"));
    return head + CheckNumber(head);
}

QString ReadVersionRecord(const QByteArray& fileBytes, bool* checkFailed) {
    if (checkFailed) *checkFailed = false;
    if (fileBytes.size() < kRecordLength) return {};
    const QString record = QString::fromLatin1(fileBytes.left(kRecordLength));
    if (!record.startsWith(QStringLiteral("KVRE"))) return {};
    if (CheckNumber(record.left(18)) != record.mid(18, 7)) {
        if (checkFailed) *checkFailed = true;
        return {};
    }
    return record.mid(4, 6).trimmed();
}

int MajorVersion(const QString& version) {
    int value = 0, digits = 0;
    for (const QChar c : version) {
        if (!c.isDigit() || digits >= 6) break;
        value = value * 10 + c.digitValue();
        ++digits;
    }
    return value;
}

int CompareVersions(const QString& a, const QString& b) {
    int i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            int si = i, sj = j;
            while (i < a.size() && a.at(i).isDigit()) ++i;
            while (j < b.size() && b.at(j).isDigit()) ++j;
            // Compare as numbers without converting: leading zeros off, then length, then digits.
            QString na = a.mid(si, i - si), nb = b.mid(sj, j - sj);
            while (na.size() > 1 && na.startsWith(QLatin1Char('0'))) na.remove(0, 1);
            while (nb.size() > 1 && nb.startsWith(QLatin1Char('0'))) nb.remove(0, 1);
            if (na.size() != nb.size()) return na.size() < nb.size() ? -1 : 1;
            if (const int c = na.compare(nb); c != 0) return c < 0 ? -1 : 1;
            continue;
        }
        const QChar ca = a.at(i).toLower(), cb = b.at(j).toLower();
        if (ca != cb) return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool IsSafeMemberName(const QString& name) {
    if (name.isEmpty() || name.size() > 100 || name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        return false;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                        QStringLiteral(" ._-+()").contains(c);
        if (!ok) return false;
    }
    return true;
}

QByteArray WriteManifest(const Manifest& manifest) {
    QByteArray out = kManifestHeader + '\n';
    out += "version " + manifest.version.toLatin1() + '\n';
    for (const Manifest::File& f : manifest.files) out += f.sha256 + "  " + f.name.toLatin1() + '\n';
    return out;
}

std::optional<Manifest> ParseManifest(const QByteArray& text, QString* why) {
    if (text.size() > kMaxManifest) return fail(why, QStringLiteral("the manifest is too large")), std::nullopt;
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
    if (lines.size() < 3 || lines.at(0) != kManifestHeader)
        return fail(why, QStringLiteral("the manifest has no header")), std::nullopt;
    Manifest m;
    const QByteArray versionLine = lines.at(1);
    if (!versionLine.startsWith("version ") || versionLine.size() > 8 + 20)
        return fail(why, QStringLiteral("the manifest has no version")), std::nullopt;
    m.version = QString::fromLatin1(versionLine.mid(8));
    if (!IsSafeMemberName(m.version) || !m.version.at(0).isDigit())
        return fail(why, QStringLiteral("the manifest's version is not a version")), std::nullopt;
    QSet<QString> seen;
    for (qsizetype k = 2; k < lines.size(); ++k) {
        const QByteArray& line = lines.at(k);
        if (line.size() < 67 || line.at(64) != ' ' || line.at(65) != ' ')
            return fail(why, QStringLiteral("line %1 of the manifest is malformed").arg(k + 1)), std::nullopt;
        Manifest::File f;
        f.sha256 = line.left(64);
        const QByteArray rawName = line.mid(66);
        f.name = QString::fromLatin1(rawName);
        if (!isHexSum(f.sha256) || !IsSafeMemberName(f.name))
            return fail(why, QStringLiteral("line %1 of the manifest is malformed").arg(k + 1)), std::nullopt;
        if (seen.contains(f.name.toLower()))
            return fail(why, QStringLiteral("the manifest names %1 twice").arg(f.name)), std::nullopt;
        seen.insert(f.name.toLower());
        m.files << f;
        if (m.files.size() > kMaxFiles) return fail(why, QStringLiteral("the manifest lists too many files")), std::nullopt;
    }
    return m;
}

} // namespace kvr::update
