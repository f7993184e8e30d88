// The report panes of the "Print Utilities" items, one per explorer node.
#pragma once

#include <vector>

class CReportPane;
class QWidget;

struct CReportPaneEntry {
    const char* node;  // the explorer node (ExplorerNode::Print...)
    CReportPane* pane;
};

// Makes the nine panes once, owned by parent (the form view).
std::vector<CReportPaneEntry> CreateReportPanes(QWidget* parent);
