#pragma once
// The rows of a list kept compactly: pages of rows, each page one block of
// 32-bit cell codes and one block of its own texts. A cell is stored as what
// it is: an amount "0.00" as its hundredths, a day "yyyy-MM-dd" as a day
// number, a text a column repeats (a category, a unit, a brand) once per
// list, any other text in its page's block (one byte a character when it
// can). Every cell reads back exactly as it was given.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace merxa {

class RowStore {
public:
    int size() const { return m_size; }
    void clear();
    void reserve(int rows);

    void append(const QStringList& row);
    void insert(int at, const QStringList& row);
    void remove(int at);
    void replace(int at, const QStringList& row);

    QStringList row(int at) const;
    // Empty beyond the row's cells.
    QString cell(int at, int column) const;
    int cellCount(int at) const;

private:
    struct Page {
        QVector<quint32> codes;  // the cells of the page's rows, row after row
        QVector<quint32> starts; // the first code of each row, then the end
        QByteArray text;         // the texts the codes point into
    };
    struct Pool {
        QVector<QString> texts;
        QHash<QString, quint32> ids;
    };

    quint32 encode(Page& page, int column, const QString& text);
    QString decode(const Page& page, int column, quint32 code) const;
    QVector<quint32> encodeRow(Page& page, const QStringList& row);
    // The page holding a row and the row's place in it.
    int pageOf(int at, int* local) const;
    void shiftStarts(int fromPage, int delta);

    QVector<Page> m_pages;
    QVector<int> m_first; // the first row of each page
    QVector<Pool> m_pools;
    int m_size = 0;
};

} // namespace merxa
