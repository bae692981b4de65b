#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kvr {

// Control arrays: controls that share a name and differ by index, named "name(index)", as the
// option groups and the OK/Cancel rows of the option windows are.

// "name(index)".
QString arrayName(const QString& name, int index);

// Gives the controls of a Designer form their array names: a control named "SSOSex__2" in the
// .ui file (a name the form's code can hold) becomes "SSOSex(2)". Call after setupUi().
void nameArrays(QWidget* window);

// The controls of window named name(first), name(first + 1), ... in index order, up to the first
// index missing.
QList<QAbstractButton*> findArray(QWidget* window, const QString& name, int first = 0);

// An array of option buttons: one exclusive group whose ids are the indexes. The indexes run from
// first (0 unless created otherwise).
class OptionArray {
public:
    OptionArray() = default;
    // Groups the option buttons of window named name(first), name(first + 1), ...
    static OptionArray find(QWidget* window, const QString& name, int first = 0);
    // Makes option buttons name(first + i) with the captions, children of parent.
    static OptionArray create(QWidget* parent, const QString& name, const QStringList& captions, int first = 0);

    // The index of the selected button, -1 when none is.
    int selected() const;
    // Selects the button of that index; an index outside the array changes nothing.
    void select(int index);
    // Selects no button.
    void clear();
    QRadioButton* operator[](int index) const { return m_buttons.value(index - m_first); }
    int size() const { return int(m_buttons.size()); }
    QButtonGroup* group() const { return m_group; }

private:
    QButtonGroup* m_group = nullptr;
    QList<QRadioButton*> m_buttons;
    int m_first = 0;
};

// An array of command buttons (OK, Cancel, ...): a click on button i calls onClick(i). None is a
// default button unless the window names one with setDefault (Enter in a dialog then presses it).
class ButtonArray {
public:
    ButtonArray() = default;
    // Wires the buttons of window named name(0), name(1), ...
    static ButtonArray find(QWidget* window, const QString& name, std::function<void(int)> onClick);
    // Makes buttons name(i) with the captions, children of parent, in a centred row (row()).
    static ButtonArray create(QWidget* parent, const QString& name, const QStringList& captions,
                              std::function<void(int)> onClick);

    QPushButton* operator[](int index) const { return m_buttons.value(index); }
    // The centred row of created buttons (null for found ones).
    QHBoxLayout* row() const { return m_row; }
    void setEnabled(bool on) const;
    // Makes button index the dialog's default button: Enter presses it.
    void setDefault(int index) const;

private:
    void wire(std::function<void(int)> onClick);

    QList<QPushButton*> m_buttons;
    QHBoxLayout* m_row = nullptr;
};

// A row with the widgets side by side, centred by a stretch on each side (OK/Cancel bars).
QHBoxLayout* centredRow(const QList<QWidget*>& widgets);

} // namespace kvr
