#pragma once

#include <QList>
#include <QString>
#include <QTime>
#include <QWidget>

namespace kvr {

// The day planner: time slots of a quarter hour from the first to the last shown time and the
// day's entries, each with its colour, picture and text. An entry is selected by a click, moved by
// dragging it, stretched by dragging its lower edge and retyped with F2; the keyboard moves (Alt +
// arrows) and stretches (Shift + arrows) the selected entry, Delete asks to delete it.
class DayView : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        QTime start, end;
        QString text;
        int type = 0;
        qint32 id = 0;
    };
    explicit DayView(QWidget* parent = nullptr);

    void clearEntries();
    int addEntry(const Entry& entry); // its index
    const QList<Entry>& entries() const { return m_entries; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    void setTimeRange(const QTime& first, const QTime& last);
    void setClock12(bool on) { m_clock12 = on; update(); }
    // Changes an entry as the user would (the in-place change is reported).
    void changeEntry(int index, const QTime& start, const QTime& end, const QString& text);
    QRect entryRect(int index) const;
    QTime timeAt(int y) const;
    int yOf(const QTime& time) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A slot was picked: by a click (withMenu false) or a double click (true, at globalPos).
    void slotPicked(const QTime& time, bool withMenu, const QPoint& globalPos);
    void entryActivated(int index); // double click or Enter
    void rightClicked(const QPoint& globalPos);
    void deleteRequested();
    void retypeRequested(int index);
    // An entry was moved, stretched or retyped (index, apply, no redraw).
    void entryChanged(int index, bool apply, bool noRedraw);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int entryAt(const QPoint& pos) const;
    // Scrolls the hours so that the selected entry shows (a selection moved by the keys).
    void showSelected();
    int slotHeight() const;
    int gutter() const;
    void layoutColumns();
    QList<Entry> m_entries;
    QList<int> m_column, m_columns;
    int m_selected = -1;
    QTime m_first{5, 0}, m_last{21, 0};
    bool m_clock12 = true;
    enum class Drag { None, Move, Stretch } m_drag = Drag::None;
    int m_dragIndex = -1;
    int m_dragOffsetMinutes = 0;
    Entry m_dragOriginal;
};

} // namespace kvr
