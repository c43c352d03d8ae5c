// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <vector>

namespace Orv {

/// Which short runs of UTF-16 units a long text holds: every unit, every two
/// and every three in a row, each kept as a 24-bit hash in one sorted list.
/// A needle can be in the text only if each of its runs is (its one or two
/// units, or each three in a row), so a text that lacks one is passed over
/// without being read. Two runs that share a hash only cost a read: the
/// answer is never "no" for a needle the text holds.
///
/// A megabyte of prose holds some tens of thousands of distinct runs, so the
/// list is a few percent of the text's own size. Immutable once made; any
/// thread.
class TextGrams {
public:
    /// Texts shorter than this are read at once faster than their runs are
    /// looked up, and are not indexed.
    static constexpr qsizetype minimumTextLength = 4096;

    /// Indexes `text` (one pass over it, and a 2 MiB table while it runs).
    explicit TextGrams(QStringView text);

    /// False when the text cannot contain `needle`; true when it may. An
    /// empty needle may be anywhere.
    bool mayContain(QStringView needle) const;

    /// How many distinct runs are kept.
    size_t size() const { return m_keys.size(); }

private:
    bool holds(quint32 key) const;

    std::vector<quint32> m_keys;
};

} // namespace Orv
