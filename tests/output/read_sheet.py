"""Prints the cells of a spreadsheet file's first sheet as JSON, read with an
independent reader: xlrd for .xls, openpyxl for .xlsx, csv for .csv.
Each cell is [kind, value]: kind "s" text, "n" number, "d" date, "e" empty.
For .xls and .xlsx the number format of each cell is listed as well."""
import csv
import datetime
import json
import sys

path = sys.argv[1]
rows, formats, bold = [], [], []
if path.endswith(".xlsx"):
    import openpyxl
    ws = openpyxl.load_workbook(path).worksheets[0]
    for r in ws.iter_rows():
        row, fmt = [], []
        for c in r:
            v = c.value
            if v is None:
                row.append(["e", ""])
            elif isinstance(v, datetime.datetime):
                row.append(["d", v.strftime("%Y-%m-%d")])
            elif isinstance(v, (int, float)):
                row.append(["n", v])
            else:
                row.append(["s", v])
            fmt.append(c.number_format)
        rows.append(row)
        formats.append(fmt)
    bold = [bool(c.font.b) for c in next(ws.iter_rows())]
elif path.endswith(".csv"):
    with open(path, encoding="utf-8-sig", newline="") as f:
        raw = open(path, "rb").read()
        assert raw.startswith(b"\xef\xbb\xbf"), "no byte-order mark"
        rows = [[["s", v] if v else ["e", ""] for v in r] for r in csv.reader(f)]
else:
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sh = book.sheet_by_index(0)
    for r in range(sh.nrows):
        row, fmt = [], []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            xf = book.xf_list[cell.xf_index]
            fmt.append(book.format_map[xf.format_key].format_str)
            if cell.ctype == xlrd.XL_CELL_EMPTY:
                row.append(["e", ""])
            elif cell.ctype == xlrd.XL_CELL_DATE:
                row.append(["d", xlrd.xldate.xldate_as_datetime(cell.value, book.datemode).strftime("%Y-%m-%d")])
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                row.append(["n", cell.value])
            else:
                row.append(["s", cell.value])
        rows.append(row)
        formats.append(fmt)
    bold = [book.font_list[book.xf_list[sh.cell(0, c).xf_index].font_index].weight >= 700 for c in range(sh.ncols)]
json.dump({"rows": rows, "formats": formats, "bold": bold}, sys.stdout, ensure_ascii=False)
