# QBBrackets.xls, sheet 6: 2 teams.
# Games per game column (1,), row steps (32,);
# the page number goes to column H (8). The frame is _brackets.py's.
import _brackets

NAME = "2 Teams"

COLUMNS, CELLS, PAGE = _brackets.layout(games=(1,), row_steps=(32,), page_column=8)
