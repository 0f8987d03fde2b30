/*
 * Stores list rows as pages of 32-bit cell codes, each code a 2-bit tag over a 30-bit payload: an
 * amount in hundredths, a Julian day number, an id in a per-column pool of short repeated texts,
 * or a byte offset into the page's own text block. append fills the last page and opens another
 * when it is full; insert, remove and replace edit one page's codes and starts, and shift m_first,
 * which pageOf binary-searches. Pools are shared by all pages and only grow until clear. Each
 * compact form is used only when it decodes to the identical text.
 */
#include "core/RowStore.h"

#include <QDate>
#include <algorithm>
#include <cstring>
#include <optional>

namespace merxa {

namespace {

// append opens a new page once the last holds this many rows (starts has rows + 1 entries), so
// appended pages hold up to 512 rows; insert adds to the page it finds without splitting it.
constexpr int kPageRows = 512;
// A text a column repeats is kept once when it is short; a column of
// texts that never repeat (codes, names) stops adding after this many.
constexpr int kPoolTexts = 1024;
// Only texts of at most this many characters are pooled; a longer one always goes to the page's
// text block.
constexpr int kPoolLength = 24;

// The tag sits in the top two bits of a code; Pooled with payload 0 is the empty text, which needs
// no pool entry.
enum Tag : quint32 { Pooled = 0, PageText = 1, Amount = 2, Day = 3 };
// The low 30 bits, which bound every payload: day numbers, pool ids and page text offsets.
constexpr quint32 kPayload = 0x3FFFFFFF;
// Keeps an amount inside a 30-bit two's complement payload: only -5368709.11 to 5368709.11 are
// stored as Amount; wider amounts go in as text.
constexpr qint64 kAmountLimit = 1 << 29; // hundredths, either side of zero

quint32 code(Tag tag, quint32 payload)
{
    // Masking is what lets a negative amount fit: -1230 cast to quint32 keeps only its low 30
    // bits, and decode sign-extends them from bit 29.
    return (quint32(tag) << 30) | (payload & kPayload);
}

QString amountText(qint64 hundredths)
{
    // The magnitude is split so the cents are always two digits: -1205 gives "-12.05", -5 gives
    // "-0.05".
    const qint64 a = hundredths < 0 ? -hundredths : hundredths;
    return (hundredths < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + u'.' +
           QString::number(a % 100).rightJustified(2, u'0');
}

// The hundredths of an amount written "-12.30" (as the lists show money),
// when it reads back the same.
std::optional<qint64> amountOf(const QString& t)
{
    // Length 4 to 13 with the point third from the end rules out most texts before the digit scan;
    // twelve digits at most cannot overflow v.
    const qsizetype n = t.size();
    if (n < 4 || n > 13 || t.at(n - 3) != u'.')
        return std::nullopt;
    qint64 v = 0;
    // The sign and the point are skipped; any other non-digit, such as a second "-" or a "+",
    // refuses the text.
    for (qsizetype i = t.startsWith(u'-') ? 1 : 0; i < n; ++i) {
        if (i == n - 3)
            continue;
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c - u'0');
    }
    if (t.startsWith(u'-'))
        v = -v;
    // The round trip refuses forms the lists never write, such as "012.30" or "-0.00", so those
    // stay texts and read back unchanged.
    if (v <= -kAmountLimit || v >= kAmountLimit || amountText(v) != t)
        return std::nullopt;
    return v;
}

QString dayText(quint32 day)
{
    int y = 0, m = 0, d = 0;
    QDate::fromJulianDay(day).getDate(&y, &m, &d);
    // Years 1 to 9999 are written digit by digit into a fixed 10-character buffer; any other year
    // falls back to QDate's formatter.
    if (y < 1 || y > 9999)
        return QDate::fromJulianDay(day).toString(QStringLiteral("yyyy-MM-dd"));
    const char16_t text[10] = {char16_t(u'0' + y / 1000),     char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),       u'-',
                               char16_t(u'0' + m / 10),       char16_t(u'0' + m % 10),       u'-',
                               char16_t(u'0' + d / 10),       char16_t(u'0' + d % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

// The day number of a date written "yyyy-MM-dd", when it reads back the same.
std::optional<quint32> dayOf(const QString& t)
{
    // Only the exact shape dddd-dd-dd passes; the three digit groups become year, month and day,
    // and QDate refuses impossible ones such as month 13.
    if (t.size() != 10 || t.at(4) != u'-' || t.at(7) != u'-')
        return std::nullopt;
    int part[3] = {0, 0, 0};
    for (qsizetype i = 0, p = 0; i < 10; ++i) {
        if (i == 4 || i == 7) {
            ++p;
            continue;
        }
        const char16_t c = t.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        part[p] = part[p] * 10 + (c - u'0');
    }
    const QDate d(part[0], part[1], part[2]);
    // The day must be a positive Julian day inside the payload, and the round trip guarantees
    // every Day code decodes to the given text.
    if (!d.isValid() || d.toJulianDay() <= 0 || d.toJulianDay() > kPayload || dayText(quint32(d.toJulianDay())) != t)
        return std::nullopt;
    return quint32(d.toJulianDay());
}

// A page text: its length and form in two bytes (0xFFFF and four bytes for a
// long one), then the characters: one byte each (Latin-1), two (UTF-16),
// or for a text of digits only, such as a goods code, two digits a byte.
enum Form : quint32 { Narrow = 0, Wide = 1, Digits = 2 };

// Digits wins over Wide and Narrow. The head is length times four plus the form, in two bytes when
// below 0xFFFF (up to 16383 characters), else the 0xFFFF marker and a four-byte head. "00123":
// head 5*4+2 = 22, then bytes 0x00, 0x12, 0x30; the odd last digit takes a zero low nibble that
// readText never reads, as it stops at the stored length.
void writeText(QByteArray& out, const QString& t)
{
    bool wide = false, digits = true;
    for (QChar c : t) {
        if (c.unicode() > 0xFF)
            wide = true;
        if (c < u'0' || c > u'9')
            digits = false;
    }
    const Form form = digits ? Digits : wide ? Wide : Narrow;
    const quint32 head = (quint32(t.size()) << 2) | form;
    if (head < 0xFFFF) {
        const quint16 h = quint16(head);
        out.append(reinterpret_cast<const char*>(&h), sizeof h);
    } else {
        const quint16 mark = 0xFFFF;
        out.append(reinterpret_cast<const char*>(&mark), sizeof mark);
        out.append(reinterpret_cast<const char*>(&head), sizeof head);
    }
    switch (form) {
    case Wide:
        out.append(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
        break;
    case Digits:
        for (qsizetype i = 0; i < t.size(); i += 2) {
            const int high = t.at(i).unicode() - u'0';
            const int low = i + 1 < t.size() ? t.at(i + 1).unicode() - u'0' : 0;
            out.append(char((high << 4) | low));
        }
        break;
    case Narrow:
        out.append(t.toLatin1());
        break;
    }
}

// Mirrors writeText; memcpy reads the head because offsets are arbitrary byte positions with no
// alignment, and digit i comes from byte i/2, the high nibble for even i.
QString readText(const QByteArray& in, quint32 offset)
{
    const char* p = in.constData() + offset;
    quint16 h = 0;
    std::memcpy(&h, p, sizeof h);
    p += sizeof h;
    quint32 head = h;
    if (h == 0xFFFF) {
        std::memcpy(&head, p, sizeof head);
        p += sizeof head;
    }
    const qsizetype n = qsizetype(head >> 2);
    switch (Form(head & 3)) {
    case Narrow:
        return QString::fromLatin1(p, n);
    case Digits: {
        QString s(n, Qt::Uninitialized);
        for (qsizetype i = 0; i < n; ++i) {
            const uchar b = uchar(p[i / 2]);
            s[i] = QChar(u'0' + (i % 2 ? b & 0xF : b >> 4));
        }
        return s;
    }
    case Wide:
        break;
    }
    QString s(n, Qt::Uninitialized);
    std::memcpy(s.data(), p, size_t(n) * 2);
    return s;
}

} // namespace

// The pools go too, since their ids mean nothing without the rows that use them.
void RowStore::clear()
{
    m_pages.clear();
    m_first.clear();
    m_pools.clear();
    m_size = 0;
}

// Only the page directories are reserved; each page reserves its own blocks when append opens it.
void RowStore::reserve(int rows)
{
    m_pages.reserve(rows / kPageRows + 1);
    m_first.reserve(rows / kPageRows + 1);
}

// The checks run from most compact to least, so "12.30" in any column is stored as an Amount and
// reads back the same. Pool ids are per column: one text in two columns takes two entries. Once a
// column's pool has kPoolTexts entries, new short texts go to the page, while texts already pooled
// keep their id.
quint32 RowStore::encode(Page& page, int column, const QString& given)
{
    if (given.isEmpty())
        return code(Pooled, 0);
    // The lists never show the unit separator: it stands for a space.
    const QString t = given.contains(QChar(0x1F)) ? QString(given).replace(QChar(0x1F), u' ') : given;
    if (const auto v = amountOf(t))
        return code(Amount, quint32(*v));
    if (const auto d = dayOf(t))
        return code(Day, *d);
    if (t.size() <= kPoolLength) {
        if (m_pools.size() <= column)
            m_pools.resize(column + 1);
        Pool& pool = m_pools[column];
        if (const auto it = pool.ids.constFind(t); it != pool.ids.constEnd())
            return code(Pooled, *it);
        if (pool.texts.size() < kPoolTexts) {
            pool.texts.append(t);
            // Ids start at 1 because 0 is taken; decode subtracts 1 to index texts.
            const quint32 id = quint32(pool.texts.size()); // 0 is the empty text
            pool.ids.insert(t, id);
            return code(Pooled, id);
        }
    }
    const quint32 offset = quint32(page.text.size());
    writeText(page.text, t);
    return code(PageText, offset);
}

// The column is needed to pick the pool a Pooled id belongs to; the page only serves PageText
// offsets.
QString RowStore::decode(const Page& page, int column, quint32 c) const
{
    const quint32 payload = c & kPayload;
    switch (Tag(c >> 30)) {
    case Pooled:
        return payload == 0 ? QString() : m_pools.at(column).texts.at(payload - 1);
    case PageText:
        return readText(page.text, payload);
    case Amount: // 30-bit two's complement
        // Bit 29 set means negative: subtracting 2^30 restores the value, so a stored 2^30 - 1230
        // decodes to -12.30.
        return amountText(payload & (1u << 29) ? qint64(payload) - (qint64(1) << 30) : qint64(payload));
    case Day:
        return dayText(payload);
    }
    return {};
}

QVector<quint32> RowStore::encodeRow(Page& page, const QStringList& row)
{
    QVector<quint32> codes;
    codes.reserve(row.size());
    for (int c = 0; c < row.size(); ++c)
        codes.append(encode(page, c, row.at(c)));
    return codes;
}

// upper_bound finds the first page starting after the row, and the page before it holds the row:
// with m_first {0, 512}, row 600 gives page 1, local 88. At least one page must exist.
int RowStore::pageOf(int at, int* local) const
{
    const auto it = std::upper_bound(m_first.cbegin(), m_first.cend(), at);
    const int p = int(it - m_first.cbegin()) - 1;
    *local = at - m_first.at(p);
    return p;
}

void RowStore::shiftStarts(int fromPage, int delta)
{
    for (int p = fromPage; p < m_first.size(); ++p)
        m_first[p] += delta;
}

void RowStore::append(const QStringList& row)
{
    if (m_pages.isEmpty() || m_pages.last().starts.size() > kPageRows) {
        // A page is made as large as the last one was, so that it is filled
        // without growing (a grown block leaves the one before it free, and
        // a long list would leave the heap full of such holes); a full page
        // gives back what it did not use only when that is worth a copy.
        qsizetype textSize = 0;
        // The full page's block sizes guide the new page's reservations below.
        if (!m_pages.isEmpty()) {
            Page& full = m_pages.last();
            textSize = full.text.size();
            auto fit = [](auto& block) {
                if (block.capacity() - block.size() > block.size() / 8)
                    block.squeeze();
            };
            fit(full.codes);
            fit(full.starts);
            fit(full.text);
        }
        Page page;
        page.starts.reserve(kPageRows + 1);
        page.starts.append(0);
        // Reserved as if every row of the page had this row's cell count.
        page.codes.reserve(kPageRows * row.size());
        // The last page's text size plus a sixteenth, so a page of similar rows fills its block
        // without growing.
        page.text.reserve(textSize + textSize / 16);
        m_pages.append(page);
        m_first.append(m_size);
    }
    Page& page = m_pages.last();
    // encodeRow may grow this page's text block and the column pools before the codes are
    // appended.
    page.codes.append(encodeRow(page, row));
    // The new end keeps starts at rows + 1 entries, the last one the end of the codes.
    page.starts.append(quint32(page.codes.size()));
    ++m_size;
}

void RowStore::insert(int at, const QStringList& row)
{
    if (at >= m_size) {
        append(row);
        return;
    }
    int local = 0;
    const int p = pageOf(at, &local);
    Page& page = m_pages[p];
    const QVector<quint32> codes = encodeRow(page, row);
    // A gap opens at the row's first code; the inserted row takes begin as its start, and every
    // later start moves by its cell count. Its texts go at the end of this page's block, since
    // offsets are per page, not in row order.
    const quint32 begin = page.starts.at(local);
    page.codes.insert(begin, codes.size(), 0);
    std::copy(codes.cbegin(), codes.cend(), page.codes.begin() + begin);
    page.starts.insert(local + 1, begin);
    for (int i = local + 1; i < page.starts.size(); ++i)
        page.starts[i] += quint32(codes.size());
    // Rows of every later page move one on.
    shiftStarts(p + 1, 1);
    ++m_size;
}

void RowStore::remove(int at)
{
    if (at < 0 || at >= m_size)
        return;
    int local = 0;
    const int p = pageOf(at, &local);
    Page& page = m_pages[p];
    // n is the removed row's cell count; its texts stay in the page block until the page itself
    // goes.
    const quint32 begin = page.starts.at(local), n = page.starts.at(local + 1) - begin;
    page.codes.remove(begin, n);
    page.starts.remove(local + 1);
    for (int i = local + 1; i < page.starts.size(); ++i)
        page.starts[i] -= n;
    shiftStarts(p + 1, -1);
    --m_size;
    // A page left with only its leading 0 is dropped with its m_first entry, so pageOf never lands
    // on an empty page.
    if (page.starts.size() == 1) {
        m_pages.remove(p);
        m_first.remove(p);
    }
}

// The old codes are swapped for the new ones and later starts move by the difference in cell
// count; m_first is untouched because the row count does not change. The old row's page texts stay
// in the block.
void RowStore::replace(int at, const QStringList& row)
{
    int local = 0;
    const int p = pageOf(at, &local);
    Page& page = m_pages[p];
    const QVector<quint32> codes = encodeRow(page, row);
    const quint32 begin = page.starts.at(local), n = page.starts.at(local + 1) - begin;
    page.codes.remove(begin, n);
    page.codes.insert(begin, codes.size(), 0);
    std::copy(codes.cbegin(), codes.cend(), page.codes.begin() + begin);
    for (int i = local + 1; i < page.starts.size(); ++i)
        page.starts[i] = page.starts[i] - n + quint32(codes.size());
}

int RowStore::cellCount(int at) const
{
    int local = 0;
    const Page& page = m_pages.at(pageOf(at, &local));
    return int(page.starts.at(local + 1) - page.starts.at(local));
}

QString RowStore::cell(int at, int column) const
{
    int local = 0;
    const Page& page = m_pages.at(pageOf(at, &local));
    const quint32 begin = page.starts.at(local);
    // A column past the row's own cells gives an empty text, as a row may have fewer cells than
    // others.
    if (column < 0 || begin + quint32(column) >= page.starts.at(local + 1))
        return {};
    return decode(page, column, page.codes.at(begin + column));
}

QStringList RowStore::row(int at) const
{
    int local = 0;
    const Page& page = m_pages.at(pageOf(at, &local));
    QStringList out;
    const quint32 begin = page.starts.at(local), end = page.starts.at(local + 1);
    out.reserve(end - begin);
    for (quint32 i = begin; i < end; ++i)
        out.append(decode(page, int(i - begin), page.codes.at(i)));
    return out;
}

} // namespace merxa
