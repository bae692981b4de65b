/*
 * Measures an operation's progress for its handler. For each item the caller runs beginItem(),
 * advance() as bytes are handled and endItem(), then finish() once at the end. The tracker stops
 * nothing itself: the caller has to check cancelled().
 */
#pragma once

#include "platform/archive/ArchiveResult.h"

#include <QtGlobal>

namespace kvr::archive {

// Turns bytes done into major (whole operation) and minor (current item) percentages for a
// progress handler, calling it only when a percentage changes, and remembers a cancel request.
class ProgressTracker {
public:
    // Only a reference to the handler is kept, so the handler must outlive the tracker.
    ProgressTracker(const ProgressHandler& handler, qint64 totalBytes, int totalItems)
        : m_handler(handler), m_totalBytes(totalBytes), m_totalItems(totalItems) {}

    void beginItem(const QString& item, qint64 size) {
        m_item = item;
        m_itemSize = size;
        m_itemDone = 0;
        // No percentage equals -1, so the 0 of a new item is always a change.
        m_minor = -1;
        report(ProgressLevel::Major, majorPercent());
        reportMinor(0);
    }
    void advance(qint64 bytes) {
        m_itemDone += bytes;
        m_done += bytes;
        // 150 of 300 bytes give 50. An item of size 0 stays at 0 until endItem() reports 100.
        reportMinor(m_itemSize > 0 ? int(qMin<qint64>(100, m_itemDone * 100 / m_itemSize)) : 0);
    }
    void endItem() {
        reportMinor(100);
        ++m_itemsDone;
    }
    void finish() { report(ProgressLevel::Major, 100); }
    bool cancelled() const { return m_cancel != 0; }

private:
    int majorPercent() const {
        if (m_totalBytes > 0) return int(qMin<qint64>(100, m_done * 100 / m_totalBytes));
        // Without a byte total the finished items count instead: 1 of 4 gives 25.
        return m_totalItems > 0 ? m_itemsDone * 100 / m_totalItems : 0;
    }
    void reportMinor(int percent) {
        if (percent == m_minor) return;
        m_minor = percent;
        report(ProgressLevel::Minor, percent);
    }
    void report(ProgressLevel level, int percent) {
        // After a cancel request the handler is not called again, so it cannot take the request
        // back.
        if (m_handler && m_cancel == 0) m_handler(level, m_item, percent, m_cancel);
    }

    const ProgressHandler& m_handler;
    qint64 m_totalBytes;
    int m_totalItems;
    qint64 m_done = 0;
    int m_itemsDone = 0;
    QString m_item;
    qint64 m_itemSize = 0;
    qint64 m_itemDone = 0;
    int m_minor = -1;
    int m_cancel = 0;
};

} // namespace kvr::archive
