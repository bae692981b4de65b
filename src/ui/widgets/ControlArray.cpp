/*
 * Builds control arrays out of plain Qt widgets, tied together by object names of the form
 * "name(index)". nameArrays has to run before either find, because findArray looks the controls up
 * by that form. OptionArray hands its exclusivity to a QButtonGroup, while ButtonArray sends each
 * click to one callback with the button's position. Both hold plain pointers: the widgets and the
 * group belong to their Qt parent.
 */
#include "ui/widgets/ControlArray.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

namespace kvr {

QString arrayName(const QString& name, int index) { return QStringLiteral("%1(%2)").arg(name).arg(index); }

void nameArrays(QWidget* window) {
    // The digits must end the name, so "A__1__2" becomes "A__1(2)".
    static const QRegularExpression pattern(QStringLiteral("^(\\w+?)__(\\d+)$"));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QRegularExpressionMatch m = pattern.match(w->objectName());
        if (m.hasMatch()) w->setObjectName(arrayName(m.captured(1), m.captured(2).toInt()));
    }
}

QList<QAbstractButton*> findArray(QWidget* window, const QString& name, int first) {
    QList<QAbstractButton*> found;
    for (int i = first;; ++i) {
        auto* button = window->findChild<QAbstractButton*>(arrayName(name, i));
        // A gap ends the array: with 0, 1 and 3 present, only 0 and 1 are found.
        if (!button) break;
        found << button;
    }
    return found;
}

OptionArray OptionArray::find(QWidget* window, const QString& name, int first) {
    OptionArray a;
    a.m_group = new QButtonGroup(window);
    a.m_first = first;
    for (QAbstractButton* b : findArray(window, name, first)) {
        auto* option = qobject_cast<QRadioButton*>(b);
        if (!option) continue;
        // The id is first plus the position in m_buttons, the same sum operator[] undoes, so
        // selected() and select() agree on an index.
        a.m_group->addButton(option, first + int(a.m_buttons.size()));
        a.m_buttons << option;
    }
    return a;
}

OptionArray OptionArray::create(QWidget* parent, const QString& name, const QStringList& captions, int first) {
    OptionArray a;
    a.m_group = new QButtonGroup(parent);
    a.m_first = first;
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions[i], parent);
        option->setObjectName(arrayName(name, first + i));
        a.m_group->addButton(option, first + i);
        a.m_buttons << option;
    }
    return a;
}

// checkedId() is -1 with nothing checked; a default-made array has no group and answers the same.
int OptionArray::selected() const { return m_group ? m_group->checkedId() : -1; }

void OptionArray::select(int index) {
    if (QRadioButton* b = (*this)[index]) b->setChecked(true);
}

void OptionArray::clear() {
    if (!m_group) return;
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the loop and must be put back after it.
    m_group->setExclusive(false);
    for (QRadioButton* b : m_buttons) b->setChecked(false);
    m_group->setExclusive(true);
}

ButtonArray ButtonArray::find(QWidget* window, const QString& name, std::function<void(int)> onClick) {
    ButtonArray a;
    for (QAbstractButton* b : findArray(window, name))
        if (auto* push = qobject_cast<QPushButton*>(b)) a.m_buttons << push;
    a.wire(std::move(onClick));
    return a;
}

ButtonArray ButtonArray::create(QWidget* parent, const QString& name, const QStringList& captions,
                                std::function<void(int)> onClick) {
    ButtonArray a;
    QList<QWidget*> row;
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QPushButton(captions[i], parent);
        button->setObjectName(arrayName(name, i));
        a.m_buttons << button;
        row << button;
    }
    a.m_row = centredRow(row);
    a.wire(std::move(onClick));
    return a;
}

void ButtonArray::wire(std::function<void(int)> onClick) {
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPushButton* button = m_buttons[i];
        // A push button in a dialog is auto-default from the start, and Enter could press it
        // without setDefault having named it.
        button->setAutoDefault(false);
        button->setDefault(false);
        // The lambda holds its own copy of onClick and i, not the array, so the ButtonArray may be
        // copied or go away. The connection ends with the button.
        if (onClick) QObject::connect(button, &QPushButton::clicked, button, [onClick, i] { onClick(i); });
    }
}

// An index outside the array leaves no button as default.
void ButtonArray::setDefault(int index) const {
    for (int i = 0; i < m_buttons.size(); ++i) m_buttons[i]->setDefault(i == index);
}

void ButtonArray::setEnabled(bool on) const {
    for (QPushButton* b : m_buttons) b->setEnabled(on);
}

// The row comes back without a parent; the caller puts it into the window's layout.
QHBoxLayout* centredRow(const QList<QWidget*>& widgets) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* w : widgets) row->addWidget(w);
    row->addStretch();
    return row;
}

} // namespace kvr
