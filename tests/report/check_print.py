#!/usr/bin/env python3
"""Checks a printed report: its first PDF page holds every part of the page's first page
(the headings of #page-one, the period, the last time-of-day row, the words that close it)
and nothing of the logbook, which starts the second page.

usage: check_print.py PAGE.dom FIRST_PAGE.txt SECOND_PAGE.txt
"""
import re
import sys
from html.parser import HTMLParser


class Headings(HTMLParser):
    """h1/h2 texts inside #page-one, and the logbook's heading."""

    def __init__(self):
        super().__init__()
        self.depth = 0
        self.page_one = None
        self.logbook = None
        self.heading = None
        self.first, self.logbook_heading = [], ""
        self.period = ""
        self.in_period = False
        self.last = None  # [depth, text, open] of the first page's last figure or note

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag in ("meta", "br", "img", "input", "link", "hr", "col", "wbr", "source"):
            return
        self.depth += 1
        if a.get("id") == "page-one":
            self.page_one = self.depth
        if a.get("id") == "logbook":
            self.logbook = self.depth
        if a.get("id") == "period":
            self.in_period = True
        if self.page_one and "id" in a and tag in ("p", "dd"):
            self.last = [self.depth, "", True]
        if tag in ("h1", "h2") and (self.page_one or self.logbook):
            self.heading = ""

    def handle_endtag(self, tag):
        if tag in ("meta", "br", "img", "input", "link", "hr", "col", "wbr", "source"):
            return
        if tag in ("h1", "h2") and self.heading is not None:
            if self.page_one:
                self.first.append(self.heading)
            elif self.logbook and not self.logbook_heading:
                self.logbook_heading = self.heading
            self.heading = None
        if tag == "dd":
            self.in_period = False
        if self.last and self.last[0] == self.depth:
            self.last[2] = False
        if self.page_one == self.depth:
            self.page_one = None
        if self.logbook == self.depth:
            self.logbook = None
        self.depth -= 1

    def handle_data(self, data):
        if self.heading is not None:
            self.heading += data
        if self.in_period:
            self.period += data
        if self.last and self.last[2]:
            self.last[1] += data


def flat(text):
    return re.sub(r"\s+", " ", text).strip()


def main():
    page = Headings()
    page.feed(open(sys.argv[1], encoding="utf-8").read())
    first = flat(open(sys.argv[2], encoding="utf-8").read())
    second = flat(open(sys.argv[3], encoding="utf-8").read())
    failures = []
    if len(page.first) < 6:
        failures.append(f"only {page.first} on the first page")
    # The first page's headings, its period, the time-of-day table's last row and the words
    # that close it.
    closing = " ".join(flat(page.last[1] if page.last else "").split()[:6])
    for heading in page.first + [flat(page.period), "22–24", closing]:
        if flat(heading) not in first:
            failures.append(f"{heading!r} is not on the printed first page")
    logbook = flat(page.logbook_heading)
    if not logbook or logbook in first:
        failures.append(f"the logbook heading {logbook!r} is on the first page")
    if logbook not in second:
        failures.append(f"the logbook {logbook!r} does not start the second page")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{sys.argv[2]}: {len(page.first)} first-page headings, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
