# QBReports.xls, sheet 3: the daily schedule.
#
# The report writes everything: the title in G1 and G2, then per game a
# group heading, a game line, a grey heading row (39 points, wrapped) and
# the two teams' standings in 14 point fonts over columns A to N (13 or
# more; "Team Name" spans three), and prints pages of 50 rows fitted to
# the page. The template gives the columns their widths and the page.
import _pages

NAME = "Daily Schedule"

COLUMNS = {"A:Z": 10.5}

PAGE = _pages.report_page("portrait")
