/*
 * Keeps named values as pairs in the order they were first written, and each read, write and test
 * is a linear scan by exact name; names() returns them in that same order.
 */
#include "barcode/PropertyBag.h"

#include <algorithm>

namespace barvek {

QVariant PropertyBag::readProperty(const QString& name, const QVariant& defaultValue) const
{
    for (const auto& [key, value] : m_entries) {
        if (key == name)
            return value;
    }
    return defaultValue;
}

void PropertyBag::writeProperty(const QString& name, const QVariant& value)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == name; });
    // An existing name is overwritten in place, so it keeps its position in names() and never
    // appears twice.
    if (it != m_entries.end())
        it->second = value;
    else
        m_entries.emplace_back(name, value);
}

bool PropertyBag::contains(const QString& name) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& e) { return e.first == name; });
}

QStringList PropertyBag::names() const
{
    QStringList list;
    for (const auto& entry : m_entries)
        list << entry.first;
    return list;
}

} // namespace barvek
