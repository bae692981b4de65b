#include "ui/widgets/DateBox.h"

#include "core/app/basUtil.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/DateOrder.h"
#include "ui/widgets/KeyHandling.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QWidgetAction>
#include <algorithm>

namespace kvr {

namespace {

int fullYear(const QString& digits) {
    const int year = digits.toInt();
    if (digits.size() <= 2) return year + (year < 30 ? 2000 : 1900);
    return year;
}

QDate inRange(const QDate& date, const QDate& first = DateBox::kMinimum, const QDate& last = DateBox::kMaximum) {
    return date.isValid() && date >= first && date <= last ? date : QDate();
}

// Numeric dates: three groups of digits separated by "/", "-" or ".".
const QRegularExpression& dateBoxNumeric() {
    static const QRegularExpression re(QStringLiteral("^(\\d{1,4})\\s*[/.-]\\s*(\\d{1,2})\\s*[/.-]\\s*(\\d{1,4})$"));
    return re;
}

// Dates with the month's name: "Mar 5, 2024", "March 5 2024", "5 Mar 2024", "05-Mar-24".
const QRegularExpression& dateBoxNamed() {
    static const QRegularExpression re(
        QStringLiteral("^(?:([A-Za-z]+)\\.?\\s*(\\d{1,2})|(\\d{1,2})[\\s-]*([A-Za-z]+)\\.?)[\\s,-]+(\\d{2}|\\d{4})$"));
    return re;
}

// Digits only: day, month and year run together in the order, the year of two or four digits
// ("14032014" or "140314" day first; "20140314" year first).
const QRegularExpression& dateBoxDigits() {
    static const QRegularExpression re(QStringLiteral("^(\\d{6}|\\d{8})$"));
    return re;
}

} // namespace

DateBox::DateBox(QWidget* parent) : QWidget(parent) {
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("dateText"));
    m_edit->setMaxLength(20);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("dateCalendar"));
    m_button->setArrowType(Qt::DownArrow);
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_menu = new QMenu(m_button);
    m_button->setMenu(m_menu);
    // The calendar is made as the menu first opens (before the menu takes its size): most boxes
    // never open it, and its making (its arrow icons read from their pictures) is dear.
    connect(m_menu, &QMenu::aboutToShow, this, &DateBox::prepareCalendar);
    // The calendar button takes no focus: Alt+Down in the box opens the calendar, as a click does,
    // and the open calendar has the keyboard (the arrows move the day, Enter picks it).
    pressedByKey(m_button, QKeySequence(Qt::ALT | Qt::Key_Down), m_edit);
    connect(m_menu, &QMenu::aboutToShow, this, [this] {
        QTimer::singleShot(0, m_menu, [this] {
            if (m_menu->isVisible() && m_calendar) m_calendar->setFocus(Qt::PopupFocusReason);
        });
    });

    // Typing reports a date only once it is whole; leaving the box reports what it holds.
    connect(m_edit, &QLineEdit::textEdited, this, &DateBox::typed);
    connect(m_edit, &QLineEdit::editingFinished, this, &DateBox::finished);
    m_edit->setPlaceholderText(formText());
    m_edit->setToolTip(expectedForm());

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    setFocusProxy(m_edit);
    setFocusPolicy(Qt::StrongFocus);
    // Room for the longest date ("Sep 30, 2049") and a little more.
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("Wwww 00, 00000")) + 8);
}

DateBox::~DateBox() {
    // The line edit loses the focus as it goes with the box: nothing of that reaches this box.
    m_edit->disconnect(this);
    if (m_calendar) m_calendar->disconnect(this);
    m_menu->disconnect(this);
}

int DateBox::systemOrder() { return basUtil::GetDateOrder(); }

QString DateBox::formText(int order) {
    switch (order) {
    case 1: return QStringLiteral("dd/mm/yyyy");
    case 2: return QStringLiteral("yyyy/mm/dd");
    default: return QStringLiteral("mm/dd/yyyy");
    }
}

QString DateBox::expectedForm(int order) {
    return QStringLiteral("Type the date as ") + formText(order) + QStringLiteral(" or pick it from the calendar.");
}

bool DateBox::refuseNoDate(const QString& message, bool emptyAllowed) {
    if (hasDate() || (emptyAllowed && isEmpty())) return false;
    MsgBox(refusal(message));
    // Again once the event that left the box is done, so the focus stays here.
    const auto back = [this] {
        m_edit->setFocus(Qt::OtherFocusReason);
        m_edit->selectAll();
    };
    back();
    QTimer::singleShot(0, m_edit, back);
    return true;
}

QString DateBox::displayText(const QDate& date) {
    if (!date.isValid() || date == kEmptyDate) return {};
    return dates::boxText(date);
}

QDate DateBox::parse(const QString& input, int order) { return inRange(read(input, order)); }

QDate DateBox::read(const QString& input, int order) {
    const QString text = input.trimmed();
    if (text.isEmpty()) return {};
    const QRegularExpressionMatch m = dateBoxNumeric().match(text);
    if (m.hasMatch()) {
        const QString a = m.captured(1), b = m.captured(2), c = m.captured(3);
        if (a.size() > 2 || order == 2) {
            if (a.size() == 3) return {};
            return QDate(fullYear(a), b.toInt(), c.toInt());
        }
        if (c.size() == 3) return {};
        if (order == 1) return QDate(fullYear(c), b.toInt(), a.toInt());
        return QDate(fullYear(c), a.toInt(), b.toInt());
    }
    if (dateBoxDigits().match(text).hasMatch()) {
        const int yearDigits = text.size() - 4;
        const QString year = order == 2 ? text.left(yearDigits) : text.right(yearDigits);
        const QString rest = order == 2 ? text.mid(yearDigits) : text.left(4);
        const int first = rest.left(2).toInt(), second = rest.mid(2).toInt();
        const int day = order == 1 ? first : second, month = order == 1 ? second : first;
        return QDate(fullYear(year), month, day);
    }
    const QRegularExpressionMatch n = dateBoxNamed().match(text);
    if (!n.hasMatch()) return {};
    const QString monthName = (n.captured(1).isEmpty() ? n.captured(4) : n.captured(1)).toLower();
    const int day = (n.captured(2).isEmpty() ? n.captured(3) : n.captured(2)).toInt();
    if (monthName.size() < 3) return {};
    const QLocale c = QLocale::c();
    for (int month = 1; month <= 12; ++month) {
        const QString full = c.monthName(month, QLocale::LongFormat).toLower();
        if (full.startsWith(monthName))
            return QDate(fullYear(n.captured(5)), month, day);
    }
    return {};
}

bool DateBox::isComplete(const QString& input, int order) {
    const QString text = input.trimmed();
    const QRegularExpressionMatch m = dateBoxNumeric().match(text);
    if (m.hasMatch()) {
        if (m.captured(1).size() > 2 || order == 2) return m.captured(3).size() == 2;
        return m.captured(3).size() == 4;
    }
    // Digits only are whole at eight: six may still be the start of a four-digit year.
    if (dateBoxDigits().match(text).hasMatch()) return text.size() == 8;
    const QRegularExpressionMatch n = dateBoxNamed().match(text);
    return n.hasMatch() && n.captured(5).size() == 4;
}

QDate DateBox::date() const { return inRange(parse(m_edit->text()), m_first, m_last); }

void DateBox::setRange(const QDate& first, const QDate& last) {
    m_first = std::max(first, kMinimum);
    m_last = std::min(last, kMaximum);
    if (m_calendar) m_calendar->setDateRange(m_first, m_last);
    report();
}

bool DateBox::outOfRange() const {
    const QDate d = read(m_edit->text());
    return isComplete(m_edit->text()) && d.isValid() && !inRange(d, m_first, m_last).isValid();
}

QString DateBox::rangeText() const {
    return QStringLiteral("The date must be from ") + dates::boxText(m_first) + QStringLiteral(" to ") +
           dates::boxText(m_last) + QLatin1Char('.');
}

QString DateBox::refusal(const QString& message) const {
    return message + QLatin1Char('\r') + (outOfRange() ? rangeText() : expectedForm());
}

bool DateBox::isEmpty() const { return m_edit->text().trimmed().isEmpty(); }

void DateBox::setDate(const QDate& date) {
    m_edit->setText(displayText(inRange(date, m_first, m_last)));
    report();
}

void DateBox::clear() {
    m_edit->clear();
    report();
}

QString DateBox::text() const { return m_edit->text(); }

void DateBox::typed() {
    if (isComplete(m_edit->text())) report();
}

void DateBox::finished() {
    // A box that goes with its closing window (hidden after it was shown) finishes nothing: the
    // window may be on its way out.
    const QWidget* top = window();
    if (top->testAttribute(Qt::WA_WState_ExplicitShowHide) && (top->isHidden() || !isVisible())) return;
    normalize();
    report();
    emit editingFinished();
}

void DateBox::report() {
    const QDate now = date();
    if (now == m_reported) return;
    m_reported = now;
    emit dateChanged(now);
}

void DateBox::normalize() {
    const QDate d = date();
    if (d.isValid()) m_edit->setText(displayText(d));
}

QCalendarWidget* DateBox::calendar() const {
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(m_menu);
        m_calendar->setDateRange(m_first, m_last);
        m_calendar->setGridVisible(true);
        auto* action = new QWidgetAction(m_menu);
        action->setDefaultWidget(m_calendar);
        m_menu->addAction(action);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateBox::picked);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateBox::picked);
    }
    return m_calendar;
}

void DateBox::prepareCalendar() {
    QCalendarWidget* const calendar = this->calendar();
    const QDate d = date();
    const QDate shown = d.isValid() && d != kEmptyDate ? d : QDate::currentDate();
    calendar->setSelectedDate(shown);
    calendar->setCurrentPage(shown.year(), shown.month());
}

void DateBox::picked(const QDate& date) {
    setDate(date);
    m_menu->close();
    emit editingFinished();
}

void DateBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    m_edit->setFocus();
}

} // namespace kvr
