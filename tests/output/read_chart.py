"""Prints the charts of an .xlsx file as JSON, read straight from the
package: per chart its type, title and series (name, categories and values
as the cell ranges they refer to)."""
import json
import re
import sys
import zipfile

NS = {"c": "http://schemas.openxmlformats.org/drawingml/2006/chart",
      "a": "http://schemas.openxmlformats.org/drawingml/2006/main"}

import xml.etree.ElementTree as ET

charts = []
with zipfile.ZipFile(sys.argv[1]) as z:
    for name in sorted(n for n in z.namelist() if re.match(r"xl/charts/chart\d+\.xml$", n)):
        root = ET.fromstring(z.read(name))
        plot = root.find(".//c:plotArea", NS)
        kind = [child.tag.split("}")[1] for child in plot if child.tag.endswith("Chart")]
        title = "".join(t.text or "" for t in root.findall(".//c:title//a:t", NS))
        series = []
        for ser in root.findall(".//c:ser", NS):
            def ref(path):
                f = ser.find(path, NS)
                return f.text if f is not None else ""
            series.append({"name": ref("c:tx//c:f"), "categories": ref("c:cat//c:f"), "values": ref("c:val//c:f")})
        charts.append({"type": kind, "title": title, "series": series})
print(json.dumps({"charts": charts}, ensure_ascii=False))
