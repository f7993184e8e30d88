# QBReports.xls, sheet 1: a division's schedules and standings.
#
# The report writes A1 (the sport), H1 (the division), H2 (its day of
# play) and H3 (its league) (each merged to M and shrunk to fit), the standings from row 5 and the schedule
# below them, in 15 to 22 point fonts, and prints A1 to the sheet's width
# (13 columns or more) fitted to the page width. Everything else here is
# the frame those writes land in.
import _pages

NAME = "Divisions"

# Wide enough for a two-decimal value such as "12.50" in the report's 20
# points: a number wider than its column would print as "###".
COLUMNS = {"A:Z": 10}

CELLS = [
    # The sport's name, large; it runs on to the right over the empty cells.
    {"at": "A1", "size": 28, "bold": True, "align": "left", "valign": "center"},
    # Labels of the three values the report writes into column H; they run
    # on to the left.
    {"at": "G1", "text": "Division:"},
    {"at": "G2", "text": "Day of Play:"},
    {"at": "G3", "text": "League:"},
    {"at": "G1:G3", "size": 16, "bold": True, "align": "right"},
    {"at": "H1:H3", "size": 16, "align": "left"},
    # The three values fill H to M (the narrowest sheet's last column) and
    # shrink to fit there: a long division or league name stays on the page
    # (one too long to read shrunk the report wraps at a word).
    {"at": "H1:M1", "merge": True, "shrink": True},
    {"at": "H2:M2", "merge": True, "shrink": True},
    {"at": "H3:M3", "merge": True, "shrink": True},
    # The rule under the header across the widest sheet (23 columns); the
    # print area ends it at the sheet's own width.
    {"at": "A3:W3", "border": "bottom", "border_weight": "medium"},
]

PAGE = _pages.report_page("portrait")
