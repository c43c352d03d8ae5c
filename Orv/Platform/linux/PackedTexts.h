// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstring>
#include <optional>

namespace Orv {

/// `Count` optional texts side by side in one string, each told apart from an
/// empty one. A store keeps thousands of parsed items for minutes; a string of
/// its own per field would cost each field a heap block and its header, where
/// this costs one block for all of them. Made once and never changed; any
/// thread once made.
template <int Count>
class PackedTexts {
    static_assert(Count > 0 && Count <= 32);

public:
    using Texts = std::array<std::optional<QStringView>, Count>;

    PackedTexts() = default;

    /// Holds `texts`, none where a field is absent.
    explicit PackedTexts(const Texts& texts) {
        qsizetype total = 0;
        for (const std::optional<QStringView>& text : texts)
            total += text ? text->size() : 0;
        if (total == 0) {
            for (int field = 0; field < Count; ++field)
                m_present |= texts[size_t(field)] ? bit(field) : 0;
            return;
        }
        // Sized exactly: appending would leave room to grow that nobody uses.
        m_text = QString(total, Qt::Uninitialized);
        qsizetype end = 0;
        for (int field = 0; field < Count; ++field) {
            const std::optional<QStringView>& text = texts[size_t(field)];
            if (text) {
                m_present |= bit(field);
                if (!text->isEmpty())
                    std::memcpy(m_text.data() + end, text->data(),
                                size_t(text->size()) * sizeof(QChar));
                end += text->size();
            }
            m_ends[size_t(field)] = quint32(end);
        }
    }

    bool has(int field) const { return (m_present & bit(field)) != 0; }

    /// The text of `field`; empty when absent. Valid while this lives.
    QStringView view(int field) const {
        const quint32 begin = field == 0 ? 0 : m_ends[size_t(field - 1)];
        return QStringView(m_text).sliced(begin, m_ends[size_t(field)] - begin);
    }

    /// The text of `field`, none when absent.
    std::optional<QString> text(int field) const {
        if (!has(field))
            return std::nullopt;
        return view(field).toString();
    }

    friend bool operator==(const PackedTexts&, const PackedTexts&) = default;

private:
    static constexpr quint32 bit(int field) { return quint32(1) << field; }

    QString m_text;
    /// Where each field's text ends in `m_text`; an absent field ends where
    /// the one before it does.
    std::array<quint32, Count> m_ends{};
    quint32 m_present = 0;
};

} // namespace Orv
