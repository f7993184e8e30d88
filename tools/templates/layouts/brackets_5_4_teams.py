# QBBrackets.xls, sheet 5: 4 teams.
# Games per game column (2, 1), row steps (16, 32);
# the page number goes to column M (13). The frame is _brackets.py's.
import _brackets

NAME = "4 Teams"

COLUMNS, CELLS, PAGE = _brackets.layout(games=(2, 1), row_steps=(16, 32), page_column=13)
