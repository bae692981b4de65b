#pragma once

#include <QByteArray>
#include <QList>
#include <QVariantList>
#include <QtGlobal>

#include <vector>

class QIODevice;

// The pages of a database file read straight from its bytes, for a salvage that finds rows the
// tables' trees no longer reach (a damaged interior page hides every leaf below it). The file is
// damaged, so nothing in it is trusted: every offset, count, length and page number is checked, and
// memory stays bounded by one page and one row at a time.
namespace kvr::db::pages {

// One row of a table leaf page as stored: its rowid and its values, each a null QVariant, a qint64,
// a double, a QString or a QByteArray.
struct StoredRow {
    qint64 rowid = 0;
    QVariantList values;
};

// What a page of the file was found to be by the walks.
enum class Mark : quint8 {
    Unknown = 0,  // reached by no walk: a table leaf of this kind is a lost leaf
    Tree = 1,     // a page of a table's tree
    Free = 2,     // on the free list: its rows, if any, were deleted
};

// The largest row the reader takes (a longer one is taken for damage).
constexpr qint64 kMaxRowBytes = 64 * 1024 * 1024;

class PageFile {
public:
    // device: the whole file, open for reading.
    explicit PageFile(QIODevice& device);

    // False when the header cannot be read, names a page size the engine never writes, or a text
    // encoding other than UTF-8.
    bool isValid() const { return m_pageCount > 0; }
    quint32 pageCount() const { return m_pageCount; }

    // The bytes of page number (from 1); empty when there is no such page or it cannot be read whole.
    QByteArray page(quint32 number) const;

    // Walks the table tree from root, marking each page it enters as Tree in marks (one entry per
    // page, index = page number); a page already marked, out of range or not a sound table page is
    // not entered. The leaf pages reached are appended to leaves (when given).
    void walkTable(quint32 root, std::vector<Mark>& marks, QList<quint32>* leaves = nullptr) const;

    // Marks the pages of the free list (trunks and leaves) as Free, as far as the list can be followed.
    void markFreeList(std::vector<Mark>& marks) const;

    // The rows of a table leaf page whose cells decode whole as records (overflow chains followed);
    // a cell that does not is left out. Nothing for a page that is not a sound table leaf.
    QList<StoredRow> leafRows(const QByteArray& page, quint32 number) const;

private:
    bool cellBounds(const QByteArray& page, int header, int& count, int& pointers) const;
    bool payload(const QByteArray& page, int at, qint64 size, QByteArray& out) const;

    QIODevice& m_device;
    quint32 m_pageCount = 0;
    int m_pageSize = 0;
    int m_usable = 0;
};

// Decodes a record (the payload of a table row) into its values; false when its header or lengths
// do not agree with its bytes or a text is not valid UTF-8.
bool decodeRecord(const QByteArray& payload, QVariantList& values);

} // namespace kvr::db::pages
