"""Prints what a workbook holds as one JSON document, for the tests to compare.

Run by Debian's python3 with python3-openpyxl: workbook_cells.py FILE.
"""
import json
import sys

import openpyxl


def fill_of(cell):
    if cell.fill is None or cell.fill.fill_type is None:
        return None
    return cell.fill.fgColor.rgb


def sheet_of(ws):
    setup = ws.page_setup
    fit = ws.sheet_properties.pageSetUpPr
    cells = []
    for row in ws.iter_rows():
        for cell in row:
            if cell.value is None and fill_of(cell) is None:
                continue
            link = cell.hyperlink.location if cell.hyperlink is not None else None
            cells.append({
                "row": cell.row - 1,
                "column": cell.column - 1,
                "value": cell.value,
                "type": type(cell.value).__name__,
                "format": cell.number_format,
                "fill": fill_of(cell),
                "bold": bool(cell.font.b),
                "link": link,
            })
    return {
        "name": ws.title,
        "freeze": ws.freeze_panes,
        "print_titles": ws.print_title_rows,
        "paper": setup.paperSize,
        "orientation": setup.orientation,
        # openpyxl leaves out what the file leaves at Excel's default, 1.
        "fit_width": 1 if setup.fitToWidth is None else int(setup.fitToWidth),
        "fit_height": 1 if setup.fitToHeight is None else int(setup.fitToHeight),
        "fit_to_page": bool(fit is not None and fit.fitToPage),
        "header": [ws.oddHeader.left.text, ws.oddHeader.center.text, ws.oddHeader.right.text],
        "footer": [ws.oddFooter.left.text, ws.oddFooter.center.text, ws.oddFooter.right.text],
        "cells": cells,
    }


def main():
    book = openpyxl.load_workbook(sys.argv[1])
    props = book.properties
    json.dump({
        "properties": {"title": props.title, "author": props.creator,
                       "subject": props.subject, "keywords": props.keywords,
                       "created": props.created.isoformat() if props.created else None},
        "sheets": [sheet_of(ws) for ws in book.worksheets],
    }, sys.stdout, ensure_ascii=False, default=str)


main()
