# QBBrackets.xls, sheet 3: 8 teams.
# Games per game column (4, 2, 1), row steps (8, 16, 32);
# the page number goes to column R (18). The frame is _brackets.py's.
import _brackets

NAME = "8 Teams"

COLUMNS, CELLS, PAGE = _brackets.layout(games=(4, 2, 1), row_steps=(8, 16, 32), page_column=18)
