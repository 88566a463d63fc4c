"""Reads an .xls file back with xlrd and prints what a test checks, as JSON.

Usage: read_xls.py FILE
Prints {"signature", "workbookStreamSize", "sheets", "nrows", "ncols", "cells", "warnings"}:
cells is rows of [xlrd cell type, value] (blank cells kept); warnings holds the lines of
xlrd's log (at verbosity 1) that warn or note a fault, which xlrd marks with "***" or
"WARNING".
"""
import io
import json
import sys

import xlrd
from xlrd import compdoc


def main():
    path = sys.argv[1]
    with open(path, "rb") as f:
        data = f.read()
    log = io.StringIO()
    doc = compdoc.CompDoc(data, logfile=log)
    stream = doc.get_named_stream("Workbook")
    book = xlrd.open_workbook(path, formatting_info=True, logfile=log, verbosity=1)
    sheet = book.sheet_by_index(0)
    cells = [[[sheet.cell_type(r, c), sheet.cell_value(r, c)] for c in range(sheet.ncols)]
             for r in range(sheet.nrows)]
    json.dump({
        "signature": data[:8].hex(),
        "workbookStreamSize": len(stream) if stream is not None else -1,
        "sheets": book.sheet_names(),
        "nrows": sheet.nrows,
        "ncols": sheet.ncols,
        "cells": cells,
        "warnings": [line for line in log.getvalue().splitlines() if "***" in line or "WARNING" in line],
    }, sys.stdout)


if __name__ == "__main__":
    main()
