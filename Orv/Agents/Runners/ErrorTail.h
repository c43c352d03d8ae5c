// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Orv {

/// The last bytes of an agent tool's standard error, kept to explain a
/// failure: a tool that floods it costs at most `limit` bytes. Main thread
/// (one per run).
class ErrorTail {
public:
    /// How many bytes are kept.
    static constexpr qsizetype limit = 2048;

    /// Adds `chunk` after the bytes before it, dropping the oldest past `limit`.
    void append(QByteArrayView chunk);

    /// The tail as text, trimmed: it starts at a whole character (the cut
    /// may fall inside one), and bytes that are not UTF-8 read as U+FFFD.
    QString text() const;

    /// Forgets every byte, for a new run.
    void clear() { m_bytes.clear(); }

private:
    QByteArray m_bytes;
};

} // namespace Orv
