// The README's action reference must agree with the table the host receives:
// every action by number and name, with as many parameters as it registers.
#include "host/action_table.h"
#include "tests/support/check.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Holds the action table against the README's Markdown rows, and against its own id range and
// lookup. ReadmeLines yields an empty list if the file cannot be opened, which the first test
// reports before it searches for rows by prefix and splits them with Cells.
std::vector<std::string> ReadmeLines() {
    std::ifstream in(std::string(PANELORA_SOURCE_DIR) + "/README.md");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Trims spaces and keeps empty cells, but a closing bar adds none: "| 5 | a | |" gives "5", "a"
// and "".
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::stringstream ss(row);
    std::string cell;
    std::getline(ss, cell, '|');  // before the first bar
    while (std::getline(ss, cell, '|')) {
        const auto first = cell.find_first_not_of(' ');
        const auto last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
    }
    return cells;
}

}  // namespace

TEST(readme_lists_every_action_with_its_parameters) {
    const std::vector<std::string> lines = ReadmeLines();
    if (!ok(!lines.empty(), "README.md not found under %s", PANELORA_SOURCE_DIR)) return;
    for (const pn::ActionRow& row : pn::kActionTable) {
        // The bar after the number keeps id 1 from matching the row of id 10.
        const std::string prefix = "| " + std::to_string(row.id) + " | `" + row.name + "` |";
        const std::string* found = nullptr;
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0) found = &line;
        if (!ok(found != nullptr, "README has no row '%s'", prefix.c_str())) continue;
        const std::vector<std::string> cells = Cells(*found);
        if (!ok(cells.size() >= 4, "%s: row has %zu cells", row.name, cells.size())) continue;
        // Semicolons separate the parameters, so "a; b; c" counts 1 + 2 = 3 and an empty cell
        // counts 0.
        int params = cells[2].empty() ? 0 : 1;
        for (char c : cells[2]) params += c == ';';
        ok(params == row.paramCount, "%s: README lists %d parameters, the host is told %d", row.name, params,
           row.paramCount);
    }
}

TEST(table_rows_are_unique_and_complete) {
    bool seen[pn::kLastActionId + 1] = {};
    for (const pn::ActionRow& row : pn::kActionTable) {
        // The range is tested before seen is indexed, and again below because a failed check does
        // not leave the loop.
        ok(row.id >= pn::kFirstActionId && row.id <= pn::kLastActionId && !seen[row.id], "id %d", row.id);
        if (row.id >= pn::kFirstActionId && row.id <= pn::kLastActionId) seen[row.id] = true;
        // Comparing addresses demands this very row, not one with equal contents.
        ok(pn::FindAction(row.id) == &row, "FindAction(%d)", row.id);
        ok(row.types[0] == pn::kTypeRectangle, "%s: parameter 0 is not a rectangle", row.name);
    }
    ok(pn::FindAction(0) == nullptr && pn::FindAction(16) == nullptr, "ids outside 1 to 15 are found");
}
