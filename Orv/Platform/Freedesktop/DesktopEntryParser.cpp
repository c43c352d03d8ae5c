// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Freedesktop/DesktopEntryParser.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orv {

namespace {

Q_LOGGING_CATEGORY(lcDesktopEntries, "orv.apps")

const QString desktopEntryGroup = QStringLiteral("Desktop Entry");

bool isKeyCharacter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'-';
}

// "Key" or "Key[locale]".
bool isValidKey(QStringView key) {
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

std::optional<QString> groupName(QStringView line) {
    if (line.size() < 2 || line.front() != u'[' || line.back() != u']')
        return std::nullopt;
    const QStringView name = line.mid(1, line.size() - 2);
    if (name.contains(u'[') || name.contains(u']'))
        return std::nullopt;
    return name.toString();
}

bool parseBoolean(const QString& value) {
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
    default:
        return QChar();
    }
}

} // namespace

QString DesktopEntryParser::unescapeString(QStringView value) {
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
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
    if (!item.isEmpty())
        items.append(item);
    return items;
}

std::optional<DesktopEntry> DesktopEntryParser::parse(const QByteArray& content,
                                                      const DesktopLocale& locale) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(content);
    if (decoder.hasError())
        return std::nullopt;

    QHash<QString, QString> values; // of the "[Desktop Entry]" group, raw
    bool seenGroup = false;
    bool inEntryGroup = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const std::optional<QString> name = groupName(line);
            if (!name)
                return std::nullopt;
            const bool isEntryGroup = *name == desktopEntryGroup;
            if ((!seenGroup && !isEntryGroup) || (seenGroup && isEntryGroup))
                return std::nullopt;
            seenGroup = true;
            inEntryGroup = isEntryGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!seenGroup || equals < 0)
            return std::nullopt;
        const QStringView key = line.left(equals).trimmed();
        if (!isValidKey(key))
            return std::nullopt;
        if (!inEntryGroup)
            continue;
        const QString keyText = key.toString();
        if (values.contains(keyText))
            return std::nullopt;
        values.insert(keyText, line.mid(equals + 1).trimmed().toString());
    }
    if (!seenGroup || !values.contains(QStringLiteral("Type")) ||
        !values.contains(QStringLiteral("Name")))
        return std::nullopt;

    const auto string = [&values](const char* key) {
        return unescapeString(values.value(QLatin1StringView(key)));
    };
    DesktopEntry entry;
    entry.type = string("Type");
    entry.name = string("Name");
    for (const QString& suffix : locale.matchOrder()) {
        const auto localised = values.constFind(u"Name[" + suffix + u']');
        if (localised != values.cend()) {
            entry.name = unescapeString(*localised);
            break;
        }
    }
    entry.noDisplay = parseBoolean(values.value(QStringLiteral("NoDisplay")));
    entry.hidden = parseBoolean(values.value(QStringLiteral("Hidden")));
    entry.onlyShowIn = splitList(values.value(QStringLiteral("OnlyShowIn")));
    entry.notShowIn = splitList(values.value(QStringLiteral("NotShowIn")));
    entry.tryExec = string("TryExec");
    entry.exec = string("Exec");
    entry.path = string("Path");
    entry.terminal = parseBoolean(values.value(QStringLiteral("Terminal")));
    entry.icon = string("Icon");
    entry.startupWMClass = string("StartupWMClass");
    entry.mimeTypes = splitList(values.value(QStringLiteral("MimeType")));
    return entry;
}

std::optional<DesktopEntry> DesktopEntryParser::readFile(const QString& path,
                                                         const DesktopLocale& locale) {
    // Plain reads: a scan reads a thousand small files, and QFile adds a few
    // system calls to each.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    return readOpenFile(fd, path, locale);
}

std::optional<DesktopEntry> DesktopEntryParser::readOpenFile(int fd, const QString& path,
                                                             const DesktopLocale& locale) {
    // A real entry is a few kilobytes; a huge (or sparse) file is not read,
    // and one that grows while being read is cut off at the limit.
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || info.st_size > maxFileSize) {
        ::close(fd);
        if (info.st_size > maxFileSize)
            qCWarning(lcDesktopEntries).noquote()
                << QStringLiteral("orv: skipped the desktop entry %1: larger than %2 bytes")
                       .arg(path)
                       .arg(maxFileSize);
        return std::nullopt;
    }
    QByteArray content;
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            content.append(buffer, count);
            if (content.size() > maxFileSize)
                break;
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    if (content.size() > maxFileSize)
        return std::nullopt;
    return parse(content, locale);
}

} // namespace Orv
