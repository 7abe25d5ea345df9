#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace barvek {

// One byte per UTF-16 unit in Windows-1252, the data bytes of a symbol; a character the code
// page lacks becomes '?', as the platform's own conversion writes it.
std::vector<std::uint8_t> toAnsiBytes(std::u16string_view text);

} // namespace barvek
