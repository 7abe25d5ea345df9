#pragma once

#include "barcode/AutomationError.h"
#include "barcode/OleColor.h"

#include <QString>
#include <QVariant>
#include <new>
#include <stdexcept>
#include <utility>

namespace barvek {

// Coercion of automation values to the members' types: numbers round half to even, a text must
// hold a number, and a value out of range is an overflow.
qint16 toInt16(const QVariant& value);
qint32 toInt32(const QVariant& value);
bool toBool(const QVariant& value);
OleColor toOleColor(const QVariant& value);
QString toText(const QVariant& value);

// Runs f, giving the standard library's errors the numbers the host expects.
template <class F>
decltype(auto) withAutomationErrors(F&& f)
{
    try {
        return std::forward<F>(f)();
    } catch (const std::out_of_range& e) {
        throw AutomationError(AutomationError::SubscriptOutOfRange, e.what());
    } catch (const std::invalid_argument& e) {
        throw AutomationError(AutomationError::InvalidArgument, e.what());
    } catch (const std::bad_alloc&) {
        throw AutomationError(AutomationError::OutOfMemory, "Out of memory");
    }
}

} // namespace barvek
