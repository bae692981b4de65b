#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

namespace kvr {

// Chooses what a meet or swimmer is merged into, the keyboard way to the drop of one row onto another:
// the keyboard starts in the list of the others, Enter takes the chosen one, Esc or Cancel none.
class MergeChooser : public QDialog {
    Q_OBJECT
public:
    // source: what is merged, as the list shows it; targets: what it can be merged into.
    MergeChooser(const QString& title, const QString& source, const QStringList& targets, QWidget* parent = nullptr);

    // The index in targets of the one chosen, -1 when none is (cancelled, or an empty list).
    int chosen() const { return m_chosen; }

    // Asks with a chooser over parent; the index chosen, -1 when none.
    static int choose(QWidget* parent, const QString& title, const QString& source, const QStringList& targets);

private:
    QListWidget* lstTarget = nullptr;
    int m_chosen = -1;
};

} // namespace kvr
