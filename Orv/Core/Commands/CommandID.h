// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHashFunctions>
#include <QString>

namespace Orv {

/// The identifier of a command: a dotted path such as "orv.files.copyPath".
///
/// Equal and hashed by its text. A string literal converts implicitly, so
/// `registry.command("orv.clipboard.pin")` reads as the id it names; any other
/// string must be wrapped explicitly. Plain value; any thread.
struct CommandID {
    /// The empty id, which names no command.
    CommandID() = default;

    /// An id from UTF-8 literal text.
    template <qsizetype N>
    CommandID(const char (&literal)[N]) // NOLINT(google-explicit-constructor): literals are ids
        : value(QString::fromUtf8(literal, N - 1)) {}

    /// An id from text built at run time.
    explicit CommandID(QString text)
        : value(std::move(text)) {}

    /// The dotted identifier.
    QString value;

    friend bool operator==(const CommandID&, const CommandID&) = default;
};

/// Hashes the id's text, so ids key a QHash.
inline size_t qHash(const CommandID& id, size_t seed = 0) {
    return qHash(id.value, seed);
}

} // namespace Orv
