# QBReports.xls, sheet 6: the lists: team rankings, rosters, statistical
# leaders, and the administration program's game report.
#
# Each of them sets its own column widths, fonts, borders and orientation
# and writes from A1 on; the template only gives the page.
import _pages

NAME = "Lists"

PAGE = _pages.report_page("portrait")
