/*
 * Fixed numbers a host passes to Barvekx::invoke to name a property or method; invoke's switch
 * maps each one to a typed member, and any other number fails as NotSupported. The twelve
 * properties take 0x68030000 to 0x6803000B in order, and the methods share the 0x6003 prefix with
 * their own low numbers. Changing a value makes invoke refuse hosts that still call by the old
 * number.
 */
#pragma once

#include <QtGlobal>

// Dispatch identifiers of the control's automation interface. They are fixed: hosts call the
// control by these numbers.
namespace barvek::dispid {

inline constexpr qint32 standAlone = 0x68030000;
inline constexpr qint32 pdfECLevel = 0x68030001;
inline constexpr qint32 pdfbarHeight = 0x68030002;
inline constexpr qint32 pdfbarWidth = 0x68030003;
inline constexpr qint32 pdfMode = 0x68030004;
inline constexpr qint32 pdfcode = 0x68030005;
inline constexpr qint32 pdfColumns = 0x68030006;
inline constexpr qint32 pdfleftMargin = 0x68030007;
inline constexpr qint32 pdftopMargin = 0x68030008;
inline constexpr qint32 pdfRows = 0x68030009;
inline constexpr qint32 pdfforeColor = 0x6803000A;
inline constexpr qint32 pdfbackColor = 0x6803000B;
inline constexpr qint32 setSize = 0x6003000C;
inline constexpr qint32 paintBarCode = 0x6003000D;
inline constexpr qint32 genEC = 0x60030013;
inline constexpr qint32 toXSecuence = 0x60030014;
inline constexpr qint32 findChar = 0x60030015;
inline constexpr qint32 PDF417_compact_numeric = 0x60030016;
inline constexpr qint32 PDF417_compact_binary = 0x60030017;
inline constexpr qint32 PDF417_compact_text = 0x60030018;
inline constexpr qint32 paintCharWithHeight = 0x60030019;
inline constexpr qint32 saveToBMP = 0x6003001A;
inline constexpr qint32 addBarWithHeight = 0x6003001B;

} // namespace barvek::dispid
