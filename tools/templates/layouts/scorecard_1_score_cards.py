# ScoreCards/ScoreCard.xls, sheet 1: four score cards to a printed page.
#
# The sample campus's score-card control names the cells of the card at
# the top left (keep the two in step when a cell moves):
#   header (date, time and area) A2, home team A5, away team A6,
#   column_factor 10 (the card beside starts at column K),
#   row_factor 17 (the card below starts at row 18), worksheet_number 1.
# The report prints page 1 of the sheet: the print area below decides it.
NAME = "Score Cards"

COLUMN_FACTOR, ROW_FACTOR = 10, 17
CARD_ROWS = 15
PERIODS = 7

# One card's columns: the team, seven periods, the final score; then a gap.
CARD_WIDTHS = [18] + [3.6] * PERIODS + [6, 3]


def letters(number):
    """1 -> A."""
    return chr(ord("A") + number - 1)


def card(column, row):
    """The cells of the card whose top left cell is at (column, row), both
    counted from 1."""
    first, last = letters(column), letters(column + PERIODS + 1)

    def at(offset_column, offset_row):
        return "%s%d" % (letters(column + offset_column), row + offset_row)

    def span(offset_row):
        return "%s%d:%s%d" % (first, row + offset_row, last, row + offset_row)

    cells = [
        {"at": span(0), "merge": True, "text": "Score Card", "size": 14, "bold": True, "align": "center",
         "valign": "center"},
        # The report writes the date, time and area here.
        {"at": span(1), "merge": True, "size": 11, "align": "center"},
        {"at": at(0, 3), "text": "Team"},
        {"at": at(PERIODS + 1, 3), "text": "Final"},
        {"at": span(3), "bold": True, "align": "center", "fill": "#D9D9D9"},
        # The report writes the home team into the first column of row 4,
        # the away team into row 5.
        {"at": "%s%d:%s%d" % (first, row + 3, last, row + 5), "border": "grid", "valign": "center"},
        {"at": "%s%d:%s%d" % (first, row + 4, first, row + 5), "size": 11, "bold": True, "shrink": True},
    ]
    cells += [{"at": at(n, 3), "text": str(n)} for n in range(1, PERIODS + 1)]
    for offset, label in ((7, "Winner:"), (9, "Home Captain:"), (11, "Away Captain:"), (13, "Official:")):
        cells += [
            {"at": at(0, offset), "text": label, "bold": True, "align": "right"},
            {"at": "%s:%s" % (at(1, offset), at(PERIODS + 1, offset)), "merge": True, "border": "bottom"},
        ]
    # The card's frame last: a merge takes its cell's lines from the first
    # cell it covers.
    cells.append({"at": "%s%d:%s%d" % (first, row, last, row + CARD_ROWS - 1), "border": "box",
                  "border_weight": "medium"})
    return cells


COLUMNS = {letters(n + 1): width for n, width in enumerate(CARD_WIDTHS * 2)}

ROWS = {"1:%d" % (ROW_FACTOR + CARD_ROWS): 22}

CELLS = card(1, 1) + card(1 + COLUMN_FACTOR, 1) + card(1, 1 + ROW_FACTOR) + card(1 + COLUMN_FACTOR, 1 + ROW_FACTOR)

PAGE = {
    "orientation": "portrait",
    "margins": (0.4, 0.4, 0.4, 0.4),
    "footer": "",
    "print_area": "A1:%s%d" % (letters(2 * COLUMN_FACTOR - 1), ROW_FACTOR + CARD_ROWS),
    "fit": (1, 1),
}
