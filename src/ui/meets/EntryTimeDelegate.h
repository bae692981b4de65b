#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <functional>

namespace kvr {

// The editor of the "Custom Time" cells. It tells the window when an edit begins (so that the
// window takes the swimmer and event of the cell then), the text it ends with, and which keys were
// typed in it (Tab and the arrows end the edit and move the cursor). The model is not written: the
// window stores the time and fills the grid again.
class EntryTimeDelegate : public QStyledItemDelegate {
public:
    struct Hooks {
        std::function<void(int)> key;
        std::function<void(const QModelIndex&)> started;
        std::function<void(const QString&)> ended;
    };
    EntryTimeDelegate(Hooks hooks, QObject* parent) : QStyledItemDelegate(parent), m_hooks(std::move(hooks)) {}

    // The editor open, if any.
    QWidget* openEditor() const { return m_editor; }
    // Ends the open edit as leaving the cell does: its text is committed.
    void commitAndClose() {
        QWidget* editor = m_editor;
        if (!editor) return;
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_editor = editor;
        m_hooks.started(index);
        return editor;
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) m_hooks.ended(line->text());
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor == m_editor) m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) m_hooks.key(static_cast<QKeyEvent*>(event)->key());
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    Hooks m_hooks;
    mutable QPointer<QWidget> m_editor;
};

} // namespace kvr
