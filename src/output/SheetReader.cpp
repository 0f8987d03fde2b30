/*
 * Reads the first worksheet of an .xlsx, .xls or .csv/.txt file into numbered rows of text cells
 * for import. read picks the reader by suffix. CSV bytes are decoded from UTF-8 or GB18030, and
 * the text is then split with quote handling. .xls cells come through freexl. .xlsx is opened as a
 * zip: the first sheet is found through the workbook and its relationships, and its XML is read
 * against the shared-string table. Every reader passes rows through addRow, and a failure comes
 * back as a Sheet with only error set.
 */
#include "output/SheetReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <cmath>
#include <freexl.h>
#include <zip.h>

namespace merxa::SheetReader {

namespace {

Sheet failed(const QString& why)
{
    Sheet s;
    s.error = why;
    return s;
}

// Trailing blank or whitespace-only cells are dropped, and a row left empty is not added. Its
// number is still skipped, so later rows keep their own numbers, which matters when messages refer
// to row numbers.
void addRow(Sheet& sheet, int number, QStringList cells)
{
    while (!cells.isEmpty() && cells.last().trimmed().isEmpty())
        cells.removeLast();
    if (!cells.isEmpty())
        sheet.rows.append({number, std::move(cells)});
}

// ---- .csv -----------------------------------------------------------------

// The field separator: a comma, or a tab or semicolon when the first line
// has one of them and no comma.
QChar separatorOf(const QString& text)
{
    // Only the first line decides the separator, and a comma wins. For example, "名称;数量\t备注" uses
    // the tab, because the tab is checked before the semicolon.
    const QStringView first = QStringView(text).left(text.indexOf(u'\n') < 0 ? text.size() : text.indexOf(u'\n'));
    if (first.contains(u','))
        return u',';
    if (first.contains(u'\t'))
        return u'\t';
    if (first.contains(u';'))
        return u';';
    return u',';
}

// Fields in double quotes may hold separators, line breaks and doubled quotes.
Sheet parseText(const QString& text)
{
    Sheet sheet;
    const QChar sep = separatorOf(text);
    QStringList cells;
    QString cell;
    bool quoted = false;
    // line counts physical lines, including line breaks inside quoted fields. rowLine is the line
    // where the current row began, so a row after a two-line quoted cell gets the right number.
    int line = 1, rowLine = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, a doubled quote adds one quote character. A single quote closes
                // the quoted part, and any characters after it still join the same cell.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n')
                    ++line;
                cell += c;
            }
        } else if (c == u'"' && cell.isEmpty()) {
            quoted = true;
        } else if (c == sep) {
            cells << cell;
            cell.clear();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            cells << cell;
            cell.clear();
            addRow(sheet, rowLine, std::move(cells));
            cells = {};
            rowLine = ++line;
        } else {
            cell += c;
        }
    }
    // A last line without a line break is still added. When the text ends right after a line
    // break, nothing is left and no extra row appears.
    if (!cell.isEmpty() || !cells.isEmpty()) {
        cells << cell;
        addRow(sheet, rowLine, std::move(cells));
    }
    return sheet;
}

// ---- .xlsx ----------------------------------------------------------------

struct Zip {
    // The destructor discards the archive, so every early return in readXlsx closes it. The
    // archive is only read and never written back.
    zip_t* archive = nullptr;
    ~Zip()
    {
        if (archive)
            zip_discard(archive);
    }
    // The member's bytes; empty and *found false when it is missing.
    QByteArray member(const QString& name, bool* found = nullptr) const
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        // A member whose size is unknown is treated as missing.
        if (zip_stat(archive, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
            if (found)
                *found = false;
            return {};
        }
        if (found)
            *found = true;
        QByteArray out;
        zip_file_t* f = zip_fopen(archive, n.constData(), 0);
        if (!f)
            return {};
        out.resize(qsizetype(st.size));
        const zip_int64_t got = zip_fread(f, out.data(), st.size);
        zip_fclose(f);
        // The array is cut to the bytes actually read. A read error gives an empty array.
        out.resize(got < 0 ? 0 : qsizetype(got));
        return out;
    }
};

// The text of an element holding <t> parts (a shared string or an inline
// one, rich text too), the reader on its start; phonetic runs left out.
QString stringItem(QXmlStreamReader& xml)
{
    QString text;
    // endName is copied because the reader's name view does not survive readNext. The loop stops
    // at the end tag with the same name as the element it started on.
    const QStringView end = xml.name();
    const QString endName = end.toString();
    int skip = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // skip counts open phonetic runs, so the <t> text inside them is left out, even when
            // runs are nested.
            if (xml.name() == u"rPh")
                ++skip;
            else if (xml.name() == u"t" && skip == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh")
                --skip;
            else if (xml.name() == endName)
                break;
        }
    }
    return text;
}

QStringList sharedStrings(const QByteArray& bytes)
{
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        // Strings are kept in the order of their <si> items, so a shared-string cell's number
        // indexes this list directly.
        if (xml.isStartElement() && xml.name() == u"si")
            strings << stringItem(xml);
    }
    return strings;
}

// The path in the archive of the workbook's first sheet.
QString firstSheetPath(const Zip& zip)
{
    QString relId;
    {
        QXmlStreamReader xml(zip.member(QStringLiteral("xl/workbook.xml")));
        while (!xml.atEnd() && relId.isEmpty()) {
            xml.readNext();
            // The first <sheet> in workbook.xml is the first sheet. Its r:id attribute is matched
            // by local name, "id", whatever the namespace prefix is.
            if (xml.isStartElement() && xml.name() == u"sheet")
                for (const QXmlStreamAttribute& a : xml.attributes())
                    if (a.name() == u"id") // r:id
                        relId = a.value().toString();
        }
    }
    QXmlStreamReader xml(zip.member(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"Relationship"
            && xml.attributes().value(QStringLiteral("Id")) == relId) {
            QString target = xml.attributes().value(QStringLiteral("Target")).toString();
            // Targets are relative to xl/ unless they start with a slash, which makes them
            // relative to the archive root. For example, "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml".
            if (target.startsWith(u'/'))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    // When no relationship matches, including when workbook.xml is missing, the usual first-sheet
    // path is tried.
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// The column index of a cell reference ("C7" → 2), -1 when there is none.
int columnOf(QStringView ref)
{
    // Upper- and lower-case letters count the same, and counting stops at the first non-letter.
    // For example, "AB3" gives 1·26+2 = 28, which is column 27. A reference with no letters, or
    // more than three, returns -1.
    int col = 0, letters = 0;
    for (QChar c : ref) {
        if (c >= u'A' && c <= u'Z')
            col = col * 26 + (c.unicode() - u'A' + 1);
        else if (c >= u'a' && c <= u'z')
            col = col * 26 + (c.unicode() - u'a' + 1);
        else
            break;
        ++letters;
    }
    return letters == 0 || letters > 3 ? -1 : col - 1;
}

void readSheetXml(Sheet& sheet, const QByteArray& bytes, const QStringList& strings)
{
    QXmlStreamReader xml(bytes);
    int rowNumber = 0;
    QStringList cells;
    bool inRow = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"row") {
                const int r = xml.attributes().value(QStringLiteral("r")).toInt();
                // A row without a valid r attribute follows the previous row, so the first such
                // row in a sheet becomes row 1.
                rowNumber = r > 0 ? r : rowNumber + 1;
                cells.clear();
                inRow = true;
            } else if (xml.name() == u"c" && inRow) {
                const QXmlStreamAttributes attrs = xml.attributes();
                const QString type = attrs.value(QStringLiteral("t")).toString();
                int col = columnOf(attrs.value(QStringLiteral("r")));
                // A cell without a usable reference goes to the next free column of the row.
                if (col < 0)
                    col = int(cells.size());
                QString value;
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isEndElement() && xml.name() == u"c")
                        break;
                    if (!xml.isStartElement())
                        continue;
                    if (xml.name() == u"v")
                        value = xml.readElementText();
                    else if (xml.name() == u"is")
                        value = stringItem(xml);
                }
                // An index outside the shared-string table gives an empty cell. When the table is
                // missing, every shared-string cell is empty.
                if (type == u"s") {
                    const int i = value.toInt();
                    value = i >= 0 && i < strings.size() ? strings.at(i) : QString();
                } else if (type == u"b") {
                    // Only "1" reads as TRUE, and any other stored value reads as FALSE. Cell
                    // types other than s, b and n keep their stored text unchanged.
                    value = value == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                } else if (type.isEmpty() || type == u"n") {
                    // A stored figure such as "3.2999999999999998" or "1E-3"
                    // as a cell shows it; whole numbers stay as written.
                    if (value.contains(u'.') || value.contains(u'E') || value.contains(u'e')) {
                        bool ok = false;
                        const double d = value.toDouble(&ok);
                        if (ok)
                            value = numberText(d);
                    }
                }
                // References at column 100000 or beyond are ignored, so the padding below stays
                // bounded.
                if (col >= 100000)
                    continue; // a stray reference far off the sheet
                while (cells.size() <= col)
                    cells << QString();
                cells[col] = value;
            }
        } else if (xml.isEndElement() && xml.name() == u"row") {
            addRow(sheet, rowNumber, std::move(cells));
            cells = {};
            inRow = false;
        }
    }
    // An XML error sets the message but keeps the rows read before it.
    if (xml.hasError())
        sheet.error = QStringLiteral("工作表内容有误（%1）。").arg(xml.errorString());
}

} // namespace

QString fileFilter()
{
    return QStringLiteral("表格文件 (*.xlsx *.xls *.csv *.txt)");
}

QString numberText(double value)
{
    // Whole numbers below 10^15 print as integers, for example 5.0 gives "5". 1e15 fails this test
    // and goes the 'g' route, which prints "1e+15". The 'f' form then writes
    // "1000000000000000.0000000000", and the trimming leaves "1000000000000000".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen significant digits turn binary noise back into what was entered: 3.2999999999999998
    // prints as "3.3".
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e')) // a small or huge figure: written out in full
        s = QString::number(value, 'f', 10);
    // Trailing zeros are trimmed only when there is a decimal point, so "100" keeps its zeros. A
    // tiny value such as 1e-7 becomes "0.0000001000" in 'f' form, then "0.0000001".
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

Sheet parseCsv(const QByteArray& bytesIn, Encoding encoding, Encoding* used)
{
    QByteArray bytes = bytesIn;
    // A UTF-8 byte order mark is removed and decides the encoding when it is being detected. An
    // explicit encoding still wins over the mark.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
        if (encoding == Encoding::Detect)
            encoding = Encoding::Utf8;
    }
    if (encoding == Encoding::Detect) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        // The whole file is decoded once as UTF-8. Any invalid sequence makes it count as GB18030,
        // so the bytes are then decoded again.
        encoding = utf8.hasError() ? Encoding::Gb18030 : Encoding::Utf8;
    }
    // The encoding is reported before decoding, so a caller can show which encoding failed.
    if (used)
        *used = encoding;
    QString text;
    if (encoding == Encoding::Utf8) {
        text = QString::fromUtf8(bytes);
    } else {
        QStringDecoder gb("GB18030");
        // The decoder is looked up by name, and the message covers a Qt build where no GB18030
        // codec is available.
        if (!gb.isValid())
            return failed(QStringLiteral("这台电脑不能读 GB18030 编码的文件。"));
        text = gb(bytes);
        if (gb.hasError())
            return failed(QStringLiteral("文件不是 GB18030 编码，请换一种编码再试。"));
    }
    return parseText(text);
}

Sheet readCsv(const QString& path, Encoding encoding)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("无法打开文件 %1。").arg(path));
    return parseCsv(f.readAll(), encoding);
}

Sheet readXls(const QString& path)
{
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // freexl may set the handle even when opening fails, so it is closed on that path too.
    if (freexl_open(name.constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        return failed(QStringLiteral("无法读取这个 .xls 文件（文件损坏、加密或不是 Excel 文件）。"));
    }
    Sheet sheet;
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Worksheet 0 is the first sheet in the file, whichever sheet was active when it was saved.
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        freexl_close(handle);
        return failed(QStringLiteral("这个 .xls 文件里没有工作表。"));
    }
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList cells;
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            QString text;
            // A cell that cannot be read, or has a type not listed below, stays empty. Its
            // position is kept so the columns stay aligned.
            if (freexl_get_cell_value(handle, r, c, &v) == FREEXL_OK) {
                switch (v.type) {
                case FREEXL_CELL_INT:
                    text = QString::number(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    text = numberText(v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    // Dates and times come as the text freexl gives them, not as numbers.
                    text = QString::fromUtf8(v.value.text_value);
                    break;
                default:
                    break;
                }
            }
            cells << text;
        }
        // freexl rows count from zero, and sheet rows from one.
        addRow(sheet, int(r) + 1, std::move(cells));
    }
    freexl_close(handle);
    return sheet;
}

Sheet readXlsx(const QString& path)
{
    int err = 0;
    Zip zip;
    zip.archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!zip.archive)
        return failed(QStringLiteral("无法读取这个 .xlsx 文件（文件损坏或不是 Excel 文件）。"));
    bool found = false;
    const QByteArray sheetBytes = zip.member(firstSheetPath(zip), &found);
    // A missing sheet member fails the read. A missing shared-string table only leaves those cells
    // empty.
    if (!found)
        return failed(QStringLiteral("这个 .xlsx 文件里没有工作表。"));
    Sheet sheet;
    readSheetXml(sheet, sheetBytes, sharedStrings(zip.member(QStringLiteral("xl/sharedStrings.xml"))));
    return sheet;
}

Sheet read(const QString& path, Encoding encoding)
{
    // The suffix is compared in lower case, so "DATA.XLSX" counts as .xlsx. A .txt file is read as
    // CSV.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xlsx")
        return readXlsx(path);
    if (suffix == u"xls")
        return readXls(path);
    if (suffix == u"csv" || suffix == u"txt")
        return readCsv(path, encoding);
    return failed(QStringLiteral("只能导入 .xlsx、.xls 和 .csv 文件。"));
}

} // namespace merxa::SheetReader
