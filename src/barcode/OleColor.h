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

// The standard light desktop palette (the system colours of a default desktop: black text on
// light buttons and white windows). A picture made for printing resolves system colours against
// it, whatever theme the live desktop uses, so that its bars are dark on a light background.
const QPalette& printPalette();

} // namespace barvek
