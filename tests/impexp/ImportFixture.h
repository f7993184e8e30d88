// Fixture of the import tests: the schema on each engine, vkdb.ini pointing
// at it, and helpers that store categories and templates, write member
// files and read the registry back.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "part/data/DataTemplates.h"
#include "impexp/ImportEngine.h"
#include "tests/common/TableTest.h"

namespace vktest {

// The defaults describe a comma-delimited import template for members named Students, so a test
// sets only what it is about. AddTemplate turns one of these into stored rows.
struct TemplateSetup {
    std::string name = "Students";
    bool delimited = true;
    std::string delimiter = ",";
    // Written to the layout row whatever the kind of template. The import refuses a fixed-width
    // template (delimited false) whose length is 0.
    long recordLength = 0;
    bool exportTemplate = false;
    std::string type = "Member";
    bool categoryCheck = false;
    long categoryID = -1;
    std::string createdBy = "Q";
    // Layout column -> "start|length|format|default".
    std::map<std::string, std::string> fields;
    // When false, AddTemplate stores the template row alone, with no layout row for the import to
    // find.
    bool withLayout = true;
};

class ImportTest : public TableTest {
protected:
    // The texts go into the SQL between single quotes as they are, so they must hold no quote. A
    // parent of -1 is the top level.
    long AddCategory(const std::string& name, long parent = -1, const std::string& blockCode = "") {
        Exec("INSERT INTO " + Q("categories") + " (" + Q("parent_id") + ", " + Q("category_name") + ", " +
             Q("block_code") + ", " + Q("added_by") + ") VALUES (" + std::to_string(parent) + ", '" + name + "', '" +
             blockCode + "', 'Q')");
        // The highest id is the new row's only while nothing else adds categories in between.
        return Number("SELECT MAX(" + Q("id") + ") FROM " + Q("categories"));
    }

    // The template row goes through CDataTemplates, which has its own checks (it refuses a
    // delimited template with an empty delimiter). The layout row is written as plain SQL and can
    // hold specifications as a test wants them.
    long AddTemplate(const TemplateSetup& layout) {
        CDataTemplates templates;
        CDataTemplate row;
        row.SetDataTemplateName(layout.name.c_str());
        row.SetDataTemplateType(layout.type.c_str());
        row.SetExport(layout.exportTemplate);
        row.SetCategoryCheck(layout.categoryCheck);
        row.SetCategoryID(layout.categoryID);
        row.SetCreatedBy(layout.createdBy.c_str());
        row.SetDelimited(layout.delimited);
        row.SetDelimiter(layout.delimiter.c_str());
        const long id = templates.Add(&row);
        EXPECT_GT(id, 0) << templates.GetLastError().str();
        if (layout.withLayout) {
            std::string columns = Q("data_template_id") + ", " + Q("record_length");
            std::string values = std::to_string(id) + ", " + std::to_string(layout.recordLength);
            // Only the mapped columns are named in the INSERT; the rest take the table's defaults.
            // For example, member_id with 1|0|| adds that column and the value '1|0||'.
            for (const auto& [column, value] : layout.fields) {
                columns += ", " + Q(column);
                values += ", '" + value + "'";
            }
            Exec("INSERT INTO " + Q("data_participant_templates") + " (" + columns + ") VALUES (" + values + ")");
        }
        return id;
    }

    std::string WriteFile(const std::string& bytes, const std::string& name = "members.txt") {
        const auto path = m_folder->Path() / name;
        // Binary mode keeps CR, LF and NUL bytes as given. The temporary stream closes at the end
        // of this statement, so the file is complete before its path is returned. A name used
        // again replaces the earlier file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Runs the import in this process; out receives its messages.
    bool Import(const std::string& file, std::string& out, const std::string& name = "Students") {
        std::ostringstream text;
        const bool ok = ImportParticipants(name.c_str(), file.c_str(), text, 1000);
        // Copied on failure too, since tests check the messages of refused imports.
        out = text.str();
        return ok;
    }

    long Number(const std::string& sql) {
        struct One : CRecordset {
            using CRecordset::CRecordset;
            long value = 0;
            void DoFieldExchange(CFieldExchange*) override { GetColumnLong(0, value); }
        } rs(&Db());
        try {
            rs.Open(AFX_DB_USE_DEFAULT_TYPE, sql.c_str());
        } catch (CException* e) {
            // A failed query is recorded as a test failure rather than thrown, and the value stays
            // 0 if no row set it.
            ADD_FAILURE() << TakeMessage(e);
        }
        return rs.value;
    }

    // The first column of each row of a query, joined with "\n".
    std::string Texts(const std::string& sql) {
        struct Rows : CRecordset {
            using CRecordset::CRecordset;
            std::string text;
            // Runs once for each row loaded, by Open for the first and MoveNext for the others, so
            // the text builds up without a loop body.
            void DoFieldExchange(CFieldExchange*) override {
                CString v;
                if (!GetColumnText(0, v)) v = "NULL";
                text += (text.empty() ? "" : "\n") + v.str();
            }
        } rs(&Db());
        try {
            rs.Open(AFX_DB_USE_DEFAULT_TYPE, sql.c_str());
            while (!rs.IsEOF()) rs.MoveNext();
        } catch (CException* e) {
            ADD_FAILURE() << TakeMessage(e);
        }
        return rs.text;
    }

    // One text per participant in id order: the given columns joined with
    // "|" (names quoted for the engine).
    std::string Participants(const std::string& columnList) {
        std::string expr;
        std::stringstream in(columnList);
        std::string c;
        while (std::getline(in, c, ',')) {
            while (!c.empty() && c[0] == ' ') c.erase(0, 1);
            // A NULL would turn the whole joined text into NULL, so it is read as empty.
            const std::string col = "COALESCE(" + Q(c) + ", '')";
            // For "last_name, email" SQLite gets the two joined by || '|' ||, while MariaDB gets
            // them as arguments of CONCAT, since || means OR there by default.
            expr += expr.empty() ? col : (IsSQLite() ? " || '|' || " + col : ", '|', " + col);
        }
        if (!IsSQLite()) expr = "CONCAT(" + expr + ")";
        return Texts("SELECT " + expr + " FROM " + Q("participants") + " ORDER BY " + Q("id"));
    }

    // Every participant, one line each in id order, with the columns the
    // import writes (the modification time left out).
    std::string Registry() {
        // Tests compare this text before and after an import that must change nothing; a column
        // not listed here, such as job_title, goes unnoticed.
        return Participants(
            "member_id, member_id_last_four, card_number, first_name, mi, last_name, participant_title_id, "
            "category_id, gender, date_of_birth, address_line_1, city, state, zip, phone, email, comments, "
            "start_date, end_date, head_of_household, qb_active, lq_active, bx_active");
    }
};

}  // namespace vktest
