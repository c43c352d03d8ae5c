// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/VtodoReminderStore.h"

#include "Core/Storage/AtomicFile.h"
#include "Platform/linux/RemindersLogging.h"
#include "Platform/linux/VdirCollections.h"
#include "Platform/linux/VdirFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <libical/ical.h>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

struct ComponentDeleter {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Calendar = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The calendar `bytes` hold; null for anything else.
Calendar parseCalendar(const QByteArray& bytes) {
    if (!bytes.trimmed().startsWith("BEGIN:VCALENDAR"))
        return nullptr;
    Calendar calendar(icalparser_parse_string(bytes.constData()));
    if (calendar && icalcomponent_isa(calendar.get()) != ICAL_VCALENDAR_COMPONENT)
        return nullptr;
    return calendar;
}

// The file at `path` read again, within the size limit; none otherwise.
std::optional<QByteArray> readItem(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > vdirItemSizeLimit)
        return std::nullopt;
    return file.read(vdirItemSizeLimit + 1);
}

QString uidOf(icalcomponent* component) {
    const char* uid = icalcomponent_get_uid(component);
    return uid ? QString::fromUtf8(uid) : QString();
}

bool isIncomplete(icalcomponent* todo) {
    if (icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY))
        return false;
    icalproperty* status = icalcomponent_get_first_property(todo, ICAL_STATUS_PROPERTY);
    if (!status)
        return true;
    const icalproperty_status value = icalproperty_get_status(status);
    return value != ICAL_STATUS_COMPLETED && value != ICAL_STATUS_CANCELLED;
}

// The instant a DUE names: with a zone its instant, in UTC that instant, a
// floating time or a date (due at 00:00) in local time.
std::optional<QDateTime> dueOf(icalcomponent* calendar, icalcomponent* todo) {
    icalproperty* property = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY);
    if (!property)
        return std::nullopt;
    const icaltimetype due = icalproperty_get_due(property);
    if (icaltime_is_null_time(due) || !icaltime_is_valid_time(due))
        return std::nullopt;
    const QDate date(due.year, due.month, due.day);
    const QTime time = due.is_date ? QTime(0, 0) : QTime(due.hour, due.minute, due.second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (icaltime_is_utc(due))
        return QDateTime(date, time, Qt::UTC);
    if (icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER)) {
        const char* name = icalparameter_get_tzid(tzid);
        icaltimezone* zone = icalcomponent_get_timezone(calendar, name);
        if (!zone)
            zone = icaltimezone_get_builtin_timezone(name);
        if (zone && !due.is_date)
            return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(due, zone), Qt::UTC);
    }
    return QDateTime(date, time, Qt::LocalTime).toUTC();
}

icaltimetype floatingTime(const ReminderDueComponents& due) {
    icaltimetype time = icaltime_null_time();
    time.year = due.year;
    time.month = due.month;
    time.day = due.day;
    time.hour = due.hour;
    time.minute = due.minute;
    time.is_date = 0;
    return time;
}

icaltimetype utcNow() {
    return icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
}

// Replaces every `kind` property of `component` with `replacement` (none:
// removes them).
void replaceProperty(icalcomponent* component, icalproperty_kind kind, icalproperty* replacement) {
    while (icalproperty* old = icalcomponent_get_first_property(component, kind)) {
        icalcomponent_remove_property(component, old);
        icalproperty_free(old);
    }
    if (replacement)
        icalcomponent_add_property(component, replacement);
}

std::optional<QString> writeCalendar(const QString& path, icalcomponent* calendar) {
    char* text = icalcomponent_as_ical_string_r(calendar);
    const QByteArray bytes(text);
    free(text);
    return AtomicFile::write(path, bytes);
}

// The first collection of `root`, by display name, that can be written to.
std::optional<QString> defaultCollection(const QString& root) {
    QList<VdirCollection> collections = listVdirCollections(root, u"ics"_s);
    std::ranges::stable_sort(collections, [](const VdirCollection& a, const VdirCollection& b) {
        return a.displayName < b.displayName;
    });
    for (const VdirCollection& collection : std::as_const(collections)) {
        const QString folder = QDir(root).filePath(collection.name);
        if (QFileInfo(folder).isWritable())
            return folder;
    }
    return std::nullopt;
}

} // namespace

VtodoReminderStore::VtodoReminderStore(QString root, Request requestPermission,
                                       ChangeCheck changeCheck)
    : m_root(std::move(root))
    , m_requestPermission(std::move(requestPermission))
    , m_index(std::make_shared<Index>()) {
    if (changeCheck == ChangeCheck::WatchFolders)
        m_index->watch.emplace();
}

VtodoReminderStore::~VtodoReminderStore() = default;

PermissionStatus VtodoReminderStore::accessStatus() const {
    return vdirFolderStatus(m_root);
}

QCoro::Task<bool> VtodoReminderStore::requestAccess() {
    const Request request = m_requestPermission;
    if (request)
        co_await request();
    co_return accessStatus() == PermissionStatus::Granted;
}

std::shared_ptr<const VtodoReminderStore::ParsedItems>
VtodoReminderStore::parseItems(const QByteArray& bytes) {
    const Calendar calendar = parseCalendar(bytes);
    if (!calendar)
        return nullptr;
    auto parsed = std::make_shared<ParsedItems>();
    for (icalcomponent* component =
             icalcomponent_get_first_component(calendar.get(), ICAL_ANY_COMPONENT);
         component;
         component = icalcomponent_get_next_component(calendar.get(), ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(component);
        const QString uid = uidOf(component);
        // A repeating reminder is read as its first instance: the changed
        // instances that share its identifier are not reminders of their own.
        if (kind == ICAL_VTIMEZONE_COMPONENT || uid.isEmpty() ||
            icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY))
            continue;
        const bool todo = kind == ICAL_VTODO_COMPONENT;
        parsed->items.append({uid, todo ? ItemKind::Reminder : ItemKind::OtherItem});
        if (!todo || !isIncomplete(component))
            continue;
        const char* summary = icalcomponent_get_summary(component);
        parsed->incomplete.append(
            {uid, summary ? std::optional(QString::fromUtf8(summary)) : std::nullopt,
             dueOf(calendar.get(), component), std::nullopt});
    }
    return parsed;
}

QList<StoreReminder> VtodoReminderStore::scan() {
    const QMutexLocker scanning(&m_index->scanMutex);
    // Taken before the folders are listed: what changes from here on is
    // reported to the next scan.
    QSet<QString> touched;
    const bool changed = !m_index->watch || m_index->watch->takeChanges(&touched);
    if (!changed && m_index->lastFound)
        return *m_index->lastFound;
    // A file written in place may keep its size and time: read it again.
    for (const QString& path : std::as_const(touched))
        m_index->cache.forget(path);
    m_index->lastFound.reset();
    QList<StoreReminder> found;
    QHash<QString, Entry> entries;
    QSet<QString> listed;
    {
        const QMutexLocker lock(&m_index->mutex);
        found.reserve(m_index->entries.size());
        entries.reserve(m_index->entries.size());
        listed.reserve(m_index->entries.size());
    }
    const QList<VdirCollection> collections = listVdirCollections(m_root, u"ics"_s);
    for (const VdirCollection& collection : collections) {
        VdirItemReader reader(QDir(m_root).filePath(collection.name));
        for (const VdirItemFile& item : collection.items) {
            const auto name = [&]() -> QString {
                return collection.name + u'/' + QFileInfo(item.path).fileName();
            };
            const std::shared_ptr<const ParsedItems> parsed =
                m_index->cache.get(item, [&](const VdirItemFile& file) {
                    if (file.size > vdirItemSizeLimit) {
                        qCWarning(lcReminders).noquote()
                            << u"skipped %1: larger than 16 MiB"_s.arg(name());
                        return std::shared_ptr<const ParsedItems>();
                    }
                    const std::optional<QByteArray> bytes = reader.read(file);
                    std::shared_ptr<const ParsedItems> read = bytes ? parseItems(*bytes) : nullptr;
                    if (!read)
                        qCWarning(lcReminders).noquote()
                            << u"skipped %1: it is not iCalendar"_s.arg(name());
                    return read;
                });
            if (!parsed)
                continue;
            QSet<QString> repeated;
            for (const auto& [uid, kind] : parsed->items) {
                if (entries.contains(uid)) {
                    repeated.insert(uid);
                    continue;
                }
                entries.insert(uid, {item.path, kind});
            }
            for (const StoreReminder& reminder : parsed->incomplete) {
                // The first component with an identifier answers for it.
                if (entries.value(reminder.identifier).path != item.path ||
                    listed.contains(reminder.identifier))
                    continue;
                listed.insert(reminder.identifier);
                found.append(reminder);
                found.last().listTitle = collection.displayName;
            }
            for (const QString& uid : std::as_const(repeated)) {
                if (!m_index->reportedRepeats.contains(uid)) {
                    m_index->reportedRepeats.insert(uid);
                    qCWarning(lcReminders).noquote()
                        << u"%1 repeats an identifier found earlier: the earlier one is used"_s.arg(
                               name());
                }
            }
        }
    }
    m_index->cache.keepOnly(collections);
    if (m_index->watch) {
        // This list stands until the watch reports a change, provided it
        // watched every folder before the list was made.
        QStringList folders{m_root};
        bool hasLinks = false;
        for (const VdirCollection& collection : collections) {
            // Spelled as the listing spells its items' paths, which the watch names.
            folders << m_root + u'/' + collection.name;
            hasLinks = hasLinks || collection.hasLinks;
        }
        if (m_index->watch->watch(folders) && !hasLinks)
            m_index->lastFound = found;
    }
    const QMutexLocker lock(&m_index->mutex);
    m_index->entries = std::move(entries);
    return found;
}

void VtodoReminderStore::fetchIncomplete(std::function<void(QList<StoreReminder>)> completion) {
    // A copy of the root and the index: the scan may outlive the store.
    auto scanner =
        std::make_shared<VtodoReminderStore>(m_root, Request(), ChangeCheck::CheckEveryFile);
    scanner->m_index = m_index;
    (void)QtConcurrent::run(
        [scanner, completion = std::move(completion)] { completion(scanner->scan()); });
}

std::optional<VtodoReminderStore::Entry>
VtodoReminderStore::entryFor(const QString& identifier) const {
    const QMutexLocker lock(&m_index->mutex);
    const auto found = m_index->entries.constFind(identifier);
    if (found == m_index->entries.constEnd())
        return std::nullopt;
    return *found;
}

ReminderStore::ItemKind VtodoReminderStore::kindOf(const QString& identifier) {
    const std::optional<Entry> entry = entryFor(identifier);
    return entry ? entry->kind : ItemKind::Nothing;
}

namespace {

// Reads `path` again and hands the VTODO whose UID is `uid` and its calendar
// to `edit`; false when the file or the component is gone, or the write fails.
template <typename Edit>
bool editTodo(const QString& path, const QString& uid, Edit edit) {
    const std::optional<QByteArray> bytes = readItem(path);
    const Calendar calendar = bytes ? parseCalendar(*bytes) : nullptr;
    if (!calendar)
        return false;
    const QByteArray wanted = uid.toUtf8();
    for (icalcomponent* todo =
             icalcomponent_get_first_component(calendar.get(), ICAL_VTODO_COMPONENT);
         todo; todo = icalcomponent_get_next_component(calendar.get(), ICAL_VTODO_COMPONENT)) {
        const char* found = icalcomponent_get_uid(todo);
        if (!found || wanted != found ||
            icalcomponent_get_first_property(todo, ICAL_RECURRENCEID_PROPERTY))
            continue;
        if (!edit(calendar.get(), todo))
            return true;
        if (const std::optional<QString> error = writeCalendar(path, calendar.get())) {
            qCWarning(lcReminders).noquote()
                << u"%1 could not be written: %2"_s.arg(QFileInfo(path).fileName(), *error);
            return false;
        }
        return true;
    }
    return false;
}

void touch(icalcomponent* todo) {
    replaceProperty(todo, ICAL_LASTMODIFIED_PROPERTY, icalproperty_new_lastmodified(utcNow()));
}

} // namespace

bool VtodoReminderStore::complete(const QString& identifier) {
    const std::optional<Entry> entry = entryFor(identifier);
    if (!entry || entry->kind != ItemKind::Reminder)
        return false;
    return editTodo(entry->path, identifier, [](icalcomponent*, icalcomponent* todo) {
        replaceProperty(todo, ICAL_STATUS_PROPERTY, icalproperty_new_status(ICAL_STATUS_COMPLETED));
        replaceProperty(todo, ICAL_COMPLETED_PROPERTY, icalproperty_new_completed(utcNow()));
        replaceProperty(todo, ICAL_PERCENTCOMPLETE_PROPERTY, icalproperty_new_percentcomplete(100));
        touch(todo);
        return true;
    });
}

bool VtodoReminderStore::setDue(const QString& identifier,
                                std::optional<ReminderDueComponents> due) {
    const std::optional<Entry> entry = entryFor(identifier);
    if (!entry || entry->kind != ItemKind::Reminder)
        return false;
    return editTodo(entry->path, identifier, [due](icalcomponent*, icalcomponent* todo) {
        replaceProperty(todo, ICAL_DUE_PROPERTY,
                        due ? icalproperty_new_due(floatingTime(*due)) : nullptr);
        touch(todo);
        return true;
    });
}

bool VtodoReminderStore::remove(const QString& identifier) {
    const std::optional<Entry> entry = entryFor(identifier);
    if (!entry || entry->kind != ItemKind::Reminder)
        return false;
    bool removeFile = false;
    const bool found =
        editTodo(entry->path, identifier, [&](icalcomponent* calendar, icalcomponent* todo) {
            int others = 0;
            for (icalcomponent* component =
                     icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT);
                 component;
                 component = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
                if (component != todo && icalcomponent_isa(component) != ICAL_VTIMEZONE_COMPONENT)
                    ++others;
            }
            if (others == 0) {
                removeFile = true;
                return false;
            }
            icalcomponent_remove_component(calendar, todo);
            icalcomponent_free(todo);
            return true;
        });
    if (!found)
        return false;
    if (removeFile && !QFile::remove(entry->path)) {
        qCWarning(lcReminders).noquote()
            << u"%1 could not be removed"_s.arg(QFileInfo(entry->path).fileName());
        return false;
    }
    return true;
}

bool VtodoReminderStore::add(const QString& title, std::optional<ReminderDueComponents> due) {
    const std::optional<QString> folder = defaultCollection(m_root);
    if (!folder) {
        qCWarning(lcReminders).noquote()
            << u"no calendar collection can be written to: the reminder was not added"_s;
        return false;
    }
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    Calendar calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Orv//Reminders//EN"));
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(todo, icalproperty_new_uid(uid.toUtf8().constData()));
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(utcNow()));
    icalcomponent_add_property(todo, icalproperty_new_created(utcNow()));
    icalcomponent_add_property(todo, icalproperty_new_summary(title.toUtf8().constData()));
    icalcomponent_add_property(todo, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    if (due)
        icalcomponent_add_property(todo, icalproperty_new_due(floatingTime(*due)));
    icalcomponent_add_component(calendar.get(), todo);
    const QString path = QDir(*folder).filePath(uid + u".ics"_s);
    if (const std::optional<QString> error = writeCalendar(path, calendar.get())) {
        qCWarning(lcReminders).noquote()
            << u"the new reminder could not be written: %1"_s.arg(*error);
        return false;
    }
    const QMutexLocker lock(&m_index->mutex);
    m_index->entries.insert(uid, {path, ItemKind::Reminder});
    return true;
}

} // namespace Orv
