/*
 * Converts an OLE colour word to a QColor. A value with the top bit set names a system colour, and
 * its low byte picks a palette role. Any other value is read as red in the low byte, then green,
 * then blue. printPalette supplies a fixed light palette, built once, for callers that must not
 * follow the live theme.
 */
#include "barcode/OleColor.h"

namespace barvek {

namespace {

// Unlisted indexes, 0x0F among them, fall back to Button. So kSystemButtonFace resolves to the
// button colour, and kSystemButtonText, index 0x12, resolves to ButtonText.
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

const QPalette& printPalette()
{
    // Built on the first call and kept for the life of the process; every later call returns the
    // same palette.
    static const QPalette palette = [] {
        QPalette p;
        const auto set = [&p](QPalette::ColorRole role, QRgb rgb) {
            p.setColor(QPalette::All, role, QColor::fromRgb(rgb));
        };
        set(QPalette::Button, 0xF0F0F0);
        set(QPalette::ButtonText, 0x000000);
        set(QPalette::Window, 0xF0F0F0);
        set(QPalette::WindowText, 0x000000);
        set(QPalette::Base, 0xFFFFFF);
        set(QPalette::Text, 0x000000);
        set(QPalette::Dark, 0xABABAB);
        set(QPalette::Mid, 0xA0A0A0);
        set(QPalette::Light, 0xFFFFFF);
        set(QPalette::Shadow, 0x696969);
        set(QPalette::Highlight, 0x0078D7);
        set(QPalette::HighlightedText, 0xFFFFFF);
        set(QPalette::PlaceholderText, 0x6D6D6D);
        set(QPalette::ToolTipBase, 0xFFFFE1);
        set(QPalette::ToolTipText, 0x000000);
        return p;
    }();
    return palette;
}

QColor translateOleColor(OleColor color, const QPalette& palette)
{
    // Only the low byte of a system colour is used, looked up in the palette's Active group; with
    // printPalette, kSystemButtonText gives black.
    if (color & 0x80000000u)
        return palette.color(QPalette::Active, systemColorRole(color & 0xFFu));
    // 0x000000FF gives red 255, green 0, blue 0; bits 24 to 30 are ignored.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace barvek
