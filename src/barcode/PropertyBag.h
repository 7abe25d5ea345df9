#pragma once

#include "barcode/BarvekExport.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

namespace barvek {

// The persisted properties of one hosted control, kept by the host form in the order written.
class BARVEK_EXPORT PropertyBag {
public:
    QVariant readProperty(const QString& name, const QVariant& defaultValue) const;
    // Replaces a value already there, keeping its place.
    void writeProperty(const QString& name, const QVariant& value);
    bool contains(const QString& name) const;
    QStringList names() const;

private:
    QList<std::pair<QString, QVariant>> m_entries;
};

} // namespace barvek
