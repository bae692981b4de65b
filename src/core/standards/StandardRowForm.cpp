/*
 * Turns the row editor's choices into the key values of a standard. The choose and type methods
 * each update both the option shown and m_values; load fills both from an existing row, and clear
 * empties them for the next one. StandardOK should be asked before values() is used, since
 * m_values can be incomplete at any time before that.
 */
#include "core/standards/StandardRowForm.h"

#include "core/app/basUtil.h"

namespace kvr::standards {

namespace {
// Indexed by the distance option, so the order must match the buttons: option 3 is 200, option 8
// is 1500.
const int kListedDistances[] = {25, 50, 100, 200, 400, 500, 800, 1000, 1500, 1650};

// Leaves ok at its default; the success path of StandardOK is what sets it to true.
Outcome message(const QString& text) {
    Outcome o;
    o.message = text;
    return o;
}

// The whole number a box holds; blank or no digits 0.
int boxNumber(const QString& text) {
    // Text that is not wholly a number, such as "50m", also gives 0, which StandardOK then reports
    // as a missing distance.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

StandardRowForm::StandardRowForm() { clear(); }

void StandardRowForm::clear() {
    // Saved across the reset so that a run of relay rows needs one choice of kind. It is empty
    // only at construction, which then starts with "I". m_disabledSex is not touched, so a sex
    // locked by forceSex stays locked.
    const QString kind = m_values.kind;
    m_values = RowValues();
    m_values.kind = kind.isEmpty() ? QStringLiteral("I") : kind;
    m_values.stroke = -1;
    m_ageOption = -1;
    m_distanceOption = -1;
    m_sexOption = -1;
    m_lowText.clear();
    m_highText.clear();
    m_distanceText.clear();
    m_ageLabel.clear();
}

void StandardRowForm::load(const StandardRow& row) {
    m_values.loAge = row.loAge;
    m_values.hiAge = row.hiAge;
    m_values.distance = row.distance;
    m_values.stroke = row.stroke;
    m_values.sex = row.sex;
    m_values.kind = row.kind == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("R");
    const int distanceIndex = basUtil::DistanceIndex(row.distance);
    m_distanceOption = distanceIndex;
    m_distanceText.clear();
    m_ageOption = basUtil::AgeGroupIndex(row.loAge, row.hiAge);
    m_lowText.clear();
    m_highText.clear();
    m_ageLabel.clear();
    if (m_ageOption == kOtherAge) {
        m_lowText = QString::number(row.loAge);
        m_highText = QString::number(row.hiAge);
        // Copies are passed, so that working out the label can not alter the ages taken from the
        // row.
        QVariant low = row.loAge, high = row.hiAge;
        m_ageLabel = basUtil::ShowAgeRangeLabel(1, m_highText, low, high);
    }
    m_sexOption = row.sex == QLatin1String("F") ? 1 : row.sex == QLatin1String("M") ? 0 : -1;
}

void StandardRowForm::chooseAge(int option) {
    m_ageOption = option;
    basUtil::EnableAgeControls(option, m_values.loAge, m_values.hiAge);
    if (option != kOtherAge) {
        m_lowText.clear();
        m_highText.clear();
        m_ageLabel.clear();
    }
}

void StandardRowForm::typeAge(int box, const QString& text) {
    (box == 0 ? m_lowText : m_highText) = text;
    // The ages go in as variants and come back as the label routine leaves them; the results
    // become the row's ages.
    QVariant low = m_values.loAge, high = m_values.hiAge;
    m_ageLabel = basUtil::ShowAgeRangeLabel(box, text, low, high);
    m_values.loAge = low.toInt();
    m_values.hiAge = high.toInt();
}

void StandardRowForm::chooseDistance(int option) {
    m_distanceOption = option;
    if (option >= 0 && option <= 9) m_values.distance = kListedDistances[option];
    else if (option != kOtherDistance) m_values.distance = 0;
}

void StandardRowForm::typeDistance(const QString& text) {
    m_distanceText = text;
    m_values.distance = boxNumber(text);
}

void StandardRowForm::chooseStroke(int stroke) { m_values.stroke = stroke; }

void StandardRowForm::chooseSex(int option) {
    // Ignores the option that forceSex has locked out.
    if (option == m_disabledSex) return;
    m_sexOption = option;
    m_values.sex = option == 0 ? QStringLiteral("M") : QStringLiteral("F");
}

void StandardRowForm::chooseKind(int option) { m_values.kind = option == 1 ? QStringLiteral("R") : QStringLiteral("I"); }

void StandardRowForm::forceSex(SexFilter filter) {
    if (filter == SexFilter::Both) return;
    // The lock is lifted first: with Male forced, 1 is disabled, and chooseSex(1) would be ignored
    // when the filter turns to Female.
    m_disabledSex = -1;
    chooseSex(filter == SexFilter::Male ? 0 : 1);
    m_disabledSex = filter == SexFilter::Male ? 1 : 0;
}

bool StandardRowForm::GoodAgeGroup() const {
    if (m_ageOption < 0 || m_ageOption > 23) return false;
    // One filled box is enough for "Other"; the other age then keeps the value it has in m_values.
    if (m_ageOption == kOtherAge && m_lowText.trimmed().isEmpty() && m_highText.trimmed().isEmpty()) return false;
    return true;
}

Outcome StandardRowForm::StandardOK() const {
    if (!GoodAgeGroup()) return message(QStringLiteral("Please set the age range."));
    if (m_values.distance == 0) return message(QStringLiteral("Please select a Distance for the standard."));
    if (m_values.stroke == -1) return message(QStringLiteral("Please select a Stroke for the standard."));
    if (m_values.sex.isEmpty()) return message(QStringLiteral("Please select a sex for the standard."));
    // Equal ages pass, so 9 to 9 is a valid range of a single year.
    if (m_values.loAge > m_values.hiAge) return message(QStringLiteral("High Age must be greater than Low Age."));
    Outcome o;
    o.ok = true;
    return o;
}

QString StandardRowForm::sexFilterMessage(SexFilter filter) {
    if (filter == SexFilter::Both) return {};
    const QString word = filter == SexFilter::Male ? QStringLiteral("Males") : QStringLiteral("Females");
    return QStringLiteral("Since you have filtered your standards to view ") + word +
           QStringLiteral(" only, you can only add standards for ") + word + QLatin1Char('.');
}

QString StandardRowForm::instructions() {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("For 'Other' Age Ranges, use 0 to designate 'Under' and 99 to designate 'Over'.") + crlf +
           QStringLiteral("For 9 and Under, use 0 for Low Age.  For 15 and Over, use 99 for High Age.") + crlf +
           QStringLiteral("After adding a new standard here, you can add and edit the times for the standard on the "
                          "main Standards Grid.");
}

} // namespace kvr::standards
