/*
 * Formats figures as JSON and Markdown text and writes text to a file. A Json value already holds
 * finished JSON, so objects and arrays only join the literals of their parts, and nesting needs no
 * further quoting.
 */
#include "report.h"

#include <cmath>
#include <cstdio>
#include <fstream>

std::string Fixed(double value, int decimals)
{
    char text[64];
    // Never writes past the buffer; a longer result is cut to 63 characters.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// JSON has no notation for NaN or infinity, so these become null.
Json Json::number(double value, int decimals) { return {std::isfinite(value) ? Fixed(value, decimals) : "null"}; }
Json Json::integer(long long value) { return {std::to_string(value)}; }
Json Json::boolean(bool value) { return {value ? "true" : "false"}; }

Json Json::text(const std::string& value)
{
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            // The cast keeps UTF-8 bytes from 0x80 up out of this branch, where a signed char
            // would be negative and pass for a control character.
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return {quoted + "\""};
}

Json Json::numbers(const std::vector<double>& values, int decimals)
{
    std::vector<Json> items;
    for (double value : values)
        items.push_back(number(value, decimals));
    return array(items);
}

// Keys are escaped like any text. Members keep their given order, and an empty list yields {}.
Json Json::object(const std::vector<std::pair<std::string, Json>>& members)
{
    std::string out = "{";
    for (size_t i = 0; i < members.size(); ++i)
        out += (i ? ", " : "") + text(members[i].first).literal + ": " + members[i].second.literal;
    return {out + "}"};
}

Json Json::array(const std::vector<Json>& items)
{
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + items[i].literal;
    return {out + "]"};
}

// Cells are copied unescaped, so they must hold no pipe or line break, and each row needs as many
// cells as there are columns.
std::string Markdown(const std::vector<Table>& tables, const std::string& heading)
{
    std::string out = "# " + heading + "\n";
    for (const Table& table : tables) {
        out += "\n## " + table.title + "\n\n";
        if (!table.note.empty())
            out += table.note + "\n\n";
        std::string header = "|";
        std::string rule = "|";
        for (const std::string& column : table.columns) {
            header += " " + column + " |";
            rule += "---|";
        }
        out += header + "\n" + rule + "\n";
        for (const auto& row : table.rows) {
            std::string line = "|";
            for (const std::string& cell : row)
                line += " " + cell + " |";
            out += line + "\n";
        }
    }
    return out;
}

bool WriteFile(const std::string& path, const std::string& contents)
{
    // Binary mode keeps Windows from turning line feeds into CR LF.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << contents;
    return static_cast<bool>(file);
}
