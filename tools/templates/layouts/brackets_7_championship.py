# QBBrackets.xls, sheet 7: two single games: the championship and its second
# game, or the losers side fed by 4 teams.
# Games per game column (1, 1), row steps (32, 32);
# the page number goes to column L (12). The frame is _brackets.py's.
import _brackets

NAME = "Championship"

COLUMNS, CELLS, PAGE = _brackets.layout(games=(1, 1), row_steps=(32, 32), page_column=12)
