/*
 * Turns a '#'-separated text into an AdReport or throws. parse() splits off the leading fields
 * while counting them all, checks the count, and only then converts the two numbers, so a caller
 * gets either a complete report or an exception that quotes the text.
 */
#include "platform_bridge/ad_report.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "platform_bridge/ad_types.h"

namespace {

// Reports come from outside; quote at most this much of one in an error line.
constexpr std::size_t kQuotedLength = 80;

// A 200-byte report is shown as its first 80 bytes followed by "(200 bytes)".
std::string quoted(std::string_view data) {
    if (data.size() <= kQuotedLength) return "\"" + std::string(data) + "\"";
    return "\"" + std::string(data.substr(0, kQuotedLength)) + "...\" (" + std::to_string(data.size()) + " bytes)";
}

[[noreturn]] void reject(std::string_view data, const std::string& fault) {
    throw std::invalid_argument("ad report " + quoted(data) + " rejected: " + fault);
}

// The first `count` fields, and how many there are in all.
std::vector<std::string_view> leadingFields(std::string_view data, std::size_t count, std::size_t& total) {
    // "4#8#Video#x" with a count of 3 gives "4", "8", "Video" and a total of 4; an empty text is
    // one empty field. The views point into data and must not outlive it.
    std::vector<std::string_view> fields;
    total = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '#') continue;
        if (fields.size() < count) fields.push_back(data.substr(start, i - start));
        start = i + 1;
        ++total;
    }
    if (fields.size() < count) fields.push_back(data.substr(start));
    return fields;
}

std::int32_t decimalField(std::string_view data, std::string_view field, int index) {
    std::int32_t value = 0;
    // from_chars reports overflow as an error and stops at the first non-digit, so comparing end
    // with the field's end is what rejects "4x".
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (field.empty() || error != std::errc() || end != field.data() + field.size())
        reject(data, "field " + std::to_string(index) + " " + quoted(field) + " is not a decimal integer");
    return value;
}

}  // namespace

// Status numbers outside the enum count as final too.
bool AdReport::isFinal() const {
    return status != std::int32_t(CallBackStatus::CALL_AD_SHOW) && status != std::int32_t(CallBackStatus::CALL_AD_CLICK);
}

AdReport AdReport::parse(std::string_view data, std::size_t minFields) {
    std::size_t total = 0;
    auto fields = leadingFields(data, 3, total);
    // This check guards the access to fields[1] below, so minFields must be at least 2; the
    // callers pass 3 and 6.
    if (total < minFields)
        reject(data, std::to_string(total) + (total == 1 ? " field" : " fields") + ", at least " + std::to_string(minFields) + " expected");
    AdReport report;
    report.type = decimalField(data, fields[0], 0);
    report.status = decimalField(data, fields[1], 1);
    if (fields.size() > 2) report.placeId = std::string(fields[2]);
    return report;
}
