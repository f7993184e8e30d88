# QBReports.xls, sheet 2: the captain list of the administration program.
#
# Its layout is ours: a title in A1 (merged over A1:H1) and the selection
# in A2 (merged over A2:H2), the column headings in row 4, then one
# captain a row from row 5 in columns A to H.
import _pages

NAME = "Captain List"

COLUMNS = {"A": 14, "B": 16, "C": 16, "D": 18, "E": 20, "F": 22, "G": 14, "H": 28}

HEADINGS = ["Sport", "League", "Sub-League", "Division", "Team", "Captain", "Phone", "E-mail"]

CELLS = [
    {"at": "A1:H1", "merge": True, "text": "Captain List", "size": 14, "bold": True, "align": "center"},
    {"at": "A2:H2", "merge": True, "align": "center"},
    {"at": "A4:H4", "bold": True, "fill": "#D9D9D9", "border": "bottom"},
] + [
    {"at": "%s4" % column, "text": text} for column, text in zip("ABCDEFGH", HEADINGS)
]

PAGE = _pages.report_page("landscape")
