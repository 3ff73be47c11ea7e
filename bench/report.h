#pragma once
// The run's figures: markdown tables for people and a JSON document with every raw figure.
#include <string>
#include <utility>
#include <vector>

// A JSON value written as it stands: numbers, literals, or text quoted by Json::text.
struct Json {
    std::string literal;

    static Json number(double value, int decimals = 1);
    static Json integer(long long value);
    static Json boolean(bool value);
    static Json text(const std::string& value);
    static Json numbers(const std::vector<double>& values, int decimals = 1);
    static Json object(const std::vector<std::pair<std::string, Json>>& members);
    static Json array(const std::vector<Json>& items);
};

struct Table {
    std::string title;
    std::string note;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

std::string Fixed(double value, int decimals);
std::string Markdown(const std::vector<Table>& tables, const std::string& heading);
bool WriteFile(const std::string& path, const std::string& contents);
