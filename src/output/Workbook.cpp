/*
 * Writes a table (headings, a format per column, a row count and a callback giving each row) as
 * .xlsx through libxlsxwriter, as .xls by building BIFF8 records and a compound file by hand, or
 * as comma or tab text. writeSheetFile picks the writer by kind. The .xls and text bytes are built
 * fully in memory and then written through QSaveFile. The .xlsx file is written straight to the
 * path and removed on failure. In Number and Date columns, cells whose text parses become numeric
 * cells and the rest become strings; when a write fails, the error text gives the writer's reason
 * or one found by inspecting the path.
 */
#include "output/Workbook.h"

#include "store/Format.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <xlsxwriter.h>

namespace merxa {

namespace {

// Money and quantities look as the lists show them.
const char* const kNumberFormat = "0.00";
const char* const kDateFormat = "yyyy-mm-dd";

// --- little-endian building blocks -----------------------------------------

void put8(QByteArray& b, quint8 v)
{
    b.append(char(v));
}
void put16(QByteArray& b, quint16 v)
{
    char d[2];
    qToLittleEndian(v, d);
    b.append(d, 2);
}
void put32(QByteArray& b, quint32 v)
{
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}
void putDouble(QByteArray& b, double v)
{
    quint64 bits;
    // The double's bits are copied into an integer so the IEEE value is stored little-endian
    // whatever the host's byte order.
    std::memcpy(&bits, &v, 8);
    char d[8];
    qToLittleEndian(bits, d);
    b.append(d, 8);
}
// Overwrites four bytes in place; at + 4 must not pass the end of b.
void set32(QByteArray& b, int at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// True when every UTF-16 unit is at most 0xFF, so each fits one byte; an empty string counts as
// compressible.
bool isCompressible(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// Characters of a string, one byte each when all fit (flag 0), else UTF-16LE.
void putChars(QByteArray& b, const QString& s, bool compressed)
{
    // In the one-byte form only the low byte is written, which loses nothing because
    // isCompressible checked every unit first.
    for (QChar c : s) {
        if (compressed)
            put8(b, quint8(c.unicode()));
        else
            put16(b, c.unicode());
    }
}

// A string with a one-byte length (sheet and font names).
void putShortString(QByteArray& b, const QString& s)
{
    const bool compressed = isCompressible(s);
    // The length counts characters and must fit 255; callers here pass only short fixed names.
    put8(b, quint8(s.size()));
    put8(b, compressed ? 0 : 1);
    putChars(b, s, compressed);
}

// A string with a two-byte length (formats).
void putLongString(QByteArray& b, const QString& s)
{
    const bool compressed = isCompressible(s);
    put16(b, quint16(s.size()));
    put8(b, compressed ? 0 : 1);
    putChars(b, s, compressed);
}

// The largest data part of one record; sharedStrings starts a CONTINUE record whenever the next
// piece would pass it.
constexpr int kMaxRecordData = 8224;

// A record is its 16-bit type, the 16-bit length of its data, then the data.
void record(QByteArray& out, quint16 type, const QByteArray& data)
{
    put16(out, type);
    put16(out, quint16(data.size()));
    out.append(data);
}

// The first record of each substream; kind selects the workbook globals or a worksheet.
QByteArray bof(quint16 kind)
{
    QByteArray d;
    put16(d, 0x0600); // BIFF8
    put16(d, kind);   // 0x0005 workbook globals, 0x0010 worksheet
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);
    return d;
}

QByteArray u16(quint16 v)
{
    QByteArray d;
    put16(d, v);
    return d;
}

// The height is in twips: 200 gives 10 point and 180 gives 9 point.
QByteArray font(quint16 twips, bool bold)
{
    QByteArray d;
    put16(d, twips);
    put16(d, bold ? 1 : 0); // the old bold flag beside the weight; no italic
    put16(d, 0x7FFF);     // automatic colour
    put16(d, bold ? 700 : 400);
    put16(d, 0);          // no super- or subscript
    put8(d, 0);           // no underline
    put8(d, 2);           // swiss family
    put8(d, 134);         // GB2312 character set
    put8(d, 0);
    putShortString(d, QStringLiteral("宋体"));
    return d;
}

// A custom number format; the ids 164 and 165 used below are the ones the cell XFs refer to.
QByteArray format(quint16 id, const QString& code)
{
    QByteArray d;
    put16(d, id);
    putLongString(d, code);
    return d;
}

// XF: font, number format, style or cell, horizontal alignment.
QByteArray xf(quint16 fontIndex, quint16 formatId, bool style, quint8 horizontal, quint8 usedAttributes)
{
    QByteArray d;
    put16(d, fontIndex);
    put16(d, formatId);
    put16(d, style ? 0xFFF5 : 0x0001); // locked; a style XF has no parent
    put8(d, quint8(0x20 | horizontal)); // bottom-aligned vertically
    put8(d, 0);                         // no rotation
    put8(d, 0);                         // no indent
    put8(d, usedAttributes);
    put32(d, 0);                        // no borders
    put32(d, 0);
    put16(d, 0x20C0);                   // default pattern colours
    return d;
}

// The shared string table, split over CONTINUE records as BIFF8 requires,
// with the EXTSST index that follows it. base is the table's position in
// the workbook stream.
QByteArray sharedStrings(const QStringList& strings, int totalUses, int base)
{
    // The two counts come first: every string cell written, then the distinct strings.
    QByteArray out;
    QByteArray cur;           // data of the record being filled
    quint16 curType = 0x00FC; // SST first, CONTINUE after
    put32(cur, quint32(totalUses));
    put32(cur, quint32(strings.size()));
    // Strings per EXTSST bucket: at least 8, and enough to keep about 128 buckets at most; 1000
    // strings give 8 and 2000 give (2000+127)/128 = 16.
    const int perBucket = qMax(8, int((strings.size() + 127) / 128));
    QByteArray ext;
    put16(ext, quint16(perBucket));

    // Writes what is gathered as one record, and makes any later record a CONTINUE; the final call
    // after the loop writes the SST even when the table is empty.
    auto flush = [&] {
        record(out, curType, cur);
        cur.clear();
        curType = 0x003C;
    };
    for (int i = 0; i < strings.size(); ++i) {
        const QString s = strings[i].left(32767);
        const bool compressed = isCompressible(s);
        const int charSize = compressed ? 1 : 2;
        // The length and flags never split from the first character.
        if (cur.size() + 3 + charSize > kMaxRecordData)
            flush();
        // The first string of each bucket records its absolute position (base, the bytes already
        // flushed, the current record's 4-byte header, and the bytes gathered so far) and its
        // offset inside its record. With base 1000 and only the two counts gathered, the first
        // string lies at 1012, offset 12.
        if (i % perBucket == 0) {
            put32(ext, quint32(base + out.size() + 4 + cur.size()));
            put16(ext, quint16(4 + cur.size()));
            put16(ext, 0);
        }
        // The full length goes here even when the characters spread over several records.
        put16(cur, quint16(s.size()));
        put8(cur, compressed ? 0 : 1);
        int at = 0;
        while (at < s.size()) {
            // Room counts whole characters; with two-byte characters an odd byte left over stays
            // unused, because a character is never split.
            const int room = (kMaxRecordData - cur.size()) / charSize;
            // A new CONTINUE record starts a split string's remainder with its flag byte alone,
            // without a length.
            if (room <= 0) {
                flush();
                put8(cur, compressed ? 0 : 1); // a continued string repeats its flags
                continue;
            }
            const int n = qMin(room, int(s.size()) - at);
            putChars(cur, s.mid(at, n), compressed);
            at += n;
        }
    }
    flush();
    record(out, 0x00FF, ext);
    return out;
}

// Days since 1899-12-30, the spreadsheet's date serial.
double dateSerial(const QDate& d)
{
    // Example: 1900-01-01 gives 2, and 1899-12-30 itself gives 0.
    return double(QDate(1899, 12, 30).daysTo(d));
}

// Only Number and Date columns yield numbers; on false the caller writes the text as a string, or
// nothing when it is empty.
bool numberValue(CellFormat f, const QString& text, double* value)
{
    if (f == CellFormat::Number && isNumeric(text)) {
        *value = toNumber(text);
        return true;
    }
    if (f == CellFormat::Date) {
        const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) {
            *value = dateSerial(d);
            return true;
        }
    }
    return false;
}

// Widths in characters that show each column's longest text (a Chinese
// character takes two), in one pass over the rows.
QVector<int> fittedWidths(const SheetTable& t)
{
    // Characters from U+2E80 up, which covers CJK, count as two columns wide.
    auto width = [](const QString& s) {
        int w = 0;
        for (QChar ch : s)
            w += ch.unicode() >= 0x2E80 ? 2 : 1;
        return w;
    };
    QVector<int> w;
    // Columns are set by the headings, so cells past the last heading do not widen anything.
    for (const QString& h : t.headings)
        w << width(h);
    for (int r = 0; r < t.rowCount; ++r) {
        const QStringList row = t.row(r);
        for (int c = 0; c < w.size() && c < row.size(); ++c)
            w[c] = qMax(w[c], width(row[c]));
    }
    // Two characters of margin, bounded to 4..80: "合计" measures 4 and gets 6, and an empty column
    // gets 4.
    for (int& x : w)
        x = qBound(4, x + 2, 80);
    return w;
}

QString cellText(const QStringList& row, int c)
{
    // Rows shorter than the headings read as empty in the columns they lack.
    return c < row.size() ? row[c] : QString();
}

// The compound file (sector size 512) holding one stream named "Workbook".
QByteArray compoundFile(QByteArray stream)
{
    // The compound file's reserved sector numbers: free, end of chain, FAT sector and DIFAT
    // sector.
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFat = 0xFFFFFFFD, kDifat = 0xFFFFFFFC;
    // Streams under 4096 bytes would belong in the mini stream; padding keeps
    // the workbook in ordinary sectors (readers stop at the EOF record).
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    // The padded length before sector padding; the directory entry records this as the stream
    // size.
    const quint32 streamSize = quint32(stream.size());
    if (stream.size() % 512)
        stream.append(QByteArray(512 - stream.size() % 512, '\0'));
    const quint32 n = quint32(stream.size() / 512);
    // FAT sectors must map the stream sectors, the directory sector, the FAT sectors themselves
    // and any DIFAT sectors, at 128 entries each. Past 109 FAT sectors the header cannot list them
    // all, and DIFAT sectors holding 127 more each are added. The loop repeats until both counts
    // stop changing; with 8 stream sectors, 10 sectors need one FAT sector and no DIFAT.
    quint32 fat = 1, difat = 0;
    for (;;) {
        const quint32 total = n + 1 + fat + difat;
        const quint32 f = (total + 127) / 128;
        const quint32 d = f > 109 ? (f - 109 + 126) / 127 : 0;
        if (f == fat && d == difat)
            break;
        fat = f;
        difat = d;
    }
    // Sector layout: stream sectors 0..n-1, then the directory, the FAT sectors and the DIFAT
    // sectors.
    const quint32 dirSector = n, firstFat = n + 1, firstDifat = n + 1 + fat;

    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);
    put16(header, 6);
    header.append(QByteArray(6, '\0'));
    put32(header, 0);
    put32(header, fat);
    put32(header, dirSector);
    put32(header, 0);
    // The same 4096-byte cutoff that the padding above keeps the stream over.
    put32(header, 4096);
    put32(header, kEnd);
    put32(header, 0);
    put32(header, difat ? firstDifat : kEnd);
    put32(header, difat);
    // The header lists the first 109 FAT sectors; the DIFAT sectors list the rest.
    for (quint32 i = 0; i < 109; ++i)
        put32(header, i < fat ? firstFat + i : kFree);

    QByteArray dir;
    // Each entry fills 128 bytes: a 64-byte UTF-16 name, its length in bytes including the
    // terminator, type, colour, siblings, child, zeroed fields, then start sector and size.
    auto entry = [&](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar c : name)
            put16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
        put8(e, type);
        put8(e, type ? 1 : 0); // black
        put32(e, kFree);       // left sibling
        put32(e, kFree);       // right sibling
        put32(e, child);
        e.append(QByteArray(16 + 4 + 8 + 8, '\0'));
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        dir.append(e);
    };
    // The root's only child is entry 1, the Workbook stream; the two empty entries pad the
    // directory to one 512-byte sector.
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(QStringLiteral("Workbook"), 2, kFree, 0, streamSize);
    entry(QString(), 0, kFree, 0, 0);
    entry(QString(), 0, kFree, 0, 0);

    QByteArray fatBytes;
    // Each stream sector points to the next, and the last stream sector and the directory sector
    // end their chains. FAT and DIFAT sectors are marked as such; everything else is free. With n
    // = 8, entries 0..6 point onward, 7 and 8 end, and 9 is the FAT.
    for (quint32 i = 0; i < fat * 128; ++i) {
        quint32 v = kFree;
        if (i + 1 < n)
            v = i + 1;
        else if (i + 1 == n || i == dirSector)
            v = kEnd;
        else if (i >= firstFat && i < firstFat + fat)
            v = kFat;
        else if (i >= firstDifat && i < firstDifat + difat)
            v = kDifat;
        put32(fatBytes, v);
    }
    QByteArray difatBytes;
    // Each DIFAT sector holds 127 more FAT sector numbers, then the number of the next DIFAT
    // sector or end of chain.
    for (quint32 s = 0; s < difat; ++s) {
        for (quint32 k = 0; k < 127; ++k) {
            const quint32 idx = 109 + s * 127 + k;
            put32(difatBytes, idx < fat ? firstFat + idx : kFree);
        }
        put32(difatBytes, s + 1 < difat ? firstDifat + s + 1 : kEnd);
    }
    // Header plus stream plus directory plus FAT plus DIFAT follows the sector numbering above;
    // the header is exactly one 512-byte sector.
    return header + stream + dir + fatBytes + difatBytes;
}

// Owns the libxlsxwriter workbook: the destructor closes it when close() was not called, so early
// returns still close the file. close() clears m_book first so the file is not closed twice.
class XlsxWorkbook {
public:
    // A workbook with a chart keeps its rows in memory, so the chart can
    // carry their values; otherwise rows go to disk as they are written.
    XlsxWorkbook(const QString& path, bool withChart)
    {
        lxw_workbook_options options{};
        options.constant_memory = withChart ? LXW_FALSE : LXW_TRUE;
        m_book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    }
    ~XlsxWorkbook()
    {
        if (m_book)
            workbook_close(m_book);
    }
    lxw_workbook* book() const { return m_book; }
    lxw_error close()
    {
        lxw_workbook* b = m_book;
        m_book = nullptr;
        return workbook_close(b);
    }

private:
    lxw_workbook* m_book = nullptr;
};

// The table's chart to the right of it: a clustered column chart, one
// series per value column over rows 2..n, categories from one column.
lxw_error insertColumnChart(lxw_workbook* book, lxw_worksheet* ws, const SheetTable& t)
{
    // The default name of the only worksheet, added without a name; the chart ranges refer to it.
    const char* sheet = "Sheet1";
    lxw_chart* chart = workbook_add_chart(book, LXW_CHART_COLUMN);
    if (!chart)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    // Data rows sit in sheet rows 1..rowCount (zero-based), row 0 holding the headings.
    const lxw_row_t last = lxw_row_t(t.rowCount);
    const lxw_col_t cat = lxw_col_t(t.chart.categoryColumn);
    for (int c : t.chart.valueColumns) {
        lxw_chart_series* s = chart_add_series(chart, nullptr, nullptr);
        chart_series_set_categories(s, sheet, 1, cat, last, cat);
        chart_series_set_values(s, sheet, 1, lxw_col_t(c), last, lxw_col_t(c));
        // Each series takes its name from its column's heading cell.
        chart_series_set_name_range(s, sheet, 0, lxw_col_t(c));
    }
    const QByteArray title = t.chart.title.toUtf8();
    if (!title.isEmpty())
        chart_title_set_name(chart, title.constData());
    chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    lxw_chart_options place{};
    place.x_scale = 1.6;
    place.y_scale = 1.4;
    // Anchored in row 1, one column past the table, which leaves a blank column between them.
    return worksheet_insert_chart_opt(ws, 1, lxw_col_t(t.headings.size() + 1), chart, &place);
}

// The bars' figures beside the table (a heading row, then one row per
// category, the note under them) and their chart to the right: horizontal
// bars, the first category on top, the value written at each bar.
lxw_error insertBarChart(lxw_workbook* book, lxw_worksheet* ws, const SheetTable& t, lxw_format* head,
                         lxw_format* number)
{
    const char* sheet = "Sheet1";
    const SheetBars& b = t.chart.bars;
    // The figures start one column past the table, leaving a blank column.
    const lxw_col_t first = lxw_col_t(t.headings.size() + 1);
    const lxw_row_t last = lxw_row_t(b.categories.size());
    // A blank heading above the category column, so the series names line up with their columns.
    lxw_error rc = worksheet_write_string(ws, 0, first, "", head);
    worksheet_set_column(ws, first, first, 16, nullptr);
    for (int s = 0; s < b.seriesNames.size() && rc == LXW_NO_ERROR; ++s)
        rc = worksheet_write_string(ws, 0, lxw_col_t(first + 1 + s), b.seriesNames[s].toUtf8().constData(), head);
    for (int r = 0; r < b.categories.size() && rc == LXW_NO_ERROR; ++r) {
        rc = worksheet_write_string(ws, lxw_row_t(r + 1), first, b.categories[r].toUtf8().constData(), nullptr);
        for (int s = 0; s < b.values.size() && rc == LXW_NO_ERROR; ++s)
            rc = worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(first + 1 + s), b.values[s].value(r), number);
    }
    if (!b.note.isEmpty() && rc == LXW_NO_ERROR)
        rc = worksheet_write_string(ws, last + 1, first, b.note.toUtf8().constData(), nullptr);
    // No chart is added once any figure failed to write.
    if (rc != LXW_NO_ERROR)
        return rc;
    lxw_chart* chart = workbook_add_chart(book, LXW_CHART_BAR);
    if (!chart)
        return LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (int s = 0; s < b.seriesNames.size(); ++s) {
        const lxw_col_t c = lxw_col_t(first + 1 + s);
        lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
        chart_series_set_categories(series, sheet, 1, first, last, first);
        chart_series_set_values(series, sheet, 1, c, last, c);
        chart_series_set_name_range(series, sheet, 0, c);
        chart_series_set_labels(series);
        chart_series_set_labels_num_format(series, kNumberFormat);
    }
    // The first category on top, the value axis still at the bottom.
    chart_axis_set_reverse(chart->x_axis);
    chart_axis_set_crossing_max(chart->x_axis);
    const QByteArray title = t.chart.title.toUtf8();
    if (!title.isEmpty())
        chart_title_set_name(chart, title.constData());
    if (b.seriesNames.size() > 1)
        chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    else
        chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    lxw_chart_options place{};
    place.x_scale = 2.0;
    // Height grows with the number of bars: 5 categories by 2 series give 0.3 + 1.2 = 1.5, while
    // fewer than 10 bars keep the 1.4 floor.
    place.y_scale = std::max(1.4, 0.3 + 0.12 * double(b.categories.size() * b.seriesNames.size()));
    // Placed past the figures block, again with one blank column between them.
    return worksheet_insert_chart_opt(ws, 1, lxw_col_t(first + b.seriesNames.size() + 1), chart, &place);
}

bool writeXlsx(const QString& path, const SheetTable& t, QString* error, const WriteProgress& progress)
{
    // The row limit includes the heading row, so rowCount must stay below 1048576.
    if (t.rowCount >= 1048576 || t.headings.size() > 16384) {
        *error = QStringLiteral("资料超过 xlsx 工作表的行数或列数上限。");
        return false;
    }
    // A chart needs rows and either value columns or bars; only then are rows kept in memory.
    const bool withChart = t.rowCount > 0 && (!t.chart.valueColumns.isEmpty() || !t.chart.bars.isEmpty());
    XlsxWorkbook wb(path, withChart);
    // No reason is set here, so writeSheetFile explains the failure from the path.
    if (!wb.book())
        return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb.book(), nullptr);
    lxw_format* head = workbook_add_format(wb.book());
    format_set_bold(head);
    format_set_font_size(head, 9);
    QVector<lxw_format*> colFormats;
    const QVector<int> widths = fittedWidths(t);
    // One format per kind of cell, shared by its columns: the writer looks a
    // repeated copy of a format up again for every cell it is used on.
    QHash<int, lxw_format*> formatOf;
    for (int c = 0; c < t.headings.size(); ++c) {
        lxw_format* f = nullptr;
        // Columns with no format entry are General and get no cell format.
        const CellFormat cf = t.formats.value(c, CellFormat::General);
        if (cf != CellFormat::General) {
            f = formatOf.value(int(cf));
            if (!f) {
                f = workbook_add_format(wb.book());
                format_set_num_format(f, cf == CellFormat::Text     ? "@"
                                         : cf == CellFormat::Number ? kNumberFormat
                                                                    : kDateFormat);
                if (cf != CellFormat::Text)
                    format_set_align(f, LXW_ALIGN_RIGHT);
                formatOf.insert(int(cf), f);
            }
        }
        colFormats << f;
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], f);
    }
    lxw_error rc = LXW_NO_ERROR;
    for (int c = 0; c < t.headings.size() && rc == LXW_NO_ERROR; ++c)
        rc = worksheet_write_string(ws, 0, lxw_col_t(c), t.headings[c].toUtf8().constData(), head);
    // Rows go strictly top to bottom, which the constant-memory mode requires.
    for (int r = 0; r < t.rowCount && rc == LXW_NO_ERROR; ++r) {
        const QStringList row = t.row(r);
        for (int c = 0; c < t.headings.size() && rc == LXW_NO_ERROR; ++c) {
            const QString s = cellText(row, c);
            double v;
            if (numberValue(t.formats.value(c), s, &v))
                rc = worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), v, colFormats[c]);
            else if (!s.isEmpty())
                rc = worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), s.toUtf8().constData(), colFormats[c]);
        }
        // Progress is reported every 200 rows from row 0; a false answer cancels, the workbook
        // closes on return, and writeSheetFile removes the partial file.
        if (progress && (r % 200 == 0) && !progress(r, t.rowCount)) {
            *error = QStringLiteral("已取消。");
            return false;
        }
    }
    if (withChart && rc == LXW_NO_ERROR) {
        // Bars take the place of the column chart when both are set.
        if (t.chart.bars.isEmpty()) {
            rc = insertColumnChart(wb.book(), ws, t);
        } else {
            // Reuses a Number column's format when there is one, so it is not added twice.
            lxw_format* number = formatOf.value(int(CellFormat::Number));
            if (!number) {
                number = workbook_add_format(wb.book());
                format_set_num_format(number, kNumberFormat);
            }
            rc = insertBarChart(wb.book(), ws, t, head, number);
        }
    }
    // The file is only completed by close, so its result decides success too.
    return rc == LXW_NO_ERROR && wb.close() == LXW_NO_ERROR;
}

QByteArray delimitedText(const SheetTable& t, QChar separator)
{
    auto field = [separator](const QString& s) {
        // For tab-separated text, tabs and line breaks become spaces and no field is quoted.
        if (separator == u'\t') {
            QString v = s;
            return v.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
        }
        // Only fields holding the separator, a quote or a line break are quoted, with inner quotes
        // doubled: a"b becomes "a""b".
        if (!s.contains(separator) && !s.contains(u'"') && !s.contains(u'\n') && !s.contains(u'\r'))
            return s;
        QString q = s;
        return QStringLiteral("\"") + q.replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QStringLiteral("\"");
    };
    QString out;
    auto line = [&](const QStringList& cells) {
        QStringList fs;
        for (int c = 0; c < t.headings.size(); ++c)
            fs << field(cellText(cells, c));
        out += fs.join(separator) + QStringLiteral("\r\n");
    };
    line(t.headings);
    for (int r = 0; r < t.rowCount; ++r)
        line(t.row(r));
    // A UTF-8 byte-order mark comes first, ahead of CRLF-ended lines.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace

SheetTable SheetTable::fromRows(const QStringList& headings, const QVector<CellFormat>& formats,
                                const QVector<QStringList>& rows)
{
    // The lambda captures rows by value, so the table keeps its own copy; the chart stays empty.
    return {headings, formats, int(rows.size()), [rows](int r) { return rows.at(r); }, {}};
}

QByteArray xlsFileBytes(const SheetTable& t, QString* error, const WriteProgress& progress)
{
    const int cols = t.headings.size();
    // The 65536-row limit includes the heading row, so rowCount may be at most 65535.
    if (t.rowCount > 65535 || cols > 256) {
        *error = QStringLiteral("xls 工作表最多 65536 行、256 列，资料超过上限，请改存为 xlsx 格式。");
        return {};
    }
    // Strings and cell styles.
    QStringList strings;
    QHash<QString, int> index;
    int uses = 0;
    // Every call counts a use; a repeated string returns its first index, so the table holds each
    // text once.
    auto sst = [&](const QString& s) {
        ++uses;
        auto it = index.constFind(s);
        if (it != index.constEnd())
            return *it;
        index.insert(s, strings.size());
        strings << s;
        return int(strings.size() - 1);
    };
    // Cell XFs after the 15 style XFs and the default cell XF 15.
    enum : quint16 { XfDefault = 15, XfHeader, XfText, XfNumber, XfDate };
    auto columnXf = [&](int c) -> quint16 {
        switch (t.formats.value(c, CellFormat::General)) {
        case CellFormat::Text: return XfText;
        case CellFormat::Number: return XfNumber;
        case CellFormat::Date: return XfDate;
        default: return XfDefault;
        }
    };

    // Sheet substream first (its string indexes fill the table).
    QByteArray sheet;
    record(sheet, 0x0809, bof(0x0010));
    {
        QByteArray d;
        put32(d, 0);
        // The last row and column here are one past the last used ones: rowCount+1 rows including
        // the headings, and cols columns.
        put32(d, quint32(t.rowCount + 1));
        put16(d, 0);
        put16(d, quint16(cols));
        put16(d, 0);
        record(sheet, 0x0200, d); // DIMENSIONS
    }
    record(sheet, 0x0055, u16(8)); // DEFCOLWIDTH
    const QVector<int> widths = fittedWidths(t);
    for (int c = 0; c < cols; ++c) {
        QByteArray d;
        put16(d, quint16(c));
        put16(d, quint16(c));
        // Widths are in 1/256 of a character.
        put16(d, quint16(widths[c] * 256));
        put16(d, columnXf(c));
        put16(d, 0);
        put16(d, 0);
        record(sheet, 0x007D, d); // COLINFO
    }
    {
        QByteArray d;
        put16(d, 0x06B6); // grid, headers, zeros, default colours, outline, selected
        put16(d, 0);
        put16(d, 0);
        put32(d, 64);
        put16(d, 0);
        put16(d, 0);
        put32(d, 0);
        record(sheet, 0x023E, d); // WINDOW2
    }
    const int totalRows = t.rowCount + 1;
    // Rows go in blocks of 32: the ROW records of a block, then that block's cells.
    for (int block = 0; block < totalRows; block += 32) {
        const int end = qMin(totalRows, block + 32);
        for (int r = block; r < end; ++r) {
            QByteArray d;
            put16(d, quint16(r));
            put16(d, 0);
            put16(d, quint16(cols));
            put16(d, 0x00FF);
            put16(d, 0);
            put16(d, 0);
            put32(d, 0x000F0100);
            record(sheet, 0x0208, d); // ROW
        }
        for (int r = block; r < end; ++r) {
            const QStringList row = r == 0 ? t.headings : t.row(r - 1);
            for (int c = 0; c < cols; ++c) {
                const QString s = cellText(row, c);
                const quint16 style = r == 0 ? quint16(XfHeader) : columnXf(c);
                QByteArray d;
                put16(d, quint16(r));
                put16(d, quint16(c));
                put16(d, style);
                double v;
                // Headings (r == 0) are always strings, even in Number or Date columns.
                if (r > 0 && numberValue(t.formats.value(c), s, &v)) {
                    putDouble(d, v);
                    record(sheet, 0x0203, d); // NUMBER
                } else if (!s.isEmpty()) {
                    put32(d, quint32(sst(s)));
                    record(sheet, 0x00FD, d); // LABELSST
                }
            }
            // Progress is reported every 500 rows, counting the heading row; false cancels and
            // returns no bytes.
            if (progress && r % 500 == 0 && !progress(r, totalRows)) {
                *error = QStringLiteral("已取消。");
                return {};
            }
        }
    }
    // EOF ends the sheet substream.
    record(sheet, 0x000A, {});

    QByteArray g;
    record(g, 0x0809, bof(0x0005));
    record(g, 0x00E1, u16(0x04B0)); // INTERFACEHDR
    record(g, 0x00C1, u16(0));      // MMS
    record(g, 0x00E2, {});          // INTERFACEEND
    record(g, 0x0042, u16(1200));   // CODEPAGE: UTF-16
    record(g, 0x0161, u16(0));      // DSF
    record(g, 0x013D, u16(1));      // TABID
    record(g, 0x0019, u16(0));      // WINDOWPROTECT
    record(g, 0x0012, u16(0));      // PROTECT
    record(g, 0x0013, u16(0));      // PASSWORD
    record(g, 0x01AF, u16(0));      // PROT4REV
    record(g, 0x01BC, u16(0));      // PROT4REVPASS
    record(g, 0x0040, u16(0));      // BACKUP
    record(g, 0x008D, u16(0));      // HIDEOBJ
    {
        QByteArray d;
        put16(d, 0);
        put16(d, 0);
        put16(d, 0x4000);
        put16(d, 0x2000);
        put16(d, 0x0038);
        put16(d, 0);
        put16(d, 0);
        put16(d, 1);
        put16(d, 0x0258);
        record(g, 0x003D, d); // WINDOW1
    }
    record(g, 0x0022, u16(0)); // DATE1904
    record(g, 0x000E, u16(1)); // PRECISION
    record(g, 0x01B7, u16(0)); // REFRESHALL
    record(g, 0x00DA, u16(0)); // BOOKBOOL
    // Fonts 0-3 and 5 (there is no font 4); 5 is the header's.
    for (int i = 0; i < 4; ++i)
        record(g, 0x0031, font(200, false));
    record(g, 0x0031, font(180, true));
    record(g, 0x041E, format(164, QString::fromLatin1(kNumberFormat)));
    record(g, 0x041E, format(165, QString::fromLatin1(kDateFormat)));
    record(g, 0x00E0, xf(0, 0, true, 0, 0x00));
    // Style XFs 1..14, with fonts 1 and 2 for some; the cell XFs 15..19 follow.
    for (int i = 1; i < 15; ++i)
        record(g, 0x00E0, xf(i < 3 ? 1 : i < 5 ? 2 : 0, 0, true, 0, 0xF4));
    record(g, 0x00E0, xf(0, 0, false, 0, 0x00));    // 15 default cell
    record(g, 0x00E0, xf(5, 0, false, 0, 0x08));    // header: bold 9 point
    record(g, 0x00E0, xf(0, 49, false, 0, 0x04));   // text "@"
    record(g, 0x00E0, xf(0, 164, false, 3, 0x14));  // number, right
    record(g, 0x00E0, xf(0, 165, false, 3, 0x14));  // date, right
    {
        QByteArray d;
        put16(d, 0x8000);
        put8(d, 0);
        put8(d, 0xFF);
        record(g, 0x0293, d); // STYLE Normal
    }
    record(g, 0x0160, u16(1)); // USESELFS
    // Where BOUNDSHEET's first data field will sit, after its 4-byte record header; it gets the
    // sheet's offset once the globals' size is known.
    const int sheetOffsetAt = g.size() + 4;
    {
        QByteArray d;
        put32(d, 0); // patched below
        put8(d, 0);
        put8(d, 0);
        putShortString(d, QStringLiteral("Sheet1"));
        record(g, 0x0085, d); // BOUNDSHEET
    }
    {
        QByteArray d;
        put16(d, 86);
        put16(d, 86);
        record(g, 0x008C, d); // COUNTRY: China
    }
    // Passing the current size as base makes the EXTSST positions absolute in the Workbook stream.
    g.append(sharedStrings(strings, uses, g.size()));
    record(g, 0x000A, {});
    // The sheet substream starts right after the globals' EOF, so its offset is g's final size.
    set32(g, sheetOffsetAt, quint32(g.size()));
    return compoundFile(g + sheet);
}

bool writeSheetFile(const QString& path, SheetFileKind kind, const SheetTable& table, QString* error,
                    const WriteProgress& progress)
{
    QString why; // the writer's own reason (a limit, cancelled); empty when the system refused
    bool ok = false;
    if (kind == SheetFileKind::Xlsx) {
        ok = writeXlsx(path, table, &why, progress);
        // A failed or cancelled .xlsx leaves no partial file behind.
        if (!ok)
            QFile::remove(path);
    } else {
        QByteArray bytes;
        if (kind == SheetFileKind::Xls)
            bytes = xlsFileBytes(table, &why, progress);
        else
            bytes = delimitedText(table, kind == SheetFileKind::Csv ? u',' : u'\t');
        // Empty bytes come only from the .xls writer, over a limit or cancelled, with why set;
        // text always holds at least the byte-order mark.
        if (!bytes.isEmpty()) {
            QSaveFile f(path);
            // QSaveFile writes to a temporary file and replaces the target only on commit, so a
            // failed write leaves any existing file untouched.
            ok = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
        }
    }
    if (!ok && error) {
        // Say in plain words why.
        const QFileInfo info(path);
        const QFileInfo folder(info.absolutePath());
        QString reason = why;
        // Without the writer's own reason, the cause is guessed from the path: a missing folder, a
        // folder name, no permission, or else a disk or lock problem.
        if (reason.isEmpty()) {
            if (!folder.isDir())
                reason = QStringLiteral("文件夹“%1”不存在。").arg(folder.filePath());
            else if (info.isDir())
                reason = QStringLiteral("这是一个文件夹的名称。");
            else if (!folder.isWritable() || (info.exists() && !info.isWritable()))
                reason = QStringLiteral("没有写入这个位置的权限。");
            else
                reason = QStringLiteral("写入失败，磁盘可能已满或文件正被其他程序使用。");
        }
        *error = QStringLiteral("无法保存文件“%1”：%2").arg(info.fileName(), reason);
    }
    return ok;
}

} // namespace merxa
