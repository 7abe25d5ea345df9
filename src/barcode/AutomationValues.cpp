/*
 * Converts automation values into the members' integer, boolean, colour and text types. Numeric
 * paths go through toNumber, which maps a missing value to 0 and true to -1 and parses text after
 * trimming it. toWhole then rounds the result and checks its range, raising AutomationError with
 * TypeMismatch or Overflow as the host expects.
 */
#include "barcode/AutomationValues.h"

#include <cmath>
#include <limits>

namespace barvek {

namespace {

double toNumber(const QVariant& value)
{
    if (!value.isValid())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True becomes -1, so toInt16 of it gives -1 and toBool gives true.
        return value.toBool() ? -1 : 0;
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw AutomationError(AutomationError::TypeMismatch, "Type mismatch");
        return number;
    }
    default:
        break;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw AutomationError(AutomationError::TypeMismatch, "Type mismatch");
    return number;
}

template <class T>
T toWhole(const QVariant& value, double low, double high)
{
    const double rounded = std::nearbyint(toNumber(value)); // half to even
    // The negated test also rejects NaN. For example, 2.5 rounds to 2 and 3.5 to 4, while 32767.6
    // rounds to 32768, which is past the qint16 limit.
    if (!(rounded >= low && rounded <= high))
        throw AutomationError(AutomationError::Overflow, "Overflow");
    return static_cast<T>(rounded);
}

} // namespace

qint16 toInt16(const QVariant& value)
{
    return toWhole<qint16>(value, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
}

qint32 toInt32(const QVariant& value)
{
    return toWhole<qint32>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
}

bool toBool(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // Only the words True and False, in any case, are read as text here; any other text must
        // parse as a number.
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return toNumber(value) != 0;
}

OleColor toOleColor(const QVariant& value)
{
    // Stored colours may come back as signed 32-bit numbers (system colours are negative then).
    const auto wide = toWhole<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<quint32>::max());
    // Going through quint32 keeps the bit pattern, so -1 becomes 0xFFFFFFFF.
    return static_cast<OleColor>(static_cast<quint32>(wide));
}

QString toText(const QVariant& value)
{
    // A missing value gives empty text rather than a mismatch.
    if (!value.isValid())
        return {};
    if (!value.canConvert<QString>())
        throw AutomationError(AutomationError::TypeMismatch, "Type mismatch");
    return value.toString();
}

} // namespace barvek
