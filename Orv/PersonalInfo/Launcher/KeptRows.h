// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>

#include <memory>

namespace Orv {

class Clock;

/// What a row's texts depend on beyond its snapshot: the locale its dates
/// are worded in, the local date (a day label, "Tomorrow", goes stale at
/// midnight) and the time zone its times are shown in. Plain value.
struct RowTextContext {
    QLocale locale;
    QDate today;
    QByteArray timeZone;

    /// The default locale, `clock`'s local date and the system time zone.
    static RowTextContext current(const Clock& clock);

    friend bool operator==(const RowTextContext&, const RowTextContext&) = default;
};

/// The rows of a listing of snapshots, kept from one search to the next: a
/// row's texts (its dates above all) are worded once per snapshot and
/// context, and a keystroke only filters the kept rows. A listing whose
/// snapshots and context are those of the last one answers the kept rows as
/// they are; otherwise each snapshot keeps its row when the one kept under
/// its key was made from an equal snapshot in the same context, and the
/// others are made anew. Rows no longer listed are dropped, and all of them
/// by `clear` (a provider's mode left: the memory is not held meanwhile).
/// Main thread.
template <typename Snapshot, typename Row>
class KeptRows {
public:
    struct Kept {
        /// What tells the snapshot from the others of a listing.
        QString key;
        Snapshot snapshot;
        std::shared_ptr<const Row> row;
        /// The row's title, lower-cased, for the filter of each keystroke.
        QString foldedTitle;
    };

    /// Drops every kept row: the next listing makes its rows anew.
    void clear() {
        m_context = {};
        m_snapshots.clear();
        m_rows.clear();
    }

    /// The rows of `snapshots`, in their order: `keyOf(snapshot)` is its
    /// key, `make(snapshot)` makes a row that is not kept.
    template <typename KeyOf, typename Make>
    const QList<Kept>& rowsFor(const QList<Snapshot>& snapshots, const RowTextContext& context,
                               KeyOf keyOf, Make make) {
        if (context == m_context && snapshots == m_snapshots)
            return m_rows;
        QHash<QString, qsizetype> keptAt;
        if (context == m_context) {
            keptAt.reserve(m_rows.size());
            for (qsizetype at = 0; at < m_rows.size(); ++at)
                keptAt.insert(m_rows[at].key, at);
        }
        QList<Kept> rows;
        rows.reserve(snapshots.size());
        for (const Snapshot& snapshot : snapshots) {
            QString key = keyOf(snapshot);
            const auto found = keptAt.constFind(key);
            if (found != keptAt.cend() && m_rows[*found].snapshot == snapshot) {
                rows.append(m_rows[*found]);
                continue;
            }
            std::shared_ptr<const Row> row = make(snapshot);
            QString folded = row->title().toLower();
            rows.append({std::move(key), snapshot, std::move(row), std::move(folded)});
        }
        m_context = context;
        m_snapshots = snapshots;
        m_rows = std::move(rows);
        return m_rows;
    }

private:
    RowTextContext m_context;
    QList<Snapshot> m_snapshots;
    QList<Kept> m_rows;
};

} // namespace Orv
