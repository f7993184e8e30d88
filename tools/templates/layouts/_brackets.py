# The frame shared by the seven sheets of QBBrackets.xls.
#
# A bracket sheet is a row of game columns and a winner column after them.
# Game column c (from 0) covers the spreadsheet columns 5c+1 to 5c+5:
#   5c+1  the seed, and the game number "G<n>" in the box's middle row
#   5c+2  the team's name (one row above its line), and the game's date
#   5c+3  the start time
#   5c+4  the playing area's abbreviation
#   5c+5  the score
# The report writes row 1 (the title in A1, "<page> of <pages>" in the
# sheet's page-number column), the column titles in row 3 and the game
# boxes from row 5 down, with their lines; it prints page 1 of the sheet,
# so the template's print area and its fit to one page decide what shows.

WIDTHS = (3.5, 12, 7.5, 6.5, 4)     # characters: seed, name, time, area, score
FIRST_ROW = 5


def column_letters(number):
    """1 -> A, 27 -> AA."""
    letters = ""
    while number > 0:
        number, rest = divmod(number - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return letters


def last_row(games, row_steps):
    """The lowest row a game box, a winner line or its note reaches."""
    lowest = FIRST_ROW
    top = FIRST_ROW
    for count, step in zip(games, row_steps):
        lowest = max(lowest, top + (count - 1) * 2 * step + step)
        top += step // 2
    # The winner of the last game sits on that game's middle row, which is
    # where the next column's first box would start; its note goes below.
    return max(lowest, top + 1)


def layout(games, row_steps, page_column):
    """COLUMNS, CELLS and PAGE of a bracket sheet whose game columns hold
    `games` boxes each, `row_steps` rows apart, with the page number in
    column `page_column` (a number, A = 1)."""
    page = column_letters(page_column)
    bottom = last_row(games, row_steps) + 1
    columns = {column_letters(n): WIDTHS[(n - 1) % 5] for n in range(1, page_column + 1)}
    cells = [
        {"at": "A1:%s%d" % (page, bottom), "size": 9},
        {"at": "A1", "size": 14, "bold": True},
        {"at": "%s1" % page, "size": 10, "bold": True, "align": "right"},
        {"at": "A3:%s3" % page, "size": 10, "bold": True, "italic": True},
    ]
    page_setup = {
        "orientation": "landscape",
        "margins": (0.4, 0.4, 0.4, 0.4),
        "footer": "",
        "print_area": "A1:%s%d" % (page, bottom),
        "fit": (1, 1),
    }
    return columns, cells, page_setup
