#pragma once

#include <array>
#include <string_view>

namespace zz {

// The classic table holds texts 0 to 699; the program's own additions go on from 700 up to
// kTextCount - 1 (reserved, one blank each, until AddedTexts.cpp sets them), since the reserved
// 612-699 are nearly all taken.
inline constexpr int kClassicTextCount = 700;
inline constexpr int kTextCount = 1000;

extern const std::array<std::u16string_view, kClassicTextCount> kDefaultTexts;

} // namespace zz
