# QBBrackets.xls, sheet 1: 16 teams, single elimination or a double elimination's winners side.
# Games per game column (8, 4, 2, 1), row steps (4, 8, 16, 32);
# the page number goes to column W (23). The frame is _brackets.py's.
import _brackets

NAME = "16 Teams"

COLUMNS, CELLS, PAGE = _brackets.layout(games=(8, 4, 2, 1), row_steps=(4, 8, 16, 32), page_column=23)
