#!/usr/bin/env python3
"""Checks a report page as the browser built it (its --dump-dom output) against the JSON
export of the same import: the summary figures, worked out here again from the JSON alone,
a chart for every day with data, a note for every day without, and every problem listed.

usage: check_report.py EXPORT.json PAGE.dom
"""
import datetime
import json
import re
import sys
from html.parser import HTMLParser


class Page(HTMLParser):
    """Texts of the elements with an id, and the day sections with what they hold."""

    def __init__(self):
        super().__init__()
        self.texts = {}
        self.open_ids = []  # (tag, id, depth)
        self.depth = 0
        self.days = []  # dicts: date, last, chart (bool), title
        self.day_depth = None
        self.problem_rows = []
        self.in_problems = None
        self.row = None
        self.cell = None
        self.in_title = False

    VOID = {"meta", "br", "img", "input", "link", "hr", "col", "wbr", "source"}

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag in self.VOID:
            return
        self.depth += 1
        if "id" in a:
            self.open_ids.append((tag, a["id"], self.depth))
            self.texts[a["id"]] = ""
        classes = (a.get("class") or "").split()
        if tag == "section" and "day" in classes:
            self.days.append({"date": a.get("data-date"), "last": a.get("data-last"),
                              "chart": False, "title": "", "empty": "empty" in classes})
            self.day_depth = self.depth
        if tag == "svg" and "day-chart" in classes and self.day_depth is not None:
            self.days[-1]["chart"] = True
        if tag == "title" and self.day_depth is not None:
            self.in_title = True
        if a.get("id") == "problems":
            self.in_problems = self.depth
        if self.in_problems is not None and tag == "tr":
            self.row = []
        if self.row is not None and tag == "td":
            self.cell = ""

    def handle_endtag(self, tag):
        if tag in self.VOID:
            return
        if tag == "title":
            self.in_title = False
        if tag == "td" and self.row is not None and self.cell is not None:
            self.row.append(self.cell)
            self.cell = None
        if tag == "tr" and self.row is not None:
            if self.row:
                self.problem_rows.append(self.row)
            self.row = None
        if self.open_ids and self.open_ids[-1][2] == self.depth:
            self.open_ids.pop()
        if self.day_depth == self.depth:
            self.day_depth = None
        if self.in_problems == self.depth:
            self.in_problems = None
        self.depth -= 1

    def handle_data(self, data):
        for _, ident, _ in self.open_ids:
            self.texts[ident] += data
        if self.in_title and self.day_depth is not None and not self.days[-1]["title"]:
            self.days[-1]["title"] = data
        if self.cell is not None:
            self.cell += data


def day_of(device_time):
    return datetime.date.fromisoformat(device_time[:10])


def seconds_of(device_time):
    t = datetime.datetime.fromisoformat(device_time)
    return int((t - datetime.datetime(1970, 1, 1)).total_seconds())


def expected_figures(export):
    data = export["data"]
    settings = next((d for d in data if d["type"] == "pumpSettings"), None)
    low, high, from_device = 70, 180, False
    if settings:
        device = settings.get("deviceSettings", {})
        try:
            lo, hi = int(device.get("BG_GOAL_LOW", "")), int(device.get("BG_GOAL_UP", ""))
            if 0 < lo < hi:
                low, high, from_device = lo, hi, True
        except ValueError:
            pass
    counted = [d["value"] for d in data if d["type"] == "smbg" and not (
        d.get("controlSolution") or d.get("excludedFromStatistics") or d.get("deleted"))]
    figures = {"target": (low, high, from_device), "readings": len(counted)}
    if counted:
        n = len(counted)
        figures.update({
            "mean": sum(counted) / n,
            "below": 100 * sum(v < low for v in counted) / n,
            "in": 100 * sum(low <= v <= high for v in counted) / n,
            "above": 100 * sum(v > high for v in counted) / n,
            "under70": sum(v < 70 for v in counted),
            "under54": sum(v < 54 for v in counted),
        })

    # Insulin per day: the device's complete summary, else basal integrated over a fully
    # covered day plus the boluses as delivered.
    dated = [d for d in data if d["type"] != "pumpSettings"]
    if not dated:
        return figures
    period_end = (seconds_of(max(d["deviceTime"] for d in dated)) // 86400 + 1) * 86400
    days = {seconds_of(d["deviceTime"]) // 86400 for d in dated}
    covered, units, unknown, bolus = {}, {}, set(), {}
    scheduled = None
    for d in dated:
        day = seconds_of(d["deviceTime"]) // 86400
        if d["type"] == "bolus":
            if "normal" in d or "extended" in d:
                amount = d.get("normal", 0) + d.get("extended", 0)
            else:
                amount = d.get("total", 0)
            bolus[day] = bolus.get(day, 0) + amount
        if d["type"] != "basal":
            continue
        kind, rate = d["deliveryType"], None
        if kind == "scheduled":
            rate = d.get("rate")
            if rate is not None:
                scheduled = rate
        elif kind == "temp":
            rate = d.get("rate")
            if rate is None and "percent" in d and scheduled is not None:
                rate = d["percent"] * scheduled
        else:
            rate = 0
        if not d.get("duration"):
            continue
        start = seconds_of(d["deviceTime"])
        end = min(start + d["duration"] // 1000, period_end)
        while start < end:
            n = start // 86400
            to = min(end, (n + 1) * 86400)
            days.add(n)
            covered[n] = covered.get(n, 0) + to - start
            if rate is None:
                unknown.add(n)
            else:
                units[n] = units.get(n, 0) + rate * (to - start) / 3600
            start = to
    summaries = {}
    for d in dated:
        if d["type"] == "dailyTotal" and "basal" in d and "bolus" in d and not d.get(
                "inProgress") and not d.get("error"):
            summaries[seconds_of(d["deviceTime"]) // 86400] = (d["basal"], d["bolus"])
    per_day, from_summary = [], 0
    for n in sorted(days):
        if n in summaries:
            per_day.append(summaries[n])
            from_summary += 1
        elif n not in unknown and covered.get(n, 0) >= 86400 - 60:
            per_day.append((units.get(n, 0), bolus.get(n, 0)))
    if per_day:
        figures["basal"] = sum(b for b, _ in per_day) / len(per_day)
        figures["bolus"] = sum(b for _, b in per_day) / len(per_day)
        figures["total"] = figures["basal"] + figures["bolus"]
        figures["days"] = len(per_day)
        figures["summary_days"] = from_summary
    return figures


def number(text):
    match = re.search(r"-?\d+(?:[.,]\d+)?", text)
    if not match:
        raise AssertionError(f"no number in {text!r}")
    shown = match.group(0).replace(",", ".")
    digits = len(shown.split(".")[1]) if "." in shown else 0
    return float(shown), digits


def main():
    export = json.load(open(sys.argv[1], encoding="utf-8"))
    page = Page()
    page.feed(open(sys.argv[2], encoding="utf-8").read())
    failures = []

    def check(condition, message):
        if not condition:
            failures.append(message)

    figures = expected_figures(export)
    low, high, _ = figures["target"]
    check(re.search(rf"\b{low}\D+{high} mg/dL", page.texts.get("sum-target", "")),
          f"target range {low}-{high} not in {page.texts.get('sum-target')!r}")
    for key in ("readings", "mean", "below", "in", "above", "under70", "under54",
                "basal", "bolus", "total", "days"):
        if key not in figures:
            check(f"sum-{key}" not in page.texts, f"sum-{key} shown without data")
            continue
        text = page.texts.get(f"sum-{key}")
        if text is None:
            failures.append(f"sum-{key} missing (expected {figures[key]})")
            continue
        shown, digits = number(text)
        check(abs(shown - figures[key]) <= 0.5 * 10 ** -digits + 1e-9,
              f"sum-{key}: page {shown}, JSON {figures[key]:.4f}")
    if "days" not in figures:
        check("sum-no-insulin" in page.texts, "no note that insulin data are missing")

    # Every day with data has its chart; every day of the period is on the page.
    charted = {d["date"] for d in page.days if d["chart"]}
    dated = [d for d in export["data"] if d["type"] not in ("pumpSettings",)]
    with_data = {d["deviceTime"][:10] for d in dated if d["type"] != "dailyTotal"}
    for date in sorted(with_data):
        check(date in charted, f"day {date} has no chart")
    for day in page.days:
        if day["chart"]:
            check(day["title"] == day["date"], f"chart of {day['date']} titled {day['title']!r}")
    on_page = set()
    for day in page.days:
        if not day["date"]:
            failures.append("a day section without its date")
            continue
        first = datetime.date.fromisoformat(day["date"])
        last = datetime.date.fromisoformat(day["last"] or day["date"])
        check(day["chart"] != day["empty"], f"day {day['date']}: chart and empty note disagree")
        while first <= last:
            on_page.add(first)
            first += datetime.timedelta(days=1)
    if dated:
        first = min(day_of(d["deviceTime"]) for d in dated)
        last = max(day_of(d["deviceTime"]) for d in dated)
        while first <= last:
            check(first in on_page, f"day {first} is missing from the page")
            first += datetime.timedelta(days=1)
    dates = [d["date"] or "" for d in page.days]
    check(dates == sorted(dates, reverse=True), "days are not newest first")

    # Every problem of the export is listed.
    problems = export.get("problems", [])
    check(len(page.problem_rows) == len(problems),
          f"{len(page.problem_rows)} problem rows for {len(problems)} problems")
    for problem, row in zip(problems, page.problem_rows):
        check(row[:3] == [problem["log"], str(problem.get("record", "")), problem["reason"]],
              f"problem row {row} for {problem}")

    for failure in failures:
        print("FAIL:", failure)
    print(f"{sys.argv[2]}: {len(page.days)} day sections, {len(charted)} charts, "
          f"{len(problems)} problems, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
