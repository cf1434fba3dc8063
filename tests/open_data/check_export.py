#!/usr/bin/env python3
"""Checks one open-data export: the JSON against the schema, every CSV file through Python's
csv reader with as many rows as the JSON has records of its kind, and the UTC times present
exactly when a zone was given.

usage: check_export.py SCHEMA (JSON CSVDIR (zone|nozone))..."""
import csv
import io
import json
import os
import sys

import jsonschema

CSV_KIND = {
    "glucose.csv": lambda d: d["type"] == "smbg",
    "boluses.csv": lambda d: d["type"] == "bolus",
    "calculator.csv": lambda d: d["type"] == "wizard",
    "basal.csv": lambda d: d["type"] == "basal",
    "food.csv": lambda d: d["type"] == "food",
    "events.csv": lambda d: d["type"] == "deviceEvent",
    "daily_totals.csv": lambda d: d["type"] == "dailyTotal",
}


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(validator, json_path, csv_dir, zone):
    with open(json_path, "rb") as f:
        raw = f.read()
    document = json.loads(raw.decode("utf-8"))
    errors = list(validator.iter_errors(document))
    if errors:
        fail("%s: %d schema errors, first: %s at %s" % (json_path, len(errors), errors[0].message,
                                                        list(errors[0].absolute_path)))
    data = document["data"]
    # Only settings from a file without a dated record have no time at all.
    dated = [d for d in data if "deviceTime" in d]
    with_time = [d for d in dated if "time" in d]
    if zone == "zone" and len(with_time) != len(dated):
        fail("%s: %d of %d records without a UTC time" % (json_path, len(dated) - len(with_time), len(dated)))
    if zone == "nozone" and (with_time or b'"time"' in raw):
        fail("%s: a UTC time although no zone was given" % json_path)

    for name, kind in CSV_KIND.items():
        with open(os.path.join(csv_dir, name), encoding="utf-8", newline="") as f:
            text = f.read()
        if text and not text.endswith("\r\n"):
            fail(name + ": rows do not end with CR LF")
        rows = list(csv.reader(io.StringIO(text, newline="")))
        header, body = rows[0], rows[1:]
        if any(len(r) != len(header) for r in body):
            fail(name + ": a row with another number of fields than the header")
        expected = [d for d in data if kind(d)]
        if len(body) != len(expected):
            fail("%s: %d rows, the JSON has %d records" % (name, len(body), len(expected)))
        for row, datum in zip(body, expected):
            if row[0] != datum["deviceTime"] or row[4] != str(datum["origin"]["record"]):
                fail("%s: row %s does not match %s" % (name, row[:5], datum["origin"]))
            if (row[1] != "") != ("time" in datum) or (row[1] and row[1] != datum["time"]):
                fail("%s: UTC time %r against %r" % (name, row[1], datum.get("time")))
    with open(os.path.join(csv_dir, "problems.csv"), encoding="utf-8", newline="") as f:
        problems = list(csv.reader(f))[1:]
    if len(problems) != len(document["problems"]):
        fail("problems.csv: %d rows, the JSON has %d" % (len(problems), len(document["problems"])))
    settings = [d for d in data if d["type"] == "pumpSettings"]
    with open(os.path.join(csv_dir, "settings.csv"), encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))[1:]
    expected = sum(len(s["deviceSettings"]) + ("activeSchedule" in s) for s in settings)
    if len(rows) != expected:
        fail("settings.csv: %d rows, the JSON has %d settings" % (len(rows), expected))
    print("ok %s: %d records, %d problems" % (os.path.basename(json_path), len(data), len(problems)))


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        validator = jsonschema.Draft202012Validator(json.load(f))
    exports = sys.argv[2:]
    for i in range(0, len(exports), 3):
        check(validator, *exports[i:i + 3])


main()
