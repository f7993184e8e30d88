# GameSheets/GameSheet.xls, sheet 1: the game sheet that goes to the
# playing area with each game.
#
# The sample campus's game-sheet control names these cells (keep the two
# in step when a cell moves):
#   sport B3, league B4, division B5, date E3, time E4, field E5,
#   home team B7, home colour B8, away team E7, away colour E8,
#   roster columns: home ids A11 and names B11, away ids D11 and names E11,
#   one line apart (line_space 1), 20 lines in both columns
#   (roster_spots 20); worksheet_number 1.
# The report prints page 1 of the sheet: the print area below decides it.
NAME = "Game Sheet"

ROSTER_FIRST, ROSTER_LAST = 11, 30      # 20 roster lines

COLUMNS = {"A": 13, "B": 34, "C": 2, "D": 13, "E": 34}

ROWS = {"%d:%d" % (ROSTER_FIRST, ROSTER_LAST): 16, 33: 24, 35: 24, 37: 24}


def side(label, value, team, fields, signature, note):
    """One half of the sheet: labels in column `label`, what the report
    writes (or a hand writes) in column `value`."""
    cells = [{"at": "%s%d" % (label, 3 + n), "text": text} for n, text in enumerate(fields)]
    cells += [
        {"at": "%s7" % label, "text": team + ":"},
        {"at": "%s8" % label, "text": "Color:"},
        {"at": "%s33" % label, "text": "Final Score:"},
        {"at": "%s35" % label, "text": signature},
        {"at": "%s37" % label, "text": note},
        {"at": "%s3:%s37" % (label, label), "bold": True, "align": "right"},
        {"at": "%s3:%s5" % (value, value), "shrink": True},
        {"at": "%s7" % value, "size": 12, "bold": True, "shrink": True},
        # The roster: a heading row, then the lines the report fills.
        {"at": "%s10" % label, "text": "Member ID", "align": "left"},
        {"at": "%s10" % value, "text": "Player"},
        {"at": "%s10:%s10" % (label, value), "bold": True, "fill": "#D9D9D9", "border": "grid"},
        {"at": "%s%d:%s%d" % (label, ROSTER_FIRST, value, ROSTER_LAST), "border": "grid", "valign": "center"},
        {"at": "%s%d:%s%d" % (value, ROSTER_FIRST, value, ROSTER_LAST), "shrink": True},
        # The result and the signatures, filled in by hand.
        {"at": "%s33" % value, "border": "box"},
        {"at": "%s35" % value, "border": "bottom"},
        {"at": "%s37" % value, "border": "bottom"},
    ]
    return cells


CELLS = [
    {"at": "A1:E1", "merge": True, "text": "Game Sheet", "size": 18, "bold": True, "align": "center"},
    {"at": "A5:E5", "border": "bottom"},
] + side("A", "B", "Home", ("Sport:", "League:", "Division:"), "Home Captain:", "Official:") \
  + side("D", "E", "Away", ("Date:", "Time:", "Field:"), "Away Captain:", "Notes:")

PAGE = {
    "orientation": "portrait",
    "margins": (0.5, 0.5, 0.5, 0.6),
    "footer": "",
    "print_area": "A1:E38",
    "fit": (1, 1),
}
