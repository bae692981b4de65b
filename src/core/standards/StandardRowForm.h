#pragma once

#include "core/standards/StandardsBrowser.h"
#include "core/standards/StandardsStore.h"

#include <QString>

// The row editor's values and choices without its widgets: which age, distance, stroke, sex and
// kind options are chosen, the typed boxes, and the key values of the row they give. A loaded row
// keeps its own values until the user changes them.
namespace kvr::standards {

class StandardRowForm {
public:
    static constexpr int kOtherAge = 11;
    static constexpr int kOtherDistance = 10;

    // Add mode: nothing chosen but "Individual"; ages 0-99.
    StandardRowForm();

    // Fills the form from a row (edit mode). The row's own values stay as they are: a sex other
    // than "M" or "F" chooses no sex option, and an age range such as 1-99 that chooses an option
    // of other ages keeps its ages, until the user chooses otherwise.
    void load(const StandardRow& row);
    // Clears every choice but the kind (after a save in add mode).
    void clear();

    // The user's choices.
    void chooseAge(int option);              // 0-23; 11 "Other" enables the age boxes
    void typeAge(int box, const QString& text); // box 0 low, 1 high
    void chooseDistance(int option);         // 0-9 the listed distances, 10 "Other"
    void typeDistance(const QString& text);
    void chooseStroke(int stroke);           // 1-5
    void chooseSex(int option);              // 0 "Male", 1 "Female"
    void chooseKind(int option);             // 0 "Individual", 1 "Relay"
    // The sex a browser filter forces (add mode): the option is chosen and the other is disabled.
    void forceSex(SexFilter filter);

    // Checks in order: age range, distance, stroke, sex, ages in order; the first failure's message.
    Outcome StandardOK() const;
    bool GoodAgeGroup() const;
    RowValues values() const { return m_values; }

    int ageOption() const { return m_ageOption; }
    int distanceOption() const { return m_distanceOption; }
    int strokeOption() const { return m_values.stroke > 0 ? m_values.stroke : -1; }
    int sexOption() const { return m_sexOption; }
    int kindOption() const { return m_values.kind == QLatin1String("R") ? 1 : 0; }
    bool ageBoxesEnabled() const { return m_ageOption == kOtherAge; }
    bool distanceBoxEnabled() const { return m_distanceOption == kOtherDistance; }
    int disabledSexOption() const { return m_disabledSex; }
    QString ageBox(int box) const { return box == 0 ? m_lowText : m_highText; }
    QString distanceBox() const { return m_distanceText; }
    QString ageLabel() const { return m_ageLabel; }

    // The message of add mode under a browser sex filter, or the empty text.
    static QString sexFilterMessage(SexFilter filter);
    // The instructions of the editor.
    static QString instructions();

private:
    RowValues m_values;
    int m_ageOption = -1;
    int m_distanceOption = -1;
    int m_sexOption = -1;
    int m_disabledSex = -1;
    QString m_lowText, m_highText, m_distanceText, m_ageLabel;
};

} // namespace kvr::standards
