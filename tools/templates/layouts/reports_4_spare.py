# QBReports.xls, sheet 4: not used by any report; kept so that the sheets
# after it keep their numbers.
import _pages

NAME = "Spare"

PAGE = _pages.report_page("portrait")
