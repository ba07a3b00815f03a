// One report from the native side: "type#status#placeId#..." with at least a given number of
// '#'-separated fields (three for results, six for status reports).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct AdReport {
    std::int32_t type = 0;
    std::int32_t status = 0;
    std::string placeId;

    // Final: anything but a show or a click report; a final report answers its request.
    bool isFinal() const;

    // Throws std::invalid_argument naming the report and the fault when it has fewer than
    // minFields fields or field 0 or 1 is not a 32-bit decimal integer.
    static AdReport parse(std::string_view data, std::size_t minFields);
};
