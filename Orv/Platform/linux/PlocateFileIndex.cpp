// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/PlocateFileIndex.h"

#include "Core/Process/ChildEnvironment.h"
#include "Platform/Freedesktop/ExecutableSearch.h"
#include "Platform/linux/FileIndexLogging.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>

#include <algorithm>
#include <climits>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// A name that is not UTF-8 cannot be named again through a QString, so it
// could be neither shown nor opened.
std::optional<QString> decodePath(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString path = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return path;
}

// The path plocate printed, made absolute and free of "." and "..": the
// folder test then cannot be passed by climbing out of the folder. None for
// a relative path.
std::optional<QString> cleanPath(const QString& path) {
    if (!path.startsWith(u'/'))
        return std::nullopt;
    return QDir::cleanPath(path);
}

int remainingMilliseconds(const QDeadlineTimer& deadline) {
    return int(std::max<qint64>(0, deadline.remainingTime()));
}

} // namespace

PlocateFileIndex::PlocateFileIndex(QString databasePath, std::chrono::milliseconds timeout)
    : m_databasePath(std::move(databasePath))
    , m_timeout(timeout) {}

QString PlocateFileIndex::escapeWildcards(const QString& name) {
    QString escaped;
    escaped.reserve(name.size() * 2);
    for (const QChar c : name) {
        if (c == u'*' || c == u'?' || c == u'[' || c == u']' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QStringList PlocateFileIndex::arguments(const QString& databasePath, const QString& name) {
    QStringList arguments;
    if (!databasePath.isEmpty())
        arguments << u"-d"_s << databasePath;
    // Names only (-b), any case (-i), paths ended by NUL (-0) so that a line
    // break in a name cannot split it; "--" keeps a name that begins with "-"
    // from being read as an option.
    arguments << u"-b"_s << u"-i"_s << u"-0"_s << u"--"_s << escapeWildcards(name);
    return arguments;
}

std::optional<QString> PlocateFileIndex::program() const {
    // Requests come from worker threads, possibly several at once. A missing
    // plocate is looked for again, so installing it works without a restart.
    const std::lock_guard lock(m_programMutex);
    if (!m_program)
        m_program = ExecutableSearch::fromEnvironment().find(u"plocate"_s);
    return m_program;
}

FileIndex::Availability PlocateFileIndex::availability() const {
    if (!program())
        return Availability::notInstalled;
    // The databases are readable by plocate's group only; that one exists is
    // all Orv needs to know.
    if (!m_databasePath.isEmpty())
        return QFileInfo::exists(m_databasePath) ? Availability::ready : Availability::noDatabase;
    // plocate also reads the databases LOCATE_PATH lists after its own.
    QStringList databases = qEnvironmentVariable("LOCATE_PATH").split(u':', Qt::SkipEmptyParts);
    databases.prepend(u"/var/lib/plocate/plocate.db"_s);
    const bool anyExists = std::any_of(databases.cbegin(), databases.cend(),
                                       [](const QString& path) { return QFileInfo::exists(path); });
    return anyExists ? Availability::ready : Availability::noDatabase;
}

QStringList PlocateFileIndex::findByName(const QString& name, const QString& folder,
                                         int count) const {
    if (count < 1 || name.isEmpty())
        return {};
    const std::optional<QString> program = this->program();
    if (!program) {
        if (!m_reportedMissing.exchange(true))
            qCWarning(lcFiles).noquote()
                << "orv: file search needs plocate, which is not installed";
        return {};
    }

    const QDeadlineTimer deadline(m_timeout);
    QProcess process;
    process.setProgram(*program);
    process.setArguments(arguments(m_databasePath, name));
    process.setProcessEnvironment(childProcessEnvironment());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(remainingMilliseconds(deadline)))
        return {};

    const QString cleanFolder = QDir::cleanPath(folder);
    const QString prefix = cleanFolder == u"/" ? cleanFolder : cleanFolder + u'/';
    QStringList found;
    // The bytes of the path being read; a path can be no longer than
    // PATH_MAX, so one that grows past it is dropped up to its NUL byte.
    QByteArray pending;
    bool skipping = false;
    bool timedOut = false;
    while (found.size() < count) {
        if (process.bytesAvailable() == 0) {
            if (process.state() == QProcess::NotRunning)
                break;
            if (deadline.hasExpired()) {
                timedOut = true;
                break;
            }
            process.waitForReadyRead(remainingMilliseconds(deadline));
            continue;
        }
        QByteArray chunk = process.readAllStandardOutput();
        if (skipping) {
            const qsizetype end = chunk.indexOf('\0');
            if (end < 0)
                continue;
            chunk.remove(0, end + 1);
            skipping = false;
        }
        pending += chunk;
        qsizetype start = 0;
        for (qsizetype end = pending.indexOf('\0'); end >= 0 && found.size() < count;
             end = pending.indexOf('\0', start)) {
            const QByteArrayView bytes = QByteArrayView(pending).sliced(start, end - start);
            start = end + 1;
            if (bytes.size() >= PATH_MAX)
                continue;
            const std::optional<QString> decoded = decodePath(bytes);
            const std::optional<QString> path = decoded ? cleanPath(*decoded) : std::nullopt;
            if (path && path->startsWith(prefix))
                found.append(*path);
        }
        pending.remove(0, start);
        if (pending.size() >= PATH_MAX && pending.indexOf('\0') < 0) {
            pending.clear();
            skipping = true;
        }
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
    }
    if (timedOut) {
        qCWarning(lcFiles).noquote()
            << u"orv: plocate gave no answer within %1 ms and was stopped"_s.arg(m_timeout.count());
    }
    return found;
}

} // namespace Orv
