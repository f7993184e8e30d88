// "sortTable.js", the script the sortable pages load: initTable(id) makes
// the rows of the table with that id sortable by a click on a heading cell
// (a second click reverses the order). Numbers sort as numbers, "-" and
// empty cells last, other text without regard to case in the order of the
// reader's language (localeCompare: "Çelik" before "Chen"). No other
// script is needed.
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/FileReplacement.h"
#include "web/WebPages.h"
#include "web/WebRun.h"

namespace {

const char kSortTableScript[] = R"JS(// Sortable tables: initTable("id") makes a click on a heading cell (th)
// of the table sort the rows below the heading row by that column.
function sortTableCellValue(row, column) {
  var cell = row.cells[column];
  if (!cell) return { blank: true, num: false, text: "" };
  var text = (cell.textContent || cell.innerText || "").replace(/^\s+|\s+$/g, "");
  if (text === "" || text === "-") return { blank: true, num: false, text: "" };
  var number = Number(text.replace(/,/g, "").replace(/%$/, ""));
  if (!isNaN(number)) return { blank: false, num: true, value: number, text: text };
  return { blank: false, num: false, text: text.toLowerCase() };
}

function sortTableCompare(a, b) {
  if (a.blank || b.blank) return (a.blank ? 1 : 0) - (b.blank ? 1 : 0);
  if (a.num && b.num) return a.value - b.value;
  if (a.num !== b.num) return a.num ? -1 : 1;
  return a.text.localeCompare(b.text);
}

function sortTableBy(table, headingRow, column) {
  var rows = [];
  var parent = null;
  for (var i = headingRow + 1; i < table.rows.length; i++) {
    rows.push({ row: table.rows[i], key: sortTableCellValue(table.rows[i], column), index: i });
    parent = table.rows[i].parentNode;
  }
  if (!parent) return;
  var descending = table.getAttribute("data-sort-column") === String(column) &&
                   table.getAttribute("data-sort-order") !== "desc";
  rows.sort(function (x, y) {
    var c = sortTableCompare(x.key, y.key);
    if (c !== 0 && !(x.key.blank || y.key.blank) && descending) c = -c;
    return c !== 0 ? c : x.index - y.index;
  });
  for (var j = 0; j < rows.length; j++) parent.appendChild(rows[j].row);
  table.setAttribute("data-sort-column", String(column));
  table.setAttribute("data-sort-order", descending ? "desc" : "asc");
}

function initTable(id) {
  var table = document.getElementById(id);
  if (!table || !table.rows) return;
  for (var r = 0; r < table.rows.length; r++) {
    var cells = table.rows[r].cells;
    var isHeading = false;
    for (var c = 0; c < cells.length; c++)
      if (cells[c].tagName === "TH") isHeading = true;
    if (!isHeading) continue;
    for (var k = 0; k < cells.length; k++) {
      cells[k].style.cursor = "pointer";
      cells[k].title = "Sort by this column";
      cells[k].onclick = (function (row, column) {
        return function () { sortTableBy(table, row, column); };
      })(r, k);
    }
    return;
  }
}
)JS";

}  // namespace

bool WriteSortTableScript(CWebRun& run) {
    const CString path = run.PagePath("sortTable.js");
    if (ReplaceFileWith(path.str(), std::string_view(kSortTableScript, sizeof kSortTableScript - 1))) return true;
    run.NoteWebFailure("Could not write " + path + ": " + std::strerror(errno) + ".");
    return false;
}
