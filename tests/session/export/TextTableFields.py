"""Reads an exported text table with Python's csv module, ';' separating the fields, and prints each row's
fields joined by '|', one row per line, for the test to compare."""

import csv
import sys

with open(sys.argv[1], newline="", encoding="cp1251") as table:
    for row in csv.reader(table, delimiter=";"):
        print("|".join(row))
