// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QVariant>
#include <QVariantList>

namespace Orv {

/// `values` as a list for QML, each a `QVariant` of `T`. Any thread.
template <typename T>
QVariantList toVariantList(const QList<T>& values) {
    QVariantList list;
    list.reserve(values.size());
    for (const T& value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

/// The entries of `list` that hold a `T`, in order; others are skipped.
/// Any thread.
template <typename T>
QList<T> fromVariantList(const QVariantList& list) {
    QList<T> values;
    for (const QVariant& value : list) {
        if (value.metaType() == QMetaType::fromType<T>())
            values.append(value.value<T>());
    }
    return values;
}

} // namespace Orv
