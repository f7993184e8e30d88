// Replays the SELECT statements of a trace written with VK_SQL_TRACE (one
// "SELECT<TAB>text" line each) on a data source: each query run and every
// column of every row read as text, as the generator's recordsets read
// them. Prints the statements, rows and seconds. Statements without a
// result (the EXEC lines: stamps, rankings, work rows) are left out.
//
//   web_replay <data source> <trace file>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/ReadAll.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: web_replay <data source> <trace file>\n");
        return 2;
    }
    CDatabase db;
    try {
        db.Open(argv[1]);
    } catch (CDBException* e) {
        CString text;
        e->GetErrorMessage(text);
        e->Delete();
        std::fprintf(stderr, "web_replay: cannot open %s: %s\n", argv[1], text.GetString());
        return 1;
    }
    std::ifstream trace(argv[2]);
    long statements = 0, rows = 0, failed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::string line; std::getline(trace, line);) {
        if (line.rfind("SELECT\t", 0) != 0) continue;
        ++statements;
        CReadAll rs(&db);
        const long read = rs.ReadAll(line.c_str() + 7);
        if (read < 0) ++failed;
        else rows += read;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("web_replay: %ld statements, %ld rows, %ld failed, %.3f s\n", statements, rows, failed, seconds);
    return failed ? 1 : 0;
}
