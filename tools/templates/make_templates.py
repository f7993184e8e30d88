#!/usr/bin/env python3
"""Builds the workbooks the printed reports fill, through the office suite.

    make_templates.py OUTPUT_FOLDER

writes, in OUTPUT_FOLDER,

    QBReports.xls                from layouts/reports_<n>_*.py
    QBBrackets.xls               from layouts/brackets_<n>_*.py
    GameSheets/GameSheet.xls     from layouts/gamesheet_<n>_*.py
    ScoreCards/ScoreCard.xls     from layouts/scorecard_<n>_*.py

each in the Excel 97 format. <n> is the sheet's number in its workbook
(1 = first); README.md tells how a layout file is written.

The script starts a headless office of its own (a private profile in a
temporary folder), talks to it over a named pipe and ends it on every path.
"""

import ctypes
import glob
import os
import runpy
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import types

# The layout files are read from the source tree, which stays clean.
sys.dont_write_bytecode = True

OFFICE_PROGRAM = os.environ.get("VK_OFFICE_PROGRAM_DIR", "/usr/lib/libreoffice/program")
# The office's Python bridge: packaged for the system's Python, and kept in
# the office's program folder as well.
sys.path.append(OFFICE_PROGRAM)
import uno  # noqa: E402
from com.sun.star.beans import PropertyValue  # noqa: E402
from com.sun.star.connection import NoConnectException  # noqa: E402
from com.sun.star.table import BorderLine2  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
LAYOUTS = os.path.join(HERE, "layouts")

# Workbook of each layout-file prefix, relative to the output folder.
WORKBOOKS = {
    "reports": "QBReports.xls",
    "brackets": "QBBrackets.xls",
    "gamesheet": os.path.join("GameSheets", "GameSheet.xls"),
    "scorecard": os.path.join("ScoreCards", "ScoreCard.xls"),
}

START_TIMEOUT = 60      # seconds for the office to answer on its pipe
STOP_TIMEOUT = 15       # seconds for it to end after being told to
RUN_TIMEOUT = 600       # seconds for the whole run
RESTART_EXIT_CODE = 81  # the office asks to be started again (a new profile)
PR_SET_PDEATHSIG = 1

# Units: the office counts lengths in hundredths of a millimetre.
MM100_PER_INCH = 2540.0
LETTER = (21590, 27940)

DEFAULT_FONT = "Arial"
DEFAULT_SIZE = 10

VERTICAL = {"standard": 0, "top": 1, "center": 2, "bottom": 3}
BORDER_WIDTH = {"thin": 26, "medium": 53, "thick": 88}


# ---------------------------------------------------------------- layouts

def load_layouts():
    """The layout modules of each workbook, in sheet order."""
    sys.path.insert(0, LAYOUTS)     # for the helpers the layouts share
    books = {prefix: [] for prefix in WORKBOOKS}
    for path in sorted(glob.glob(os.path.join(LAYOUTS, "*.py"))):
        name = os.path.splitext(os.path.basename(path))[0]
        if name.startswith("_"):
            continue            # helpers shared by layout files
        prefix, number, _ = (name.split("_", 2) + ["", ""])[:3]
        if prefix not in WORKBOOKS or not number.isdigit():
            raise SystemExit("layout file %s: expected <workbook>_<sheet number>_<name>.py" % path)
        layout = types.SimpleNamespace(**runpy.run_path(path, run_name="layout_" + name))
        books[prefix].append((int(number), name, layout))
    for prefix, sheets in books.items():
        numbers = [n for n, _, _ in sorted(sheets)]
        if numbers != list(range(1, len(numbers) + 1)):
            raise SystemExit("workbook %s: sheet numbers %s do not run 1, 2, 3, ..." % (prefix, numbers))
        books[prefix] = [layout for _, _, layout in sorted(sheets)]
    return books


# ---------------------------------------------------------------- the office

def property_values(**values):
    result = []
    for name, value in values.items():
        item = PropertyValue()
        item.Name = name
        item.Value = value
        result.append(item)
    return tuple(result)


def die_with_parent():
    """In the office's process, before it starts: end it when this script
    ends, however the script ends."""
    os.setsid()                 # its own process group, ended as one
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


class Office:
    """A headless office of our own, ended on every path (use with `with`):
    told to end, killed when it does not, killed with this script, and
    killed when the whole run takes longer than RUN_TIMEOUT."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="vk-templates-")
        self.pipe = "vktemplates_%d_%d" % (os.getpid(), time.monotonic_ns())
        self.process = None
        self.desktop = None
        self.watchdog = threading.Timer(RUN_TIMEOUT, self._kill)
        self.watchdog.daemon = True

    def __enter__(self):
        self.watchdog.start()
        try:
            self._spawn()
            self.desktop = self._connect()
        except BaseException:
            self._stop()
            raise
        return self

    def __exit__(self, *exc):
        self._stop()
        return False

    def _spawn(self):
        with open(os.path.join(self.profile, "office.log"), "ab") as log:
            self.process = subprocess.Popen(
                [os.path.join(OFFICE_PROGRAM, "soffice.bin"),
                 "-env:UserInstallation=" + uno.systemPathToFileUrl(os.path.join(self.profile, "user")),
                 "--headless", "--invisible", "--norestore", "--nologo", "--nodefault", "--nolockcheck",
                 "--accept=pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe],
                stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT, preexec_fn=die_with_parent)

    def _connect(self):
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        url = "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.pipe
        deadline = time.monotonic() + START_TIMEOUT
        while True:
            try:
                context = resolver.resolve(url)
                return context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
            except NoConnectException:
                pass
            if self.process.poll() == RESTART_EXIT_CODE:
                self._spawn()       # a new profile asks for one restart
            elif self.process.poll() is not None:
                raise SystemExit("the office ended while starting (exit code %d); its log: %s"
                                 % (self.process.returncode, self._log()))
            if time.monotonic() > deadline:
                raise SystemExit("the office did not answer within %d seconds" % START_TIMEOUT)
            time.sleep(0.2)

    def _log(self):
        try:
            with open(os.path.join(self.profile, "office.log"), errors="replace") as f:
                return f.read()[-2000:]
        except OSError:
            return ""

    def _stop(self):
        self.watchdog.cancel()
        if self.desktop is not None:
            try:
                self.desktop.terminate()
            except Exception:
                pass            # the connection closes while the office ends
            self.desktop = None
        if self.process is not None:
            try:
                self.process.wait(STOP_TIMEOUT)
            except subprocess.TimeoutExpired:
                self._signal(signal.SIGTERM)
                try:
                    self.process.wait(5)
                except subprocess.TimeoutExpired:
                    pass
            self._signal(signal.SIGKILL)    # whatever is left of its group
            self.process.wait()
            self.process = None
        shutil.rmtree(self.profile, ignore_errors=True)

    def _kill(self):
        """The watchdog: the office's calls then fail and the script ends."""
        sys.stderr.write("the office did not finish within %d seconds: ended\n" % RUN_TIMEOUT)
        self._signal(signal.SIGKILL)

    def _signal(self, number):
        try:
            os.killpg(self.process.pid, number)
        except (ProcessLookupError, AttributeError):
            pass

    def new_workbook(self):
        return self.desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                                 property_values(Hidden=True))


# ---------------------------------------------------------------- cells

def column_width(characters):
    """A width in characters (a digit of the standard font, as the
    spreadsheet program counts) in hundredths of a millimetre."""
    pixels = characters * 7 + 5 if characters > 0 else 0
    return int(pixels * MM100_PER_INCH / 96 + 0.5)


def points(value):
    return int(value * MM100_PER_INCH / 72 + 0.5)


def column_range(sheet, columns):
    """"B" or "B:F" as the sheet's column range."""
    first, _, last = columns.partition(":")
    return sheet.getCellRangeByName("%s1:%s1" % (first, last or first)).Columns


def row_range(sheet, rows):
    """7 or "7:12" as the sheet's row range."""
    first, _, last = str(rows).partition(":")
    return sheet.getCellRangeByName("A%s:A%s" % (first, last or first)).Rows


def rgb(text):
    return int(text.lstrip("#"), 16)


def border_line(weight):
    line = BorderLine2()
    line.Color = 0
    line.LineStyle = 0          # continuous
    line.LineWidth = BORDER_WIDTH[weight]
    line.OuterLineWidth = BORDER_WIDTH[weight]
    return line


def apply_cell(document, sheet, entry):
    """One entry of a layout's CELLS list."""
    at = entry["at"]
    area = sheet.getCellRangeByName(at)
    if "font" in entry:
        area.CharFontName = entry["font"]
    if "size" in entry:
        area.CharHeight = entry["size"]
    if "bold" in entry:
        area.CharWeight = 150.0 if entry["bold"] else 100.0
    if "italic" in entry:
        area.CharPosture = uno.Enum("com.sun.star.awt.FontSlant", "ITALIC" if entry["italic"] else "NONE")
    if "underline" in entry:
        area.CharUnderline = 1 if entry["underline"] else 0
    if "align" in entry:
        area.HoriJustify = uno.Enum("com.sun.star.table.CellHoriJustify", entry["align"].upper())
    if "valign" in entry:
        area.VertJustify = VERTICAL[entry["valign"]]
    if "wrap" in entry:
        area.IsTextWrapped = entry["wrap"]
    if "shrink" in entry:
        area.ShrinkToFit = entry["shrink"]
    if "fill" in entry:
        area.CellBackColor = rgb(entry["fill"])
    if "number_format" in entry:
        area.NumberFormat = number_format(document, entry["number_format"])
    if "border" in entry:
        apply_border(area, entry["border"], entry.get("border_weight", "thin"))
    if entry.get("merge"):
        area.merge(True)
    if "text" in entry:
        cell = area.getCellByPosition(0, 0)
        value = entry["text"]
        if isinstance(value, str):
            cell.setString(value)
        else:
            cell.setValue(value)


def apply_border(area, kind, weight):
    """"box" the range's outline, "grid" every cell boxed, or one outer
    edge of the range: "top", "bottom", "left", "right"."""
    line = border_line(weight)
    border = area.TableBorder2
    edges = {"box": ("Top", "Bottom", "Left", "Right"),
             "grid": ("Top", "Bottom", "Left", "Right", "Horizontal", "Vertical")}
    for edge in edges.get(kind, (kind.capitalize(),)):
        setattr(border, edge + "Line", line)
        setattr(border, "Is%sLineValid" % edge, True)
    area.TableBorder2 = border


def number_format(document, code):
    formats = document.NumberFormats
    locale = uno.createUnoStruct("com.sun.star.lang.Locale")
    key = formats.queryKey(code, locale, False)
    if key == -1:
        key = formats.addNew(code, locale)
    return key


# ---------------------------------------------------------------- pages

def set_footer_text(content_part, text, document):
    """Writes a header or footer part: "&P" the page number, "&N" the page
    count, "&A" the sheet's name, "&D" the date, "&&" an ampersand."""
    content_part.setString("")
    cursor = content_part.createTextCursor()
    fields = {"P": "PageNumber", "N": "PageCount", "A": "SheetName", "D": "DateTime"}
    plain = ""
    i = 0
    while i < len(text):
        if text[i] == "&" and i + 1 < len(text) and text[i + 1] in fields:
            if plain:
                content_part.insertString(cursor, plain, False)
                plain = ""
            field = document.createInstance("com.sun.star.text.TextField." + fields[text[i + 1]])
            content_part.insertTextContent(cursor, field, False)
            i += 2
        elif text[i] == "&" and i + 1 < len(text) and text[i + 1] == "&":
            plain += "&"
            i += 2
        else:
            plain += text[i]
            i += 1
    if plain:
        content_part.insertString(cursor, plain, False)


def apply_page(document, sheet, name, page):
    """The sheet's own page style: paper, orientation, margins, header,
    footer, centring and scaling; then its print area."""
    styles = document.StyleFamilies.getByName("PageStyles")
    style_name = "QB " + name
    style = document.createInstance("com.sun.star.style.PageStyle")
    styles.insertByName(style_name, style)
    style = styles.getByName(style_name)

    landscape = page.get("orientation", "portrait") == "landscape"
    width, height = LETTER
    size = uno.createUnoStruct("com.sun.star.awt.Size")
    size.Width, size.Height = (height, width) if landscape else (width, height)
    style.IsLandscape = landscape
    style.Size = size
    left, right, top, bottom = page.get("margins", (0.5, 0.5, 0.5, 0.6))
    style.LeftMargin = int(left * MM100_PER_INCH)
    style.RightMargin = int(right * MM100_PER_INCH)
    style.TopMargin = int(top * MM100_PER_INCH)
    style.BottomMargin = int(bottom * MM100_PER_INCH)
    style.CenterHorizontally = page.get("center", True)
    style.CenterVertically = False
    style.PrintGrid = False             # no gridlines printed
    style.PrintHeaders = False          # no row and column headings printed

    for part, key in (("Header", "header"), ("Footer", "footer")):
        texts = page.get(key, "" if key == "header" else "Page &P of &N")
        on = bool(texts)
        setattr(style, part + "IsOn", on)
        if not on:
            continue
        setattr(style, part + "IsShared", True)
        setattr(style, part + "BodyDistance", int(0.1 * MM100_PER_INCH))
        content = getattr(style, "RightPage%sContent" % part)
        if isinstance(texts, str):
            texts = ("", texts, "")
        for region, text in zip(("LeftText", "CenterText", "RightText"), texts):
            set_footer_text(getattr(content, region), text, document)
        setattr(style, "RightPage%sContent" % part, content)
        setattr(style, "LeftPage%sContent" % part, content)

    if "fit" in page:
        wide, tall = page["fit"]
        style.ScaleToPagesX = wide
        style.ScaleToPagesY = tall
    sheet.PageStyle = style_name

    if "print_area" in page:
        address = sheet.getCellRangeByName(page["print_area"]).RangeAddress
        sheet.setPrintAreas((address,))


# ---------------------------------------------------------------- sheets

def build_sheet(document, sheet, layout):
    for columns, width in getattr(layout, "COLUMNS", {}).items():
        column_range(sheet, columns).Width = column_width(width)
    for rows, height in getattr(layout, "ROWS", {}).items():
        row_range(sheet, rows).Height = points(height)
    for entry in getattr(layout, "CELLS", []):
        apply_cell(document, sheet, entry)
    apply_page(document, sheet, layout.NAME, getattr(layout, "PAGE", {}))


def set_default_font(document):
    default = document.StyleFamilies.getByName("CellStyles").getByName("Default")
    default.CharFontName = DEFAULT_FONT
    default.CharHeight = DEFAULT_SIZE


def build_workbook(office, layouts, path):
    document = office.new_workbook()
    try:
        set_default_font(document)
        sheets = document.Sheets
        for number, layout in enumerate(layouts):
            if number == 0:
                sheets.getByIndex(0).Name = layout.NAME
            else:
                sheets.insertNewByName(layout.NAME, number)
        for number, layout in enumerate(layouts):
            sheet = sheets.getByIndex(number)
            build_sheet(document, sheet, layout)
        document.CurrentController.setActiveSheet(sheets.getByIndex(0))
        # Written beside the target and moved into place, so that a reader
        # never sees half a file.
        os.makedirs(os.path.dirname(path), exist_ok=True)
        partial = path + ".part"
        document.storeToURL(uno.systemPathToFileUrl(partial),
                            property_values(FilterName="MS Excel 97", Overwrite=True))
        os.replace(partial, path)
    finally:
        document.close(True)


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__)
    # Ended by the build (or anyone): end the office first.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit("stopped"))
    output = os.path.abspath(argv[1])
    books = load_layouts()
    with Office() as office:
        for prefix, file_name in WORKBOOKS.items():
            build_workbook(office, books[prefix], os.path.join(output, file_name))
            print("made %s: %d sheet(s)" % (os.path.join(output, file_name), len(books[prefix])))


if __name__ == "__main__":
    main(sys.argv)
