#pragma once

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QString>
#include <QStringList>

namespace kvr {

// An array of option buttons named "Name(i)" in one exclusive group that may also have none
// chosen. Indexes are the array's own (they may start above 0).
class OptionGroup : public QButtonGroup {
public:
    OptionGroup(const QString& name, const QStringList& captions, int firstIndex, QObject* parent)
        : QButtonGroup(parent) {
        for (int i = 0; i < captions.size(); ++i) {
            auto* b = new QRadioButton(captions.at(i));
            b->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(firstIndex + i));
            addButton(b, firstIndex + i);
        }
    }
    QRadioButton* at(int index) const { return static_cast<QRadioButton*>(button(index)); }
    int chosen() const { return checkedId(); }
    // Chooses index without running the click handlers; -1 chooses none.
    void choose(int index) {
        const bool was = signalsBlocked();
        blockSignals(true);
        if (index < 0 || !button(index)) {
            setExclusive(false);
            for (QAbstractButton* b : buttons()) b->setChecked(false);
            setExclusive(true);
        } else {
            button(index)->setChecked(true);
        }
        blockSignals(was);
    }
};

} // namespace kvr
