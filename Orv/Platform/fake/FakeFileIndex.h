// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/FileIndex.h"

#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

namespace Orv {

/// A file index over a list of paths held in memory. It answers as the
/// interface says (the name is a plain substring of the last component,
/// compared ignoring case; only paths below the folder; at most `count`, in
/// list order) and records every request. Safe to ask from any thread; set
/// it up before the first request.
class FakeFileIndex final : public FileIndex {
public:
    /// One `findByName` request.
    struct Request {
        /// The name asked for.
        QString name;
        /// The folder asked below.
        QString folder;
        /// The most paths asked for.
        int count = 0;
        /// Field by field.
        friend bool operator==(const Request&, const Request&) = default;
    };

    /// The index holding `paths`, in this order.
    explicit FakeFileIndex(QStringList paths = {})
        : m_paths(std::move(paths)) {}

    /// Replaces the indexed paths. Not while a request runs.
    void setPaths(QStringList paths) { m_paths = std::move(paths); }

    /// What `availability` answers; `ready` at first. Not while a request runs.
    void setAvailability(Availability availability) { m_availability = availability; }
    Availability availability() const override { return m_availability; }

    QStringList findByName(const QString& name, const QString& folder, int count) const override {
        {
            QMutexLocker locker(&m_mutex);
            m_requests.append({name, folder, count});
        }
        QStringList found;
        const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        for (const QString& path : m_paths) {
            if (found.size() >= count)
                break;
            if (path.startsWith(prefix) &&
                QFileInfo(path).fileName().contains(name, Qt::CaseInsensitive))
                found.append(path);
        }
        return found;
    }

    /// Every request so far, oldest first.
    QList<Request> requests() const {
        QMutexLocker locker(&m_mutex);
        return m_requests;
    }

private:
    Availability m_availability = Availability::ready;
    QStringList m_paths;
    mutable QMutex m_mutex;
    mutable QList<Request> m_requests;
};

} // namespace Orv
