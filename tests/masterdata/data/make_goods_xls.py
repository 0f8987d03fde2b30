#!/usr/bin/python3
# Writes goods.xls, the .xls the import test reads (needs python3-xlwt;
# run in this folder to make it again).
import datetime
import xlwt

wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('商品')
rows = [
    ['商品编号', '商品名称', '单位', '零售价', '过期日期', '备注'],
    [6901234567890, '可口可乐 330ml', '瓶', 3.5, datetime.date(2027, 3, 1), '冷藏'],
    ['A-002', '薯片', None, '12', None, None],
]
date = xlwt.easyxf(num_format_str='YYYY-MM-DD')
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        if v is None:
            continue
        if isinstance(v, datetime.date):
            ws.write(r, c, v, date)
        else:
            ws.write(r, c, v)
wb.save('goods.xls')
