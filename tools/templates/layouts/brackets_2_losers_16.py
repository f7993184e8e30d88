# QBBrackets.xls, sheet 2: the losers side fed by 16 teams.
# Games per game column (4, 4, 2, 2, 1, 1), row steps (8, 8, 16, 16, 32, 32);
# the page number goes to column AF (32). The frame is _brackets.py's.
import _brackets

NAME = "Losers 16"

COLUMNS, CELLS, PAGE = _brackets.layout(games=(4, 4, 2, 2, 1, 1), row_steps=(8, 8, 16, 16, 32, 32), page_column=32)
