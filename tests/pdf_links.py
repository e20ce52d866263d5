"""Prints the links of a PDF's pages as one JSON array, for the tests to compare.

Run by Debian's python3 with python3-pypdf: pdf_links.py FILE. Each link: the page it
is on and the page it leads to (from 1), and its rectangle's bottom and top in points.
"""
import json
import sys

import pypdf


def main():
    reader = pypdf.PdfReader(sys.argv[1])
    page_of = {page.indirect_reference.idnum: n + 1 for n, page in enumerate(reader.pages)}
    named = reader.named_destinations
    links = []
    for n, page in enumerate(reader.pages):
        for annotation in page.get("/Annots") or []:
            annotation = annotation.get_object()
            if annotation.get("/Subtype") != "/Link":
                continue
            dest = annotation.get("/Dest")
            if dest is None and "/A" in annotation:
                dest = annotation["/A"].get("/D")
            target = None
            if isinstance(dest, str) and dest in named:
                target = page_of.get(named[dest].page.idnum)
            elif dest is not None and len(dest) > 0:
                target = page_of.get(dest[0].idnum)
            rect = [float(x) for x in annotation["/Rect"]]
            links.append({"page": n + 1, "to": target, "bottom": min(rect[1], rect[3]),
                          "top": max(rect[1], rect[3])})
    json.dump(links, sys.stdout)


main()
