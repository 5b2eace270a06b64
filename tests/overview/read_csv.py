#!/usr/bin/env python3
"""Reads a CSV file as a spreadsheet user's script would, with Python's csv
module, and prints its rows as JSON for the test to compare."""
import csv
import json
import sys

with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f, delimiter=";"))
json.dump(rows, sys.stdout, ensure_ascii=False)
