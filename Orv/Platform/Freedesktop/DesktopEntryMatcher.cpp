// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Freedesktop/DesktopEntryMatcher.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace Orv {

namespace {

// The first entry with a key stays: the list comes in the order of the XDG
// data directories, whose earlier entries override the later ones.
void addFirst(QHash<QString, qsizetype>& table, const QString& key, qsizetype index) {
    // Dropping empty keys keeps entries without a StartupWMClass, or with a program that did not
    // resolve, from sharing one bogus slot.
    if (!key.isEmpty() && !table.contains(key))
        table.insert(key, index);
}

} // namespace

QString DesktopEntryMatcher::resolveOnPath(const QString& program) {
    if (program.isEmpty())
        return {};
    const QString path =
        QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
    // canonicalFilePath gives an empty string for a path that does not exist, so an absolute path
    // to a missing program also ends as "not found".
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

DesktopEntryMatcher::DesktopEntryMatcher(QList<DesktopEntryFields> entries,
                                         const ResolveProgram& resolve)
    : m_entries(std::move(entries)) {
    // The tables hold positions in m_entries rather than pointers, so they stay right when the
    // matcher is copied or moved.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const DesktopEntryFields& entry = m_entries.at(i);
        addFirst(m_byStartupWMClass, entry.startupWMClass, i);
        addFirst(m_byDesktopID, entry.desktopID.toLower(), i);
        addFirst(m_byExecName, QFileInfo(entry.execProgram).fileName().toLower(), i);
        // Both programs of an entry go into one table, so a window matches through either.
        addFirst(m_byExecutable, resolve(entry.tryExec), i);
        addFirst(m_byExecutable, resolve(entry.execProgram), i);
    }
}

const DesktopEntryFields* DesktopEntryMatcher::match(const QString& wmInstance,
                                                     const QString& wmClass,
                                                     const QString& executable) const {
    for (const QString& key : {wmClass, wmInstance}) {
        if (const auto* entry = find(m_byStartupWMClass, key))
            return entry;
    }
    // The table is the outer loop: a desktop-file id equal to the instance beats an Exec name
    // equal to the class.
    for (const auto* table : {&m_byDesktopID, &m_byExecName}) {
        for (const QString& key : {wmClass, wmInstance}) {
            if (const auto* entry = find(*table, key.toLower()))
                return entry;
        }
    }
    return find(m_byExecutable, executable);
}

const DesktopEntryFields* DesktopEntryMatcher::find(const QHash<QString, qsizetype>& table,
                                                    const QString& key) const {
    if (key.isEmpty())
        return nullptr;
    const auto it = table.constFind(key);
    // The pointer is into m_entries, which no method changes after construction.
    return it == table.cend() ? nullptr : &m_entries.at(*it);
}

} // namespace Orv
