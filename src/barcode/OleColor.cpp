#include "barcode/OleColor.h"

namespace barvek {

namespace {

QPalette::ColorRole systemColorRole(unsigned index)
{
    switch (index) {
    case 0x01: // desktop
    case 0x0C: // application workspace
        return QPalette::Dark;
    case 0x05: // window background
        return QPalette::Base;
    case 0x08: // window text
        return QPalette::Text;
    case 0x0D: // highlight
        return QPalette::Highlight;
    case 0x0E: // highlight text
        return QPalette::HighlightedText;
    case 0x10: // button shadow
        return QPalette::Mid;
    case 0x11: // disabled text
        return QPalette::PlaceholderText;
    case 0x12: // button text
        return QPalette::ButtonText;
    case 0x14: // 3-D highlight
        return QPalette::Light;
    case 0x15: // 3-D dark shadow
        return QPalette::Shadow;
    case 0x17: // tooltip text
        return QPalette::ToolTipText;
    case 0x18: // tooltip background
        return QPalette::ToolTipBase;
    case 0x07: // menu text
    case 0x09: // caption text
    case 0x13: // inactive caption text
        return QPalette::WindowText;
    default: // button face and the other surfaces
        return QPalette::Button;
    }
}

} // namespace

QColor translateOleColor(OleColor color, const QPalette& palette)
{
    if (color & 0x80000000u)
        return palette.color(QPalette::Active, systemColorRole(color & 0xFFu));
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace barvek
