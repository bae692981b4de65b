// The keys a window declares for itself (KeyHandling.h): a key that runs a command or presses a
// button in its scope, the sort keys of a grid's headings, Space on a grid's ticks. Each is a shortcut
// of its scope, so the keyboard walk finds it there.
#include "ui/widgets/KeyHandling.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QTableView>
#include <algorithm>
#include <utility>
#include <vector>

namespace kvr {

namespace {

// Space on a tick cell of a grid toggles it.
class SpaceToggles : public QObject {
public:
    SpaceToggles(QAbstractItemView* grid, std::function<bool(const QModelIndex&)> isTick,
                 std::function<void(const QModelIndex&)> toggle)
        : QObject(grid), m_grid(grid), m_isTick(std::move(isTick)), m_toggle(std::move(toggle)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Space || key->modifiers() != Qt::NoModifier) return false;
        const QModelIndex cell = m_grid->currentIndex();
        if (!cell.isValid() || !m_isTick(cell)) return false;
        m_toggle(cell);
        return true;
    }

private:
    QAbstractItemView* m_grid;
    std::function<bool(const QModelIndex&)> m_isTick;
    std::function<void(const QModelIndex&)> m_toggle;
};

// Whether each key of keyRuns, pressedByKey and sortsByKeys works now: while it has something to do
// (a button to press, a heading and rows to sort), and not while a menu or a list is open over the
// window, whose own keys (its items' access keys) win, as they would without ours. A key that does
// not work lets the key through to the control the user is in.
class KeyStates : public QObject {
public:
    static KeyStates* instance() {
        static QPointer<KeyStates> states;
        if (!states && qApp) {
            states = new KeyStates(qApp);
            qApp->installEventFilter(states);
        }
        return states;
    }
    // key works while works answers true (always where it is empty).
    void add(QShortcut* key, std::function<bool()> works) {
        std::erase_if(m_keys, [](const Key& k) { return !k.key; });
        m_keys.push_back({key, std::move(works)});
        apply(m_keys.back(), m_standing || QApplication::activePopupWidget());
    }
    // What key has to do may have changed.
    void refresh(QShortcut* key) {
        for (const Key& k : m_keys)
            if (k.key == key) apply(k, m_standing);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide) return false;
        auto* popup = qobject_cast<QWidget*>(watched);
        if (!popup || !popup->isWindow() || popup->windowType() != Qt::Popup) return false;
        QWidget* open = QApplication::activePopupWidget();
        m_standing = event->type() == QEvent::Show || (open && open != popup);
        for (const Key& k : m_keys) apply(k, m_standing);
        return false;
    }

private:
    using QObject::QObject;
    struct Key {
        QPointer<QShortcut> key;
        std::function<bool()> works;
    };
    static void apply(const Key& k, bool standing) {
        if (k.key) k.key->setEnabled(!standing && (!k.works || k.works()));
    }
    std::vector<Key> m_keys;
    bool m_standing = false; // a popup is open
};

// A shortcut of scope and its children that runs run while works answers true (always where empty).
QShortcut* shortcutIn(QWidget* scope, const QKeySequence& key, std::function<void()> run,
                      std::function<bool()> works = {}) {
    auto* shortcut = new QShortcut(key, scope);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, scope, std::move(run));
    if (KeyStates* states = KeyStates::instance()) states->add(shortcut, std::move(works));
    return shortcut;
}

// Asks again whether key works once its button is enabled, disabled, shown or hidden.
class ButtonWatch : public QObject {
public:
    ButtonWatch(QAbstractButton* button, QShortcut* key) : QObject(button), m_key(key) {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::EnabledChange || type == QEvent::ShowToParent || type == QEvent::HideToParent) && m_key)
            if (KeyStates* states = KeyStates::instance()) states->refresh(m_key);
        return false;
    }

private:
    QPointer<QShortcut> m_key;
};

// The sections of header whose click sorts (all where sorting is empty), shown, left to right: the
// heading of Ctrl+1 first.
QList<int> sortingSections(const QHeaderView* header, const QList<int>& sorting) {
    QList<int> out;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int section = header->logicalIndex(visual);
        if (!header->isSectionHidden(section) && (sorting.isEmpty() || sorting.contains(section))) out << section;
    }
    return out;
}

// Ctrl+1 to Ctrl+keys in scope click the first to the last heading of view that sorts (sorting lists
// them, all when empty); tip is the headings' tool tip. Each key works while its heading is shown and
// the view has rows to sort (its model as set now).
void sortKeys(QTableView* view, const QList<int>& sorting, int keys, QWidget* scope, const QString& tip) {
    if (!view) return;
    if (!scope) scope = view;
    keys = std::clamp(keys, 1, 9);
    QHeaderView* header = view->horizontalHeader();
    header->setToolTip(tip);
    QList<QPointer<QShortcut>> made;
    for (int n = 1; n <= keys; ++n) {
        // Held as plain objects and cast on use: a view or header being destroyed is one no longer.
        const QPointer<QObject> headingObject(header);
        const auto section = [headingObject, sorting, n]() -> int {
            const auto* heading = qobject_cast<const QHeaderView*>(headingObject.data());
            if (!heading) return -1;
            const QList<int> sections = sortingSections(heading, sorting);
            return n <= sections.size() ? sections[n - 1] : -1;
        };
        const QPointer<QObject> viewObject(view);
        made << shortcutIn(
            scope, QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n)),
            [headingObject, section] {
                auto* heading = qobject_cast<QHeaderView*>(headingObject.data());
                if (const int s = section(); heading && s >= 0) emit heading->sectionClicked(s);
            },
            [viewObject, section] {
                const auto* shown = qobject_cast<const QTableView*>(viewObject.data());
                return shown && shown->model() && shown->model()->rowCount() > 0 && section() >= 0;
            });
    }
    const auto refresh = [made] {
        if (KeyStates* states = KeyStates::instance())
            for (const QPointer<QShortcut>& key : made) states->refresh(key);
    };
    if (QAbstractItemModel* model = view->model()) {
        QObject::connect(model, &QAbstractItemModel::modelReset, scope, refresh);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, scope, refresh);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, scope, refresh);
    }
    QObject::connect(header, &QHeaderView::sectionCountChanged, scope, refresh);
    QObject::connect(header, &QHeaderView::sectionMoved, scope, refresh);
    // A section hides or shows again as its size goes to nothing or back (asked once the header has
    // noted it hidden or shown).
    QObject::connect(
        header, &QHeaderView::sectionResized, scope,
        [refresh](int, int before, int now) {
            if (before == 0 || now == 0) refresh();
        },
        Qt::QueuedConnection);
}

} // namespace

void spaceToggles(QAbstractItemView* grid, std::function<bool(const QModelIndex&)> isTick,
                  std::function<void(const QModelIndex&)> toggle) {
    if (!grid) return;
    grid->installEventFilter(new SpaceToggles(grid, std::move(isTick), std::move(toggle)));
}

void keyRuns(QWidget* scope, const QKeySequence& key, std::function<void()> run) {
    if (!scope) return;
    shortcutIn(scope, key, std::move(run));
}

void commandKey(QAction* item, const QKeySequence& key, QWidget* scope) {
    if (!item || !scope) return;
    item->setShortcut(key);
    item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    scope->addAction(item);
}

void sortsByKeys(QTableView* view, int columns, QWidget* scope) {
    columns = std::clamp(columns, 1, 9);
    sortKeys(view, {}, columns, scope,
             columns == 9 ? QStringLiteral("Ctrl+1, Ctrl+2, ... sort by the first, second, ... column")
                          : QStringLiteral("Ctrl+1 to Ctrl+%1 sort by the first %1 columns").arg(columns));
}

void sortsByKeys(QTableView* view, const QList<int>& sorting, QWidget* scope) {
    if (!view || sorting.isEmpty()) return;
    // The tip names the headings in the order of their keys.
    QStringList named;
    const QList<int> sections = sortingSections(view->horizontalHeader(), sorting);
    for (int n = 1; n <= std::min<qsizetype>(sections.size(), 9); ++n)
        named << QStringLiteral("Ctrl+%1 %2").arg(n).arg(
            view->model() ? view->model()->headerData(sections[n - 1], Qt::Horizontal).toString().simplified()
                          : QString());
    sortKeys(view, sorting, 9, scope, QStringLiteral("Sort by keys: %1").arg(named.join(QStringLiteral(", "))));
}

void pressedByKey(QAbstractButton* button, const QKeySequence& key, QWidget* scope) {
    if (!button || !scope) return;
    // Held as a widget and cast on use: a button being destroyed is one no longer.
    const QPointer<QWidget> target(button);
    QShortcut* shortcut = shortcutIn(
        scope, key,
        [target] {
            auto* shown = qobject_cast<QAbstractButton*>(target.data());
            if (shown && shown->isVisible() && shown->isEnabled()) shown->click();
        },
        [target] { return target && target->isEnabled() && !target->isHidden(); });
    new ButtonWatch(button, shortcut);
}

} // namespace kvr
