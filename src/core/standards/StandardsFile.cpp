/*
 * Converts a standard's definition and rows to the bytes of a fixed-length record file and back,
 * without touching the disk or the database. The reader checks the header first, then one row
 * record after another, and stops at the first problem with a sentence in reason. Both directions
 * take their positions from layoutOf and pass times through the pair fileNumberOf and
 * timeOfFileNumber, so a change on one side needs its counterpart on the other. The small
 * functions around them derive names, extensions and age texts.
 */
#include "core/standards/StandardsFile.h"

#include "platform/mbf/Mbf.h"
#include "platform/text/CodePage.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kvr::standards {

namespace {

constexpr int kSlowerStart = 21;
constexpr int kCodeStart = 21;
constexpr int kTextWidth = 20;

// A field of the record: 1-based position and width.
QByteArray field(const QByteArray& record, int position, int width) { return record.mid(position - 1, width); }

// Overwrites in place and never lengthens the record: bytes past its end are dropped, so the
// length on which all positions rest stays fixed. A value wider than its field would run on into
// the next one, so callers cut or check it first.
void put(QByteArray& record, int position, const QByteArray& value) {
    for (int i = 0; i < value.size() && position - 1 + i < record.size(); ++i) record[position - 1 + i] = value.at(i);
}

QByteArray ansi(const QString& text) { return codepage::toWindows1252(text); }

QString rightTrimmed(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
    return text.left(end);
}

bool isBlank(const QByteArray& bytes) {
    for (char c : bytes)
        if (c != ' ') return false;
    return true;
}

// A text field of a file holds printable characters only.
bool isText(const QByteArray& bytes) {
    for (char c : bytes) {
        // Without the cast a signed char would make bytes from 0x80 up negative, and accented
        // letters would fail the test.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

// A number field: digits with blanks around them, or all blanks (0). False for anything else.
bool numberField(const QByteArray& bytes, int& value) {
    qsizetype first = 0, last = bytes.size();
    while (first < last && bytes.at(first) == ' ') ++first;
    while (last > first && bytes.at(last - 1) == ' ') --last;
    value = 0;
    // Blanks between digits fail: "  12" gives 12, but "1 2" is refused. The fields read here are
    // at most four wide, so value stays at or below 9999 and cannot overflow.
    for (qsizetype i = first; i < last; ++i) {
        const char c = bytes.at(i);
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// A time in hundredths as minutes:seconds.hundredths.
QString timeText(qint32 t) {
    return QStringLiteral("%1:%2.%3")
        .arg(t / 6000)
        .arg(t / 100 % 60, 2, 10, QLatin1Char('0'))
        .arg(t % 100, 2, 10, QLatin1Char('0'));
}

QByteArray rightAligned(const QString& text, int width) { return ansi(text.right(width).rightJustified(width, QLatin1Char(' '))); }

} // namespace

// The positions interlock. Ten slots put codes at 21-60 and texts at 61-260, and in a row the
// slower times at 21-140 and the faster ones at 141-260. With twelve slots the texts start at 69
// and the faster times at 165, and both end at 308 of 320.
FileLayout layoutOf(FileVariant variant) {
    return variant == FileVariant::Std ? FileLayout{260, 10, 61, 141} : FileLayout{320, 12, 69, 165};
}

int StandardDefinition::designatorCount() const {
    int n = 0;
    while (n < kDesignators && !codes.at(n).trimmed().isEmpty()) ++n;
    return n;
}

qint32 TimeToOrvane(qint32 time) {
    const double x = time / 100.0;
    const double minutes = std::floor(x / 60.0);
    const double seconds = std::floor(x - 60.0 * minutes);
    // Rounded, not cut, because 65.32 - 65 comes out slightly off 0.32 in binary. A time of 6532
    // gives minutes 1, seconds 5 and hundredths 32, packed as 10532.
    const double hundredths = std::nearbyint((x - (60.0 * minutes + seconds)) * 100.0);
    const double packed = minutes * 10000.0 + seconds * 100.0 + hundredths;
    if (packed > std::numeric_limits<qint32>::max() || packed < std::numeric_limits<qint32>::min()) return 0;
    return static_cast<qint32>(packed);
}

// The lower four digits already form a count of hundredths: 10532 gives 1 x 6000 + 532 = 6532.
qint32 OrvaneToTime(qint32 value) { return value / 10000 * 6000 + value % 10000; }

float fileNumberOf(qint32 time, int stroke) {
    if (time <= 0) return 0.0f;
    const qint32 t = TimeToOrvane(time);
    // Also catches the 0 that TimeToOrvane returns for a time too long to pack.
    if (t < 1) return 0.0f;
    if (stroke == 6 || stroke == 7) return static_cast<float>(t / 100.0);
    // Minutes and seconds are formed in singles step by step, as the files of other programs are.
    const qint32 minutes = t / 10000;
    // For 10532 the rest is 532, which becomes 5.32 as a single and then 65.32. Rounding to a
    // single before the minutes are added can affect the last bit, so these steps must not be
    // merged.
    const qint32 rest = t - minutes * 10000;
    const float seconds = static_cast<float>(rest / 100.0);
    return static_cast<float>(minutes * 60.0 + static_cast<double>(seconds));
}

qint64 hundredthsOf(float seconds) {
    const double h = std::nearbyint(static_cast<double>(seconds) * 100.0);
    // The negated comparison is true for NaN as well. NaN, infinities and huge values of either
    // sign become the largest qint64, which timeOfFileNumber then refuses as out of range.
    if (!(std::fabs(h) < 9.0e18)) return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(h);
}

qint32 timeOfFileNumber(float number, int stroke, bool& valid) {
    valid = true;
    const qint64 value = hundredthsOf(number);
    if (value <= 0) return 0;
    // 145.32 arrives as 14532: its last four digits, 4532, are below 6000, so the result is 6000 +
    // 4532 = 10532 hundredths. 175.00 arrives as 17500 and is refused, because the packed form
    // cannot hold 75 seconds.
    if (stroke == 6 || stroke == 7) {
        // minutes x 100 + seconds: the packed form of the time, read back to hundredths.
        if (value > TimeToOrvane(kMaxFileTime) || value % 10000 >= 6000) {
            valid = false;
            return 0;
        }
        return OrvaneToTime(static_cast<qint32>(value));
    }
    if (value > kMaxFileTime) {
        valid = false;
        return 0;
    }
    return static_cast<qint32>(value);
}

QString GetExtension(int designators, bool& isStd) {
    // isStd is set even without designators, so a caller must test for the empty extension before
    // relying on the flag.
    if (designators <= 0) {
        isStd = true;
        return {};
    }
    isStd = designators <= 9;
    return isStd ? QStringLiteral(".STD") : QStringLiteral(".ST2");
}

bool variantOfFileName(const QString& path, FileVariant& variant, QString& name) {
    const QString title = QFileInfo(path).fileName().toUpper();
    // A dot is not required: "MYSTD" passes as Std and keeps its whole title as the name, while
    // "agc.24.std" gives "AGC".
    const QString end = title.right(3);
    if (end != QLatin1String("STD") && end != QLatin1String("ST2")) return false;
    variant = end.endsWith(QLatin1Char('D')) ? FileVariant::Std : FileVariant::St2;
    const qsizetype dot = title.indexOf(QLatin1Char('.'));
    name = dot < 0 ? title : title.left(dot);
    return true;
}

QString GetTableName(const QString& path) {
    // A folder ends at the last "/" or "\\", whichever comes later.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (slash < 0 || dot < 0 || dot < slash) return {};
    return path.mid(slash + 1, dot - slash - 1);
}

QString GetAgeRange(int low, int high) {
    // Tested first, because 0 to 99 also meets the next condition and would read "99 and Under".
    if (high == 99 && low == 0) return QStringLiteral("Open");
    if (low == 0 && high >= 1) return QString::number(high) + QStringLiteral(" and Under");
    if (low >= 1 && high == 99) return QString::number(low) + QStringLiteral(" and Over");
    if (low != 0 || high != 0) return QString::number(low) + QStringLiteral(" - ") + QString::number(high);
    return {};
}

bool readStandardsFile(const QByteArray& bytes, FileVariant variant, StandardsFileContent& content, QString& reason) {
    const FileLayout layout = layoutOf(variant);
    const int length = layout.recordLength;
    // content is filled while the checks run, so a false return can leave it partly filled; its
    // values count only after true.
    content = StandardsFileContent();
    content.variant = variant;
    if (bytes.isEmpty()) {
        reason = QStringLiteral("The file is empty: it holds no standard.");
        return false;
    }
    if (bytes.size() < length) {
        reason = QStringLiteral("The file is too short for a standards file: %1 bytes, where one record is %2.")
                     .arg(bytes.size())
                     .arg(length);
        return false;
    }
    const QByteArray header = bytes.left(length);
    if (field(header, 1, 3) != "STD") {
        reason = QStringLiteral("The file does not begin with \"STD\": it is not a standards file.");
        return false;
    }
    int count = 0;
    if (!numberField(field(header, 4, 4), count)) {
        reason = QStringLiteral("The file's header holds no valid count of standards.");
        return false;
    }
    // A count of 2 in a .STD file asks for exactly 3 x 260 = 780 bytes, and one byte more or less
    // is refused. Every record taken by number below is therefore whole.
    const qint64 expected = static_cast<qint64>(count + 1) * length;
    if (bytes.size() != expected) {
        reason = QStringLiteral("The file's header counts %1 standards, which take %2 bytes, but the file has %3 "
                                "bytes: it is truncated or damaged.")
                     .arg(count)
                     .arg(expected)
                     .arg(bytes.size());
        return false;
    }
    content.count = count;

    // Designator codes and texts: the text slot holds the year, a blank and the designator's text.
    const int slotCount = layout.designatorSlots;
    for (int i = 0; i < slotCount; ++i) {
        const QByteArray code = field(header, kCodeStart + 4 * i, 4);
        const QByteArray text = field(header, layout.textStart + kTextWidth * i, kTextWidth);
        if (!isText(code) || !isText(text)) {
            reason = QStringLiteral("The file's header holds characters that are not text: it is damaged.");
            return false;
        }
        content.codes[i] = rightTrimmed(codepage::fromWindows1252(code));
        content.texts[i] = rightTrimmed(codepage::fromWindows1252(text.mid(5)));
        if (i == 0) {
            content.year = codepage::fromWindows1252(text.left(4)).trimmed();
            // Neither reader nor writer has a separate field for the description, so the first
            // designator's text serves: "2024 Gold" gives the year 2024 and the description
            // "Gold".
            content.description = codepage::fromWindows1252(text.mid(4)).trimmed();
        }
    }

    for (int r = 1; r <= count; ++r) {
        const QByteArray record = bytes.mid(static_cast<qsizetype>(r) * length, length);
        const QString where = QStringLiteral("Record %1 of the file").arg(r + 1);
        int sexAndStroke = 0;
        // The first two columns are read as one number: two blanks or "00" give 0 and are skipped,
        // while "05" is a mixed row of stroke 5 and goes on. After a skip content.rows is shorter
        // than content.count.
        if (numberField(field(record, 1, 2), sexAndStroke) && sexAndStroke <= 0) continue; // a blank record

        StandardRow row;
        const char sex = record.at(0);
        if (sex == '1') row.sex = QStringLiteral("M");
        else if (sex == '2') row.sex = QStringLiteral("F");
        else if (sex == '0') row.sex = QStringLiteral("X");
        else {
            reason = where + QStringLiteral(" has no valid sex code.");
            return false;
        }
        const char stroke = record.at(1);
        if (stroke < '1' || stroke > '9') {
            reason = where + QStringLiteral(" has no valid stroke.");
            return false;
        }
        row.stroke = stroke - '0';
        if (!numberField(field(record, 3, 4), row.distance) || row.distance <= 0) {
            reason = where + QStringLiteral(" has no valid distance.");
            return false;
        }
        int high = 0;
        if (!numberField(field(record, 7, 2), row.loAge) || !numberField(field(record, 9, 2), high)) {
            reason = where + QStringLiteral(" has no valid age range.");
            return false;
        }
        // A blank or zero high age means no upper limit. This must come before the comparison, or
        // a low age of 15 with a blank high age would be refused.
        row.hiAge = high == 0 ? 99 : high;
        if (row.loAge > row.hiAge) {
            reason = where + QStringLiteral(" has a low age above its high age.");
            return false;
        }
        const char kind = record.at(10);
        if (kind != 'I' && kind != 'R') {
            reason = where + QStringLiteral(" is neither an individual nor a relay standard.");
            return false;
        }
        row.kind = QString(QLatin1Char(kind));

        for (int c = 0; c < 3; ++c)
            for (int d = 0; d < slotCount; ++d) {
                // k counts the slots of the file and slot those of the table; they differ when a
                // course has ten designators. In a .STD file course 2, designator 0 is k = 20,
                // read at 21 + 80 = 101 and 141 + 80 = 221, and lands in slot 24.
                const int k = c * slotCount + d;
                const int slot = kDesignators * c + d;
                for (const bool faster : {true, false}) {
                    const QByteArray f = field(record, (faster ? layout.fasterStart : kSlowerStart) + 4 * k, 4);
                    if (isBlank(f)) continue;
                    bool valid = true;
                    // Only times above zero are times; other numbers stand for no time.
                    const qint32 t = timeOfFileNumber(mbf::CVSMBF(f), row.stroke, valid);
                    if (!valid) {
                        reason = where + QStringLiteral(" holds a time that cannot be read: it is damaged.");
                        return false;
                    }
                    if (t > 0) (faster ? row.faster : row.slower)[slot] = t;
                }
            }
        content.rows.append(row);
    }
    return true;
}

bool writeStandardsFile(const StandardDefinition& definition, const QList<StandardRow>& rows, FileVariant variant,
                        const QDate& date, QByteArray& bytes, QString& reason) {
    const FileLayout layout = layoutOf(variant);
    const int length = layout.recordLength;
    // Must precede the header: 10000 would be cut to its last four digits and counted as 0000.
    if (rows.size() > kMaxFileRows) {
        reason = QStringLiteral("A standards file holds at most %1 standards; this standard has %2.")
                     .arg(kMaxFileRows)
                     .arg(rows.size());
        return false;
    }
    // The file starts as blanks, so a field left unwritten reads back as empty. A row refused
    // below can leave bytes partly filled, so they count only after true.
    bytes = QByteArray(static_cast<qsizetype>(rows.size() + 1) * length, ' ');

    QByteArray header(length, ' ');
    put(header, 1, "STD");
    put(header, 4, rightAligned(QString::number(rows.size()), 4));
    put(header, 8, ansi(date.toString(QStringLiteral("MMddyy"))));
    // The year takes four characters, so a reader finds the text after it at a fixed place.
    const QString year = definition.year.left(4).leftJustified(4, QLatin1Char(' '));
    // A definition can have twelve designators but a .STD header has ten slots; an eleventh code
    // would land at 21 + 40 = 61, on top of the first text.
    const int written = std::min(definition.designatorCount(), layout.designatorSlots);
    for (int i = 0; i < written; ++i) {
        put(header, kCodeStart + 4 * i, ansi(definition.codes.at(i).left(4)));
        // Year and blank take 5 of the 20 characters, which leaves 15 for the text; the cut keeps
        // a longer one out of the next slot.
        put(header, layout.textStart + kTextWidth * i,
            ansi((year + QLatin1Char(' ') + definition.texts.at(i)).left(kTextWidth)));
    }
    put(bytes, 1, header);

    for (qsizetype r = 0; r < rows.size(); ++r) {
        const StandardRow& row = rows.at(r);
        const QString where = QStringLiteral("The standard %1 %2 (ages %3-%4)")
                                  .arg(row.distance)
                                  .arg(row.stroke)
                                  .arg(row.loAge)
                                  .arg(row.hiAge);
        if (row.stroke < 0 || row.stroke > 9 || row.distance < 0 || row.distance > 9999 || row.loAge > 99 ||
            row.hiAge < 0 || row.hiAge > 99) {
            reason = where + QStringLiteral(" does not fit the fields of a standards file.");
            return false;
        }
        // Every time must come back as written: the reader refuses anything beyond the longest.
        for (const auto* times : {&row.slower, &row.faster})
            for (const qint32 t : *times)
                if (t > kMaxFileTime) {
                    reason = where + QStringLiteral(" has the time %1, longer than the %2 a standards file can hold.")
                                         .arg(timeText(t), timeText(kMaxFileTime));
                    return false;
                }
        QByteArray record(length, ' ');
        put(record, 1, row.sex == QLatin1String("F") ? "2" : row.sex == QLatin1String("M") ? "1" : "0");
        put(record, 2, ansi(QString::number(row.stroke)));
        put(record, 3, ansi(QString::number(row.distance)));
        // Low age 0 and high age 99 are left blank, and the reader turns the blanks back into
        // these same values.
        if (row.loAge > 0) put(record, 7, rightAligned(QString::number(row.loAge), 2));
        if (row.hiAge != 99) put(record, 9, rightAligned(QString::number(row.hiAge), 2));
        put(record, 11, ansi(row.kind.left(1)));
        for (int c = 0; c < 3; ++c)
            for (int d = 0; d < layout.designatorSlots; ++d) {
                const int k = c * layout.designatorSlots + d;
                const int slot = kDesignators * c + d;
                const float slower = fileNumberOf(row.slower.at(slot), row.stroke);
                if (slower > 0) put(record, kSlowerStart + 4 * k, mbf::MKSMBF(slower));
                const float faster = fileNumberOf(row.faster.at(slot), row.stroke);
                if (faster > 0) put(record, layout.fasterStart + 4 * k, mbf::MKSMBF(faster));
            }
        // Record 0 is the header, so row r goes to (r + 1) x length. The replacement has the same
        // length, so nothing behind it moves.
        bytes.replace((r + 1) * length, length, record);
    }
    return true;
}

} // namespace kvr::standards
