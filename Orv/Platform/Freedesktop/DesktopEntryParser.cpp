// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Freedesktop/DesktopEntryParser.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QStringTokenizer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orv {

namespace {

// Turns the bytes of a `.desktop` file into a DesktopEntry, or into nothing when the file is
// unreadable, too large or malformed. readFile and readFileAt load the file through readWhole into
// a buffer the caller may reuse, then hand it to parse. parse first checks every line and gathers
// the raw values of the main group, and only then undoes escapes, splits lists and picks the
// localised name. One bad line in any group therefore rejects the whole file.
Q_LOGGING_CATEGORY(lcDesktopEntries, "orv.apps")

constexpr QStringView desktopEntryGroup = u"Desktop Entry";

bool isKeyCharacter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'-';
}

// "Key" or "Key[locale]".
bool isValidKey(QStringView key) {
    // "Name[de]" stops at 4 and leaves "[de]" to check. "Name[]" fails for want of a locale, and
    // "X_Foo" fails because the rest, "_Foo", is not bracketed.
    qsizetype end = 0;
    while (end < key.size() && isKeyCharacter(key[end]))
        ++end;
    if (end == 0)
        return false;
    if (end == key.size())
        return true;
    const QStringView locale = key.mid(end);
    return locale.size() > 2 && locale.front() == u'[' && locale.back() == u']' &&
           !locale.mid(1, locale.size() - 2).contains(u'[') &&
           !locale.mid(1, locale.size() - 2).contains(u']');
}

std::optional<QStringView> groupName(QStringView line) {
    // Text after the closing bracket makes the header invalid, while "[]" passes as a group with
    // an empty name.
    if (line.size() < 2 || line.front() != u'[' || line.back() != u']')
        return std::nullopt;
    const QStringView name = line.mid(1, line.size() - 2);
    if (name.contains(u'[') || name.contains(u']'))
        return std::nullopt;
    return name;
}

bool parseBoolean(QStringView value) {
    // "1" is what old files wrote before "true" was settled on.
    return value == u"true" || value == u"1";
}

QChar escapedCharacter(QChar c) {
    switch (c.unicode()) {
    case 's':
        return u' ';
    case 'n':
        return u'\n';
    case 't':
        return u'\t';
    case 'r':
        return u'\r';
    case '\\':
        return u'\\';
    // The null character tells callers this is no escape, so they keep the backslash and the
    // character after it. Exec relies on that: its quoting, such as \", has to survive for the
    // later split.
    default:
        return QChar();
    }
}

} // namespace

QString DesktopEntryParser::unescapeString(QStringView value) {
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // Both characters of an escape are consumed together, so the text \\n becomes a backslash
        // and an "n", not a newline. A lone backslash at the end is kept.
        if (value[i] == u'\\' && i + 1 < value.size()) {
            if (const QChar c = escapedCharacter(value[i + 1]); !c.isNull()) {
                result.append(c);
                ++i;
                continue;
            }
        }
        result.append(value[i]);
    }
    return result;
}

// Separators have to be found before escapes are undone, or an escaped semicolon would split its
// item: a\;b;c gives "a;b" and "c".
QStringList DesktopEntryParser::splitList(QStringView value) {
    QStringList items;
    QString item;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[i + 1];
            if (next == u';') {
                item.append(u';');
                ++i;
                continue;
            }
            if (const QChar escaped = escapedCharacter(next); !escaped.isNull()) {
                item.append(escaped);
                ++i;
                continue;
            }
        }
        if (c == u';') {
            items.append(item);
            item.clear();
            continue;
        }
        item.append(c);
    }
    // The text after the last semicolon counts only if there is some, so "GNOME;KDE;" and
    // "GNOME;KDE" both give two items. An empty item in the middle, as in "a;;b", is kept.
    if (!item.isEmpty())
        items.append(item);
    return items;
}

std::optional<DesktopEntry> DesktopEntryParser::parse(const QByteArray& content,
                                                      const DesktopLocale& locale) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(content);
    // The error state is known only after the conversion above has run. Invalid UTF-8 rejects the
    // file instead of leaving replacement characters in names or paths.
    if (decoder.hasError())
        return std::nullopt;

    // The "[Desktop Entry]" group's values, raw, as views into `text`: a scan
    // parses a thousand files, and a copy per key and value would double its
    // allocations.
    QHash<QStringView, QStringView> values;
    values.reserve(32);
    bool seenGroup = false;
    bool inEntryGroup = false;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const std::optional<QStringView> name = groupName(line);
            if (!name)
                return std::nullopt;
            const bool isEntryGroup = *name == desktopEntryGroup;
            // The entry group has to be the first group and may appear only once. Comments and
            // blank lines may come before it.
            if ((!seenGroup && !isEntryGroup) || (seenGroup && isEntryGroup))
                return std::nullopt;
            seenGroup = true;
            inEntryGroup = isEntryGroup;
            continue;
        }
        // The first "=" splits the line, so "Exec=env A=1 foo" keeps "env A=1 foo" as its value.
        const qsizetype equals = line.indexOf(u'=');
        if (!seenGroup || equals < 0)
            return std::nullopt;
        const QStringView key = line.left(equals).trimmed();
        if (!isValidKey(key))
            return std::nullopt;
        // Keys of other groups, such as actions, are checked for form but not stored, so their
        // Name or Exec cannot collide with the entry's own.
        if (!inEntryGroup)
            continue;
        if (values.contains(key))
            return std::nullopt;
        // Trimming happens on the raw text, before escapes are undone, so a leading space written
        // as \s survives.
        values.insert(key, line.mid(equals + 1).trimmed());
    }
    // A translated "Name[de]" does not stand in for a plain Name. Presence is enough here; an
    // empty value passes.
    if (!seenGroup || !values.contains(u"Type") || !values.contains(u"Name"))
        return std::nullopt;

    // A missing key yields an empty view and so an empty string.
    const auto string = [&values](QStringView key) { return unescapeString(values.value(key)); };
    DesktopEntry entry;
    entry.type = string(u"Type");
    entry.name = string(u"Name");
    QString localisedKey;
    // The first suffix in matchOrder that the file has wins, even with an empty value; if none is
    // there, the plain Name set above stays.
    for (const QString& suffix : locale.matchOrder()) {
        localisedKey = u"Name[" + suffix + u']';
        const auto localised = values.constFind(localisedKey);
        if (localised != values.cend()) {
            entry.name = unescapeString(*localised);
            break;
        }
    }
    entry.noDisplay = parseBoolean(values.value(u"NoDisplay"));
    entry.hidden = parseBoolean(values.value(u"Hidden"));
    entry.onlyShowIn = splitList(values.value(u"OnlyShowIn"));
    entry.notShowIn = splitList(values.value(u"NotShowIn"));
    entry.tryExec = string(u"TryExec");
    entry.exec = string(u"Exec");
    entry.path = string(u"Path");
    entry.terminal = parseBoolean(values.value(u"Terminal"));
    entry.icon = string(u"Icon");
    entry.startupWMClass = string(u"StartupWMClass");
    entry.mimeTypes = splitList(values.value(u"MimeType"));
    return entry;
}

std::optional<DesktopEntry> DesktopEntryParser::readFile(const QString& path,
                                                         const DesktopLocale& locale) {
    QByteArray buffer;
    // The encoded name is a temporary that lives until the call returns, which is as long as the
    // pointer into it is used.
    return readFileAt(AT_FDCWD, QFile::encodeName(path).constData(), path, locale, buffer);
}

std::optional<DesktopEntry> DesktopEntryParser::readFileAt(int folderFd, const char* name,
                                                           const QString& path,
                                                           const DesktopLocale& locale,
                                                           QByteArray& buffer) {
    // Plain reads: a scan reads a thousand small files, and QFile adds a few
    // system calls to each. O_NONBLOCK: a file swapped for a pipe since the
    // folder was listed never blocks the scan.
    const int fd = ::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    const bool read = readWhole(fd, path, buffer);
    ::close(fd);
    if (!read)
        return std::nullopt;
    return parse(buffer, locale);
}

// On success `content` holds exactly the file's bytes; on failure it may hold leftovers and must
// not be parsed. Its old contents are overwritten, so one buffer can serve many files.
bool DesktopEntryParser::readWhole(int fd, const QString& path, QByteArray& content) {
    // A real entry is a few kilobytes; a huge (or sparse) file is not read,
    // and one that grows while being read is cut off at the limit.
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        return false;
    if (info.st_size > maxFileSize) {
        qCWarning(lcDesktopEntries).noquote()
            << QStringLiteral("orv: skipped the desktop entry %1: larger than %2 bytes")
                   .arg(path)
                   .arg(maxFileSize);
        return false;
    }
    // Usually one read: room for the whole file as fstat saw it and a byte
    // more, so a shorter answer means its end. A file that reports no size
    // (or grows) is read on until its end.
    const qsizetype expected = qsizetype(info.st_size);
    qsizetype size = 0;
    for (;;) {
        // A 3000-byte file gets 4096 bytes of room, a 10000-byte file 10001. With no size
        // reported, room starts at 4096 and doubles as data fills it. The cap sits one byte above
        // the limit, so that an oversized file shows itself below.
        const qsizetype room =
            std::min(maxFileSize + 1, std::max({expected + 1, size * 2, qsizetype(4096)}));
        if (content.size() < room)
            content.resize(room);
        // Never zero: `size` is at most maxFileSize here and `room` is always larger. A read that
        // returns 0 thus really means the end of the file.
        const qsizetype asked = room - size;
        const ssize_t count = ::read(fd, content.data() + size, size_t(asked));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        size += count;
        if (size > maxFileSize)
            return false;
        // A short read ends the loop only once the expected size is reached; before that it may
        // just be a partial answer. With no expected size, only a read of 0 bytes ends it.
        if (count == 0 || (expected > 0 && count < asked && size >= expected))
            break;
    }
    // Cuts off the unused room, which would otherwise reach the parser as stray bytes after the
    // last line.
    content.resize(size);
    return true;
}

} // namespace Orv
