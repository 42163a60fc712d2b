// Feeds arbitrary text to the input.json reader: it must take the whole document or list its faults,
// never crash, hang or keep part of a bad document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputMapping.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const auto mapping = fl::InputMapping::parse(text, errors);
    if (mapping.has_value() == !errors.empty()) {
        std::abort();  // a mapping with faults, or a refusal without one
    }
    return 0;
}
