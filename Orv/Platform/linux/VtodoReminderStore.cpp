// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/VtodoReminderStore.h"

#include "Core/Formatting/HomeRelativePath.h"
#include "Core/Storage/AtomicFile.h"
#include "Core/Time/WallClockTime.h"
#include "Platform/linux/IcalZoneCheck.h"
#include "Platform/linux/RemindersLogging.h"
#include "Platform/linux/VdirCollections.h"
#include "Platform/linux/VdirFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <libical/ical.h>
#include <variant>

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

// The VTIMEZONE definitions of `calendar` libical cannot lay out in bounded
// time (`hasBoundedObservances`).
QList<icalcomponent*> unboundedZones(icalcomponent* calendar) {
    QList<icalcomponent*> found;
    for (icalcomponent* zone =
             icalcomponent_get_first_component(calendar, ICAL_VTIMEZONE_COMPONENT);
         zone; zone = icalcomponent_get_next_component(calendar, ICAL_VTIMEZONE_COMPONENT)) {
        if (!hasBoundedObservances(zone))
            found.append(zone);
    }
    return found;
}

// Takes the definitions libical cannot lay out out of a calendar that is
// only read, one line each: its times then read in the system's zone of the
// name, or as local times, as for a zone the file does not define.
void dropUnboundedZones(icalcomponent* calendar, const QString& name) {
    for (icalcomponent* zone : unboundedZones(calendar)) {
        qCWarning(lcReminders).noquote() << unboundedZoneMessage(name, timeZoneId(zone));
        icalcomponent_remove_component(calendar, zone);
        icalcomponent_free(zone);
    }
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
    return wallClockTime(date, time, QTimeZone::systemTimeZone()).toUTC();
}

// libical writes a later year as no date at all.
constexpr int lastStorableYear = 3000;

bool isStorable(const ReminderDueComponents& due) {
    return due.year >= 1 && due.year <= lastStorableYear;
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

// Whether `name` is one of `AtomicFile`'s temporaries of an item file
// ("NAME.ics.tmp-XXXXXX").
bool isItemTemporaryName(const QString& name) {
    static const QRegularExpression pattern(u"^(.+\\.ics)\\.tmp-[A-Za-z0-9]{6}$"_s);
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() && AtomicFile::isTemporaryName(name, match.captured(1));
}

// Removes the temporaries that a write cut short (a kill, a power loss) left
// in `folder`: sync tools would take them for the user's own files.
void removeItemTemporaries(const QString& folder) {
    const QDir dir(folder);
    const QStringList names = dir.entryList({u"*.ics.tmp-*"_s}, QDir::Files | QDir::Hidden);
    QSet<QString> targets;
    for (const QString& name : names) {
        if (isItemTemporaryName(name))
            targets.insert(name.chopped(u".tmp-XXXXXX"_s.size()));
    }
    for (const QString& target : std::as_const(targets)) {
        if (const int removed = AtomicFile::removeStaleTemporaries(dir.filePath(target)))
            qCInfo(lcReminders).noquote()
                << u"removed %1 unfinished copy of %2"_s.arg(removed).arg(target);
    }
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

VtodoReminderStore::VtodoReminderStore(std::shared_ptr<VdirListing> listing,
                                       Request requestPermission, Clock& clock)
    : m_root(listing->root())
    , m_requestPermission(std::move(requestPermission))
    , m_index(std::make_shared<Index>(std::move(listing)))
    , m_idleRelease(clock, parsedFilesIdleLimit, [this] {
        m_scanWorker.post([index = m_index] {
            const QMutexLocker scanning(&index->scanMutex);
            index->cache.clear();
            index->lastListed.reset();
            index->lastFound.reset();
            returnFreeHeapPages();
        });
    }) {}

VtodoReminderStore::VtodoReminderStore(const QString& root, Request requestPermission,
                                       ChangeCheck changeCheck, Clock& clock)
    : VtodoReminderStore(std::make_shared<VdirListing>(root, u"ics"_s, changeCheck),
                         std::move(requestPermission), clock) {}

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
VtodoReminderStore::parseItems(const QByteArray& bytes, const QString& name) {
    const Calendar calendar = parseCalendar(bytes);
    if (!calendar)
        return nullptr;
    // Most files of a calendar folder hold events: each is remembered as the
    // one empty value, costing no more than its place in the cache.
    static const std::shared_ptr<const ParsedItems> noReminders =
        std::make_shared<const ParsedItems>();
    if (!icalcomponent_get_first_component(calendar.get(), ICAL_VTODO_COMPONENT))
        return noReminders;
    dropUnboundedZones(calendar.get(), name);
    auto parsed = std::make_shared<ParsedItems>();
    for (icalcomponent* component =
             icalcomponent_get_first_component(calendar.get(), ICAL_VTODO_COMPONENT);
         component;
         component = icalcomponent_get_next_component(calendar.get(), ICAL_VTODO_COMPONENT)) {
        const QString uid = uidOf(component);
        // A repeating reminder is read as its first instance: the changed
        // instances that share its identifier are not reminders of their own.
        if (uid.isEmpty() ||
            icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY))
            continue;
        parsed->reminders.append(uid);
        if (!isIncomplete(component))
            continue;
        const char* summary = icalcomponent_get_summary(component);
        parsed->incomplete.append(
            {uid, summary ? std::optional(QString::fromUtf8(summary)) : std::nullopt,
             dueOf(calendar.get(), component), std::nullopt});
    }
    // Kept until the file changes or the store goes idle: no room to grow.
    parsed->reminders.squeeze();
    parsed->incomplete.squeeze();
    return parsed;
}

QList<StoreReminder> VtodoReminderStore::scan() {
    return scan(*m_index);
}

QList<StoreReminder> VtodoReminderStore::scan(Index& index) {
    const QMutexLocker scanning(&index.scanMutex);
    const std::shared_ptr<const VdirListing::Snapshot> listed =
        index.listing->current(VdirListing::WhenUnvouched::ListAgain);
    if (listed == index.lastListed && listed->vouched && index.lastFound)
        return *index.lastFound;
    index.lastListed.reset();
    index.lastFound.reset();
    QList<StoreReminder> found;
    QHash<QString, ItemFile> paths;
    QSet<QString> listedReminders;
    {
        const QMutexLocker lock(&index.mutex);
        found.reserve(index.paths.size());
        paths.reserve(index.paths.size());
        listedReminders.reserve(index.paths.size());
    }
    for (const VdirCollection& collection : listed->collections) {
        const QString folder = index.listing->folderOf(collection);
        if (!index.tidiedFolders.contains(folder)) {
            // Not while a change of this store is being written.
            const QMutexLocker writing(&index.writing);
            removeItemTemporaries(folder);
            index.tidiedFolders.insert(folder);
        }
        VdirItemReader reader(folder);
        for (const VdirItemFile& item : collection.items) {
            const auto name = [&]() -> QString { return collection.name + u'/' + item.nameText(); };
            const std::shared_ptr<const ParsedItems> parsed =
                index.cache.get(collection, item, [&](const VdirItemFile& file) {
                    if (file.size > vdirItemSizeLimit) {
                        qCWarning(lcReminders).noquote()
                            << u"skipped %1: larger than 16 MiB"_s.arg(name());
                        return std::shared_ptr<const ParsedItems>();
                    }
                    const std::optional<QByteArray> bytes = reader.read(file);
                    std::shared_ptr<const ParsedItems> read =
                        bytes ? parseItems(*bytes, name()) : nullptr;
                    if (!read)
                        qCWarning(lcReminders).noquote()
                            << u"skipped %1: it is not iCalendar"_s.arg(name());
                    return read;
                });
            if (!parsed || parsed->reminders.isEmpty())
                continue;
            const ItemFile place{folder, item.name};
            QSet<QString> repeated;
            for (const QString& uid : parsed->reminders) {
                if (paths.contains(uid)) {
                    repeated.insert(uid);
                    continue;
                }
                paths.insert(uid, place);
            }
            for (const StoreReminder& reminder : parsed->incomplete) {
                // The first component with an identifier answers for it.
                if (paths.value(reminder.identifier) != place ||
                    listedReminders.contains(reminder.identifier))
                    continue;
                listedReminders.insert(reminder.identifier);
                found.append(reminder);
                found.last().listTitle = collection.displayName;
            }
            for (const QString& uid : std::as_const(repeated)) {
                if (!index.reportedRepeats.contains(uid)) {
                    index.reportedRepeats.insert(uid);
                    qCWarning(lcReminders).noquote()
                        << u"%1 repeats an identifier found earlier: the earlier one is used"_s.arg(
                               name());
                }
            }
        }
    }
    index.cache.keepOnly(listed->collections);
    // This list stands until the listing changes, while the watch vouches
    // for it.
    if (listed->vouched) {
        index.lastListed = listed;
        index.lastFound = found;
    }
    const QMutexLocker lock(&index.mutex);
    index.paths = std::move(paths);
    return found;
}

void VtodoReminderStore::fetchIncomplete(std::function<void(QList<StoreReminder>)> completion) {
    // On the store's own thread: a read that stalls (a hung mount, a file
    // libical chews on) holds no thread of the pool other work shares.
    m_idleRelease.noteUse();
    m_scanWorker.post(
        [index = m_index, completion = std::move(completion)] { completion(scan(*index)); });
}

std::optional<QString> VtodoReminderStore::pathOf(const QString& identifier) const {
    const QMutexLocker lock(&m_index->mutex);
    const auto found = m_index->paths.constFind(identifier);
    if (found == m_index->paths.constEnd())
        return std::nullopt;
    return found->path();
}

ReminderStore::ItemKind VtodoReminderStore::kindOf(const QString& identifier) {
    // Only reminders are indexed: any other item is nothing to this store.
    return pathOf(identifier) ? ItemKind::Reminder : ItemKind::Nothing;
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

// A rule's search for its next time can run for good when the rule repeats
// within a day and its other parts can never be met ("every second of 30
// February"): such rules are not followed.
bool isFollowable(const icalrecurrencetype& rule) {
    if (rule.freq >= ICAL_DAILY_RECURRENCE && rule.freq != ICAL_NO_RECURRENCE)
        return true;
    if (rule.freq == ICAL_NO_RECURRENCE)
        return false;
    const auto unused = [](const short* parts) { return parts[0] == ICAL_RECURRENCE_ARRAY_MAX; };
    return unused(rule.by_second) && unused(rule.by_minute) && unused(rule.by_hour) &&
           unused(rule.by_day) && unused(rule.by_month_day) && unused(rule.by_year_day) &&
           unused(rule.by_week_no) && unused(rule.by_month) && unused(rule.by_set_pos);
}

// Wall-clock seconds, whatever zone the time is in: the shift from one
// occurrence to the next keeps DUE at the same local time.
qint64 wallSeconds(icaltimetype time) {
    time.zone = nullptr;
    return static_cast<qint64>(icaltime_as_timet(time));
}

icaltimetype shiftedBy(icaltimetype time, qint64 seconds) {
    icaltimetype shifted = icaltime_from_timet_with_zone(
        static_cast<time_t>(wallSeconds(time) + seconds), time.is_date, nullptr);
    shifted.zone = time.zone;
    return shifted;
}

bool isExcluded(icalcomponent* todo, icaltimetype time) {
    for (icalproperty* excluded = icalcomponent_get_first_property(todo, ICAL_EXDATE_PROPERTY);
         excluded; excluded = icalcomponent_get_next_property(todo, ICAL_EXDATE_PROPERTY)) {
        if (wallSeconds(icalproperty_get_exdate(excluded)) == wallSeconds(time))
            return true;
    }
    return false;
}

// Advanced: the reminder's next time is open; not advanced: it does not
// repeat or its rule has no time left; a reason: it cannot be followed.
using NextOccurrence = std::variant<bool, QString>;

// Moves a repeating reminder on to its next time: DTSTART to the rule's next
// occurrence after the one open now and DUE by as much (the one it repeats
// from when there is no DTSTART), left open again. A COUNT counts the time
// done.
NextOccurrence advanceToNextOccurrence(icalcomponent* todo) {
    icalproperty* ruleProperty = icalcomponent_get_first_property(todo, ICAL_RRULE_PROPERTY);
    if (!ruleProperty)
        return false;
    icalrecurrencetype rule = icalproperty_get_rrule(ruleProperty);
    icalproperty* start = icalcomponent_get_first_property(todo, ICAL_DTSTART_PROPERTY);
    icalproperty* due = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY);
    if (!start && !due)
        return u"it repeats but has no date to repeat from"_s;
    if (!isFollowable(rule))
        return u"it repeats by a rule that cannot be followed"_s;
    if (rule.count == 1)
        return false;
    const icaltimetype current =
        start ? icalproperty_get_dtstart(start) : icalproperty_get_due(due);
    if (icaltime_is_null_time(current) || !icaltime_is_valid_time(current))
        return u"it repeats but has no date to repeat from"_s;

    icalrecur_iterator* walk = icalrecur_iterator_new(rule, current);
    if (!walk)
        return u"it repeats by a rule that cannot be followed"_s;
    // The rule's first time is the one open now; EXDATEs are passed over.
    constexpr int stepLimit = 1000;
    std::optional<icaltimetype> next;
    for (int step = 0; step < stepLimit; ++step) {
        const icaltimetype candidate = icalrecur_iterator_next(walk);
        if (icaltime_is_null_time(candidate))
            break;
        if (wallSeconds(candidate) > wallSeconds(current) && !isExcluded(todo, candidate)) {
            next = candidate;
            break;
        }
    }
    icalrecur_iterator_free(walk);
    if (!next)
        return false;

    const qint64 shift = wallSeconds(*next) - wallSeconds(current);
    if (start)
        icalproperty_set_dtstart(start, shiftedBy(icalproperty_get_dtstart(start), shift));
    if (due)
        icalproperty_set_due(due, shiftedBy(icalproperty_get_due(due), shift));
    if (rule.count > 1) {
        --rule.count;
        icalproperty_set_rrule(ruleProperty, rule);
    }
    replaceProperty(todo, ICAL_STATUS_PROPERTY, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    replaceProperty(todo, ICAL_COMPLETED_PROPERTY, nullptr);
    replaceProperty(todo, ICAL_PERCENTCOMPLETE_PROPERTY, nullptr);
    return true;
}

} // namespace

ReminderChange VtodoReminderStore::complete(const QString& identifier) {
    const std::optional<QString> path = pathOf(identifier);
    if (!path)
        return ReminderChange::notSaved();
    std::optional<QString> refusal;
    const QMutexLocker writing(&m_index->writing);
    const bool saved =
        editTodo(*path, identifier, [&](icalcomponent* calendar, icalcomponent* todo) {
            // Walking the rule converts its times, which would have libical lay
            // out every change of such a zone.
            if (icalcomponent_get_first_property(todo, ICAL_RRULE_PROPERTY) &&
                !unboundedZones(calendar).isEmpty()) {
                refusal = u"its file defines a time zone by a rule no real zone uses"_s;
                return false;
            }
            // A repeating reminder is done for this time only: the next time is
            // left open, as other task applications do.
            const NextOccurrence next = advanceToNextOccurrence(todo);
            if (const auto* reason = std::get_if<QString>(&next)) {
                refusal = *reason;
                return false;
            }
            if (!std::get<bool>(next)) {
                replaceProperty(todo, ICAL_STATUS_PROPERTY,
                                icalproperty_new_status(ICAL_STATUS_COMPLETED));
                replaceProperty(todo, ICAL_COMPLETED_PROPERTY,
                                icalproperty_new_completed(utcNow()));
                replaceProperty(todo, ICAL_PERCENTCOMPLETE_PROPERTY,
                                icalproperty_new_percentcomplete(100));
            }
            touch(todo);
            return true;
        });
    if (refusal)
        return ReminderChange::refused(*refusal);
    return saved ? ReminderChange::saved() : ReminderChange::notSaved();
}

bool VtodoReminderStore::setDue(const QString& identifier,
                                std::optional<ReminderDueComponents> due) {
    const std::optional<QString> path = pathOf(identifier);
    if (!path || (due && !isStorable(*due)))
        return false;
    const QMutexLocker writing(&m_index->writing);
    return editTodo(*path, identifier, [due](icalcomponent*, icalcomponent* todo) {
        replaceProperty(todo, ICAL_DUE_PROPERTY,
                        due ? icalproperty_new_due(floatingTime(*due)) : nullptr);
        touch(todo);
        return true;
    });
}

bool VtodoReminderStore::remove(const QString& identifier) {
    const std::optional<QString> path = pathOf(identifier);
    if (!path)
        return false;
    bool removeFile = false;
    const QMutexLocker writing(&m_index->writing);
    const bool found =
        editTodo(*path, identifier, [&](icalcomponent* calendar, icalcomponent* todo) {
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
    if (removeFile && !QFile::remove(*path)) {
        qCWarning(lcReminders).noquote()
            << u"%1 could not be removed"_s.arg(QFileInfo(*path).fileName());
        return false;
    }
    return true;
}

std::optional<QString> VtodoReminderStore::addBlocker() const {
    const QString folder = homeRelativePath(m_root, QDir::homePath());
    // The folders only, not their items: asked as the user types.
    const QDir root(m_root);
    const QStringList collections = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (collections.isEmpty())
        return u"no task list in "_s + folder;
    for (const QString& collection : collections) {
        if (QFileInfo(root.filePath(collection)).isWritable())
            return std::nullopt;
    }
    return u"no task list in %1 can be written to"_s.arg(folder);
}

ReminderChange VtodoReminderStore::add(const QString& title,
                                       std::optional<ReminderDueComponents> due) {
    if (due && !isStorable(*due))
        return ReminderChange::refused(
            u"calendar files keep no due date after the year %1"_s.arg(lastStorableYear));
    const std::optional<QString> folder = defaultCollection(m_root);
    if (!folder) {
        qCWarning(lcReminders).noquote()
            << u"no calendar collection can be written to: the reminder was not added"_s;
        return ReminderChange::refused(addBlocker().value_or(u"no task list can be written to"_s));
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
    const ItemFile file{*folder, QFile::encodeName(uid + u".ics"_s)};
    const QString path = file.path();
    {
        const QMutexLocker writing(&m_index->writing);
        if (const std::optional<QString> error = writeCalendar(path, calendar.get())) {
            qCWarning(lcReminders).noquote()
                << u"the new reminder could not be written: %1"_s.arg(*error);
            return ReminderChange::refused(u"it could not be written (%1)"_s.arg(*error));
        }
    }
    const QMutexLocker lock(&m_index->mutex);
    m_index->paths.insert(uid, file);
    return ReminderChange::saved();
}

} // namespace Orv
