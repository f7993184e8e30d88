# QBBrackets.xls, sheet 4: the losers side fed by 8 teams.
# Games per game column (2, 2, 1, 1), row steps (16, 16, 32, 32);
# the page number goes to column V (22). The frame is _brackets.py's.
import _brackets

NAME = "Losers 8"

COLUMNS, CELLS, PAGE = _brackets.layout(games=(2, 2, 1, 1), row_steps=(16, 16, 32, 32), page_column=22)
