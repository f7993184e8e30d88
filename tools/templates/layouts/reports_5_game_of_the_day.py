# QBReports.xls, sheet 5: the game of the day.
#
# The report writes the header in G1 (24 points), the match in G2 and the
# time and place in G3 (16 points), the standings heading row in row 4 and
# the two teams in rows 5 and 6 over columns A to N (13 or more), a
# separator row, then the comments and the previous result in column B;
# it prints A1 to column N of row 20 on one page.
import _pages

NAME = "Game of the Day"

COLUMNS = {"A:Z": 9}

PAGE = _pages.report_page("landscape")
