#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace barvek {

// 0x00BBGGRR, or 0x800000nn for system colour nn, which follows the widget's palette.
using OleColor = std::uint32_t;

inline constexpr OleColor kSystemButtonFace = 0x8000000F;
inline constexpr OleColor kSystemButtonText = 0x80000012;

QColor translateOleColor(OleColor color, const QPalette& palette);

} // namespace barvek
