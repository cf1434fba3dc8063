#!/usr/bin/env python3
"""Checks a report page as the browser built it (its --dump-dom output) against the JSON
export of the same import: every figure of the first page, worked out here again from the
JSON alone for the period and unit asked for, the logbook, a chart for every day with data
in the period, a note for every day without, and every problem listed.

usage: check_report.py EXPORT.json PAGE.dom [--days N|all] [--from DATE] [--to DATE]
                       [--units mg/dL|mmol/L]
"""
import argparse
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
        self.rows = {"problems": [], "tod-table": [], "logbook": []}
        self.table = None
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
                              "chart": False, "title": "", "empty": "empty" in classes,
                              "basal": False})
            self.day_depth = self.depth
        if tag == "svg" and "day-chart" in classes and self.day_depth is not None:
            self.days[-1]["chart"] = True
        if tag == "p" and "basal" in classes and self.day_depth is not None:
            self.days[-1]["basal"] = True
        if tag == "title" and self.day_depth is not None:
            self.in_title = True
        if a.get("id") in ("problems", "tod-table") or "logbook" in classes:
            self.in_problems = self.depth
            self.table = a.get("id") or "logbook"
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
                self.rows[self.table].append(self.row)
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


MMOL = 18.01559
DAY = datetime.timedelta(days=1)


def day_of(device_time):
    return datetime.date.fromisoformat(device_time[:10])


def seconds_of(device_time):
    t = datetime.datetime.fromisoformat(device_time)
    return int((t - datetime.datetime(1970, 1, 1)).total_seconds())


def resolve_period(args, dated):
    """The days asked for: N days ending with the newest day with records, dates, or all."""
    newest = max((day_of(d["deviceTime"]) for d in dated), default=None)
    oldest = min((day_of(d["deviceTime"]) for d in dated), default=None)
    start = datetime.date.fromisoformat(args.start) if args.start else None
    end = datetime.date.fromisoformat(args.end) if args.end else None
    if args.days == "all":
        if newest is None:
            return (start, end) if start and end else None
        return start or oldest, end or newest
    days = int(args.days) if args.days else 14
    if start and end:
        return start, end
    if start:
        return (start, start + (days - 1) * DAY) if args.days else (start, max(start, newest or start))
    if end:
        return end - (days - 1) * DAY, end
    return (newest - (days - 1) * DAY, newest) if newest else None


def insulin_per_day(dated):
    """Each day's insulin: the device's complete summary, else basal integrated over a fully
    covered day plus the boluses as delivered; days not known are left out."""
    if not dated:
        return {}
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
    known = {}
    for n in days:
        if n in summaries:
            known[n] = summaries[n]
        elif n not in unknown and covered.get(n, 0) >= 86400 - 60:
            known[n] = (units.get(n, 0), bolus.get(n, 0))
    return known


def sd(values):
    if len(values) < 2:
        return None
    mean = sum(values) / len(values)
    return (sum((v - mean) ** 2 for v in values) / (len(values) - 1)) ** 0.5


def quantile(values, q):
    values = sorted(values)
    position = q * (len(values) - 1)
    below = int(position)
    above = min(below + 1, len(values) - 1)
    return values[below] + (position - below) * (values[above] - values[below])


def expected_figures(export, args):
    """Every figure of the first page, in mg/dL, from the JSON alone."""
    data = export["data"]
    dated = [d for d in data if d["type"] != "pumpSettings"]
    period = resolve_period(args, dated)
    f = {"period": period, "dated": dated}
    if period is None:
        return f
    first, last = period
    n_days = (last - first).days + 1
    f["period_days"] = n_days
    inside = [d for d in dated if first <= day_of(d["deviceTime"]) <= last]
    f["inside"] = inside
    f["days_with_data"] = len({day_of(d["deviceTime"]) for d in inside})
    readings = [d for d in inside if d["type"] == "smbg"]
    counted = [d for d in readings if not (
        d.get("controlSolution") or d.get("excludedFromStatistics") or d.get("deleted"))]
    values = [d["value"] for d in counted]
    per_day = {}
    for d in counted:
        per_day[day_of(d["deviceTime"])] = per_day.get(day_of(d["deviceTime"]), 0) + 1
    f["suf-readings-per-day"] = len(values) / n_days
    f["suf-days-under4"] = n_days - sum(1 for c in per_day.values() if c >= 4)
    boluses = [d for d in inside if d["type"] == "bolus"]
    foods = [d for d in inside if d["type"] == "food"]
    f["suf-boluses-per-day"] = f["in-boluses-per-day"] = len(boluses) / n_days
    f["suf-carbs-per-day"] = len(foods) / n_days
    f["in-carbs-per-day"] = sum(d["nutrition"]["carbohydrate"]["net"] for d in foods) / n_days
    f["suf-reservoir"] = sum(1 for d in inside if d.get("subType") == "reservoirChange")
    f["gl-readings"] = len(values)
    f["not_counted"] = len(readings) - len(values)
    if values:
        n = len(values)
        f["gl-mean"] = ("g", sum(values) / n)
        spread = sd(values)
        if spread is not None:
            f["gl-sd"] = ("g", spread)
            f["gl-cv"] = 100 * spread / (sum(values) / n)
        bands = [sum(v < 54 for v in values), sum(54 <= v < 70 for v in values),
                 sum(70 <= v <= 180 for v in values), sum(180 < v <= 250 for v in values),
                 sum(v > 250 for v in values)]
        for i, count in enumerate(bands):
            f[f"gl-band-{i}"] = 100 * count / n
        f["gl-under70"] = sum(v < 70 for v in values)
        f["gl-under54"] = sum(v < 54 for v in values)
        f["gl-under70-week"] = f["gl-under70"] / (n_days / 7)
        f["gl-under54-week"] = f["gl-under54"] / (n_days / 7)
        settings = next((d for d in data if d["type"] == "pumpSettings"), None)
        device = settings.get("deviceSettings", {}) if settings else {}
        try:
            lo, hi = int(device.get("BG_GOAL_LOW", "")), int(device.get("BG_GOAL_UP", ""))
            if 0 < lo < hi and (lo, hi) != (70, 180):
                f["gl-device-below"] = 100 * sum(v < lo for v in values) / n
                f["gl-device-in"] = 100 * sum(lo <= v <= hi for v in values) / n
                f["gl-device-above"] = 100 * sum(v > hi for v in values) / n
        except ValueError:
            pass
    slots = [[] for _ in range(12)]
    for d in counted:
        slots[int(d["deviceTime"][11:13]) // 2].append(d["value"])
    f["slots"] = slots
    known = insulin_per_day(dated)
    f["insulin"] = known
    days_known = [known[n] for n in range(seconds_of(first.isoformat() + "T00:00:00") // 86400,
                                          seconds_of(last.isoformat() + "T00:00:00") // 86400 + 1)
                  if n in known]
    f["has_insulin"] = any(d["type"] in ("bolus", "basal") for d in dated)
    if days_known:
        basal = sum(b for b, _ in days_known) / len(days_known)
        bolus = sum(b for _, b in days_known) / len(days_known)
        f["in-basal"], f["in-bolus"], f["in-total"] = basal, bolus, basal + bolus
        if basal + bolus > 0:
            f["in-basal-share"] = 100 * basal / (basal + bolus)
    f["in-days"] = len(days_known)
    settings = next((d for d in data if d["type"] == "pumpSettings"), None)
    if settings and settings.get("activeSchedule") in settings.get("basalSchedules", {}):
        entries = settings["basalSchedules"][settings["activeSchedule"]]
        total = 0
        for i, entry in enumerate(entries):
            end = entries[i + 1]["start"] if i + 1 < len(entries) else 86400000
            total += entry["rate"] * (end - entry["start"]) / 3600000
        f["set-basal-sum"] = total
    return f


def number(text, index=0):
    matches = re.findall(r"-?\d+(?:[.,]\d+)?", text)
    if len(matches) <= index:
        raise AssertionError(f"no number in {text!r}")
    shown = matches[index].replace(",", ".")
    digits = len(shown.split(".")[1]) if "." in shown else 0
    return float(shown), digits


def shown_as(mgdl, units):
    """A glucose value as the page must show it: mmol/L = mg/dL / 18.01559, one decimal."""
    return round(mgdl / MMOL, 1) if units == "mmol/L" else round(mgdl)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("export")
    parser.add_argument("dom")
    parser.add_argument("--days")
    parser.add_argument("--from", dest="start")
    parser.add_argument("--to", dest="end")
    parser.add_argument("--units", default="mg/dL")
    args = parser.parse_args()
    export = json.load(open(args.export, encoding="utf-8"))
    page = Page()
    page_text = open(args.dom, encoding="utf-8").read()
    page.feed(page_text)
    failures = []
    texts = page.texts

    def check(condition, message):
        if not condition:
            failures.append(message)

    def close(key, expected, text=None, index=0):
        text = texts.get(key) if text is None else text
        if text is None:
            failures.append(f"{key} missing (expected {expected})")
            return
        try:
            shown, digits = number(text, index)
        except AssertionError as error:
            failures.append(f"{key}: {error}")
            return
        check(abs(shown - expected) <= 0.5 * 10 ** -digits + 1e-9,
              f"{key}: page {shown}, JSON {expected:.4f}")

    f = expected_figures(export, args)
    units = args.units
    # Header: the period and its days with data, the unit.
    if f["period"]:
        first, last = f["period"]
        check(first.isoformat() in texts.get("period", "") and last.isoformat() in texts.get("period", ""),
              f"period {first} to {last} not in {texts.get('period')!r}")
        close("days-with-data", f["days_with_data"])
        close("days-with-data", f["period_days"], index=1)
    check(texts.get("unit", "").startswith(units), f"unit {units} not in {texts.get('unit')!r}")
    low, high = shown_as(70, units), shown_as(180, units)
    close("target", low)
    close("target", high, index=1)
    check(units in texts.get("target", ""), f"target range not in {units}")

    # Every figure of the first page.
    for key, value in f.items():
        if not re.match(r"^(suf|gl|in|set)-", key):
            continue
        if key.startswith("in-") and not f["has_insulin"]:
            continue
        if key in ("suf-boluses-per-day", "suf-carbs-per-day", "suf-reservoir") and not f["has_insulin"]:
            check(key not in texts, f"{key} on the page of an import without insulin")
            continue
        if isinstance(value, tuple):  # a glucose value in the page's unit
            value = value[1] / MMOL if units == "mmol/L" else value[1]
            check(units in texts.get(key, ""), f"{key} not in {units}: {texts.get(key)!r}")
        close(key, value)
    if f.get("gl-readings", 0) == 0:
        check("gl-none" in texts, "no note that there are no readings")
    if not f.get("has_insulin"):
        check("in-none" in texts, "a meter import without the note that it has no insulin")
    for key in ("gl-mean", "gl-sd", "gl-cv", "in-total", "in-basal"):
        if key not in f and key in texts and not (key == "in-total" and f.get("has_insulin")):
            failures.append(f"{key} shown without data")

    # The day by time of day: one row per two-hour slot.
    rows = page.rows["tod-table"]
    check(len(rows) == 12, f"{len(rows)} time-of-day rows, not 12")
    for values, row in zip(f.get("slots", []), rows):
        check(int(row[1]) == len(values), f"slot {row[0]}: n {row[1]}, JSON {len(values)}")
        if not values:
            continue
        n = len(values)
        expected = [sum(values) / n, sd(values), min(values), max(values)]
        for cell, value in zip(row[2:6], expected):
            if value is None:
                check(cell == "", f"slot {row[0]}: {cell!r} for no SD")
            else:
                close(f"slot {row[0]}", value / MMOL if units == "mmol/L" else value, cell)
        for cell, count in zip(row[6:9], (sum(v < 70 for v in values),
                                          sum(70 <= v <= 180 for v in values),
                                          sum(v > 180 for v in values))):
            close(f"slot {row[0]} share", 100 * count / n, cell)

    # The logbook: a row per day with records, its readings and insulin total.
    inside = f.get("inside", [])
    by_day = {}
    for d in inside:
        by_day.setdefault(d["deviceTime"][:10], []).append(d)
    listed = set()
    for row in page.rows["logbook"]:
        date = re.search(r"\d{4}-\d\d-\d\d", row[0]).group(0)
        if len(row) == 2:  # a run of days without records
            dates = re.findall(r"\d{4}-\d\d-\d\d", row[0])
            start = datetime.date.fromisoformat(dates[0])
            end = datetime.date.fromisoformat(dates[-1])
            while start <= end:
                check(start.isoformat() not in by_day, f"logbook folds {start}, which has records")
                start += DAY
            continue
        listed.add(date)
        records = by_day.get(date, [])
        readings = [d for d in records if d["type"] == "smbg"]
        shown = [number(v)[0] for cell in row[1:9] for v in re.findall(r"-?\d+(?:[.,]\d+)?", cell)]
        check(sorted(shown) == sorted(shown_as(d["value"], units) for d in readings),
              f"logbook {date}: readings {shown}")
        n = seconds_of(date + "T00:00:00") // 86400
        if not f["has_insulin"]:
            check(len(row) == 9, f"logbook {date}: insulin columns on an import without insulin")
        elif n in f["insulin"]:
            close(f"logbook {date} insulin", sum(f["insulin"][n]), row[-1])
        else:
            check("?" in row[-1], f"logbook {date}: insulin {row[-1]!r}, not known in the JSON")
    check(listed == set(by_day), f"logbook rows {sorted(listed ^ set(by_day))} differ")

    # Every day of the period with data has its chart; every day of the period is on the page.
    charted = {d["date"] for d in page.days if d["chart"]}
    # Days with basal records alone may fold into a note that says so.
    with_data = {d["deviceTime"][:10] for d in inside if d["type"] not in ("dailyTotal", "basal")}
    for date in sorted(with_data):
        check(date in charted, f"day {date} has no chart")
    check(charted <= set(by_day), f"charts of days without records: {sorted(charted - set(by_day))}")
    for day in page.days:
        if day["chart"]:
            check(day["title"] == day["date"], f"chart of {day['date']} titled {day['title']!r}")
    on_page = set()
    for day in page.days:
        if not day["date"]:
            failures.append("a day section without its date")
            continue
        start = datetime.date.fromisoformat(day["date"])
        end = datetime.date.fromisoformat(day["last"] or day["date"])
        check(day["chart"] != day["empty"], f"day {day['date']}: chart and empty note disagree")
        while start <= end:
            if day["empty"]:
                kinds = {d["type"] for d in by_day.get(start.isoformat(), [])} - {"dailyTotal"}
                check(kinds <= ({"basal"} if day["basal"] else set()),
                      f"day {start} folded, but it has {sorted(kinds)}")
            on_page.add(start)
            start += DAY
    if f["period"]:
        start, end = f["period"]
        while start <= end:
            check(start in on_page, f"day {start} is missing from the page")
            start += DAY
    dates = [d["date"] or "" for d in page.days]
    check(dates == sorted(dates, reverse=True), "days are not newest first")

    # Every problem of the export is listed, up to the first hundred; the page says how many more.
    problems = export.get("problems", [])
    rows = page.rows["problems"]
    shown = min(len(problems), 100)
    check(len(rows) == shown, f"{len(rows)} problem rows for {len(problems)} problems")
    if len(problems) > shown:
        check(f"(+{len(problems) - shown})" in page_text, "the page does not say how many problems are not shown")
    for problem, row in zip(problems, rows):
        check(row[:3] == [problem["log"], str(problem.get("record", "")), problem["reason"]],
              f"problem row {row} for {problem}")

    for failure in failures:
        print("FAIL:", failure)
    print(f"{args.dom}: {len(page.days)} day sections, {len(charted)} charts, "
          f"{len(page.rows['logbook'])} logbook rows, {len(problems)} problems, "
          f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
