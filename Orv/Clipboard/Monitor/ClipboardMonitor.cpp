// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Monitor/ClipboardMonitor.h"

#include "Clipboard/ClipboardLogging.h"
#include "Clipboard/History/ClipboardImageFiles.h"
#include "Clipboard/History/ClipboardStore.h"
#include "Clipboard/Monitor/CopiedFiles.h"
#include "Core/Async/Async.h"
#include "Platform/ClipboardText.h"

#include <QCoro/QCoroFuture>
#include <QImageReader>
#include <QtConcurrent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

using Selection = Clipboard::Selection;

/// How far a capture step got: it recorded (or decided to record nothing),
/// or the next step is to try.
enum class Step { Done, Next };

constexpr QLatin1StringView pngTarget{"image/png"};
constexpr QLatin1StringView uriListTarget{"text/uri-list"};
constexpr QLatin1StringView fileManagerTarget{"x-special/gnome-copied-files"};

bool isMarked(const QStringList& targets) {
    return std::ranges::any_of(ClipboardMonitor::markerTargets,
                               [&](QLatin1StringView marker) { return targets.contains(marker); });
}

/// The image targets other than PNG that Qt can decode, in the owner's order.
/// Qt's list of them loads every image plugin the first time it is asked,
/// which takes tens of milliseconds: it is asked off the main thread, and
/// only for a copy that offers such a target (a text copy never does).
QCoro::Task<QStringList> decodableImageTargets(QStringList targets) {
    targets.removeIf([](const QString& target) {
        return !target.startsWith("image/"_L1) || target == pngTarget;
    });
    if (targets.isEmpty())
        co_return targets;
    const QList<QByteArray> supported =
        co_await QtConcurrent::run(&QImageReader::supportedMimeTypes);
    targets.removeIf([&](const QString& target) { return !supported.contains(target.toLatin1()); });
    co_return targets;
}

ClipboardEntry newEntry(ClipboardEntry::Kind kind, Clock& clock) {
    ClipboardEntry entry;
    entry.id = QUuid::createUuid();
    entry.kind = kind;
    entry.createdAt = clock.now();
    return entry;
}

/// The PNG bytes of the copy: the owner's PNG unchanged when it is one, else
/// the first other image it offers that decodes, converted off the main
/// thread. None
/// with `Done` when the copy must record nothing (a read failed, or the
/// image claims more than the decoding limit), none with `Next` when the
/// copy holds no usable image.
struct ImageRead {
    Step step = Step::Next;
    std::optional<QByteArray> png;
};

QCoro::Task<ImageRead> readImagePng(Clipboard& clipboard, QStringList targets) {
    if (targets.contains(pngTarget)) {
        std::optional<QByteArray> png = co_await clipboard.data(Selection::Clipboard, pngTarget);
        if (!png)
            co_return ImageRead{Step::Done, std::nullopt};
        // Any bytes may come under that name; only a picture is an image.
        if (ClipboardImageFiles::isPng(*png))
            co_return ImageRead{Step::Done, std::move(png)};
    }
    const QStringList decodable = co_await decodableImageTargets(targets);
    for (const QString& target : decodable) {
        const std::optional<QByteArray> data =
            co_await clipboard.data(Selection::Clipboard, target);
        if (!data)
            co_return ImageRead{Step::Done, std::nullopt};
        const ClipboardImageFiles::Conversion converted = co_await QtConcurrent::run(
            &ClipboardImageFiles::pngFromImageData, *data, target.toLatin1());
        if (converted.tooLarge)
            co_return ImageRead{Step::Done, std::nullopt};
        if (converted.png)
            co_return ImageRead{Step::Done, converted.png};
    }
    co_return ImageRead{};
}

/// The local paths of a file copy; none with `Done` when a list could not be
/// read, none with `Next` when the copy is no file copy.
struct FilesRead {
    Step step = Step::Next;
    std::optional<QStringList> paths;
};

/// A text copy made ready for the store: decoding, normalizing and
/// measuring take tens of milliseconds for a long text, so they run off the
/// main thread.
struct CapturedText {
    ClipboardEntry entry;
    ClipboardEntryFacts facts;
};

/// Texts longer than this many bytes are made ready on the thread pool.
constexpr qsizetype offThreadTextBytes = 64 * 1024;

/// `entry` holding the text of `bytes`; none when the text is blank.
std::optional<CapturedText> capturedText(ClipboardEntry entry, QLatin1StringView target,
                                         const QByteArray& bytes) {
    QString text = ClipboardText::decode(target, bytes);
    if (text.trimmed().isEmpty())
        return std::nullopt;
    entry.text = std::move(text);
    ClipboardEntryFacts facts = ClipboardEntryFacts::of(entry);
    return CapturedText{std::move(entry), std::move(facts)};
}

QCoro::Task<FilesRead> readCopiedFiles(Clipboard& clipboard, QStringList targets) {
    using ListReader = std::optional<QStringList> (*)(const QByteArray&);
    // Only the first list offered is read: one that holds no file falls to the text.
    const std::array<std::pair<QLatin1StringView, ListReader>, 2> lists{
        {{uriListTarget, &CopiedFiles::fromUriList},
         {fileManagerTarget, &CopiedFiles::fromFileManagerList}}};
    for (const auto& [target, readList] : lists) {
        if (!targets.contains(target))
            continue;
        const std::optional<QByteArray> list =
            co_await clipboard.data(Selection::Clipboard, target);
        if (!list)
            co_return FilesRead{Step::Done, std::nullopt};
        if (auto paths = readList(*list))
            co_return FilesRead{Step::Done, std::move(paths)};
        co_return FilesRead{};
    }
    co_return FilesRead{};
}

} // namespace

ClipboardMonitor::ClipboardMonitor(ClipboardStore& store, Clipboard& clipboard, Clock& clock,
                                   QObject* parent)
    : QObject(parent)
    , m_store(&store)
    , m_clipboard(clipboard)
    , m_clock(clock)
    , m_lastChangeCount(clipboard.changeCount()) {}

ClipboardMonitor::~ClipboardMonitor() {
    m_clipboard.setChangeHandler(nullptr);
    m_clock.cancel(m_timer);
}

void ClipboardMonitor::start() {
    m_clock.cancel(m_timer);
    m_timer = 0;
    m_lastChangeCount = m_clipboard.changeCount();
    if (!m_clipboard.watchesChanges() && !m_toldNotWatching) {
        m_toldNotWatching = true;
        qCWarning(lcClipboard) << "the clipboard cannot be watched (no X display): copies are not"
                                  " recorded in the history";
    }
    // Orv sleeps until a copy: only a change schedules the check.
    m_clipboard.setChangeHandler([self = QPointer(this)] {
        if (self)
            self->scheduleCheck();
    });
}

void ClipboardMonitor::scheduleCheck() {
    // A capture running sees to the changes made meanwhile when it ends.
    if (m_timer != 0 || m_capturing)
        return;
    m_timer = m_clock.callAfter(changeCheckDelay, [self = QPointer(this)] {
        if (self)
            self->check();
    });
}

void ClipboardMonitor::check() {
    m_timer = 0;
    if (m_capturing || m_clipboard.changeCount() == m_lastChangeCount)
        return;
    m_lastChangeCount = m_clipboard.changeCount();
    m_capturing = true;
    m_captureTask = startTask([self = QPointer(this)](CancellationToken) -> QCoro::Task<> {
        if (!self)
            co_return;
        co_await self->capture();
        if (!self)
            co_return;
        self->m_capturing = false;
        // A change made during the capture is read after a check of its own.
        if (self->m_clipboard.changeCount() != self->m_lastChangeCount)
            self->scheduleCheck();
        Q_EMIT self->captureFinished();
    });
}

QCoro::Task<> ClipboardMonitor::capture() {
    // The monitor may go while a read waits: after each wait only `self` is used.
    const QPointer<ClipboardMonitor> self(this);
    Clipboard& clipboard = m_clipboard;
    Clock& clock = m_clock;

    const std::optional<QStringList> targets = co_await clipboard.targets(Selection::Clipboard);
    if (!self || !targets || isMarked(*targets))
        co_return;
    if (targets->contains(passwordManagerHint)) {
        const std::optional<QByteArray> hint =
            co_await clipboard.data(Selection::Clipboard, passwordManagerHint);
        // A hint that cannot be read may well say "secret".
        if (!self || !hint || *hint == "secret")
            co_return;
    }

    const ImageRead image = co_await readImagePng(clipboard, *targets);
    if (image.step == Step::Done) {
        if (!self || !image.png || !self->m_store)
            co_return;
        co_await self->m_store->addImage(newEntry(ClipboardEntry::Kind::Image, clock), *image.png);
        co_return;
    }

    const FilesRead files = co_await readCopiedFiles(clipboard, *targets);
    if (files.step == Step::Done) {
        if (!self || !files.paths)
            co_return;
        // Each goes to the front, so the last file ends up first.
        for (const QString& path : *files.paths) {
            if (!self || !self->m_store)
                co_return;
            ClipboardEntry entry = newEntry(ClipboardEntry::Kind::FileURL, clock);
            entry.text = path;
            self->m_store->add(std::move(entry));
        }
        co_return;
    }

    const std::optional<QLatin1StringView> textTarget = ClipboardText::offeredTarget(*targets);
    if (!textTarget)
        co_return;
    const std::optional<QByteArray> bytes =
        co_await clipboard.data(Selection::Clipboard, *textTarget);
    if (!self || !bytes || !self->m_store)
        co_return;
    const ClipboardEntry entry = newEntry(ClipboardEntry::Kind::Text, clock);
    // Not a conditional expression: GCC 12 mishandles the lifetimes of
    // temporaries around a co_await inside one.
    std::optional<CapturedText> captured;
    if (bytes->size() > offThreadTextBytes)
        captured = co_await QtConcurrent::run(&capturedText, entry, *textTarget, *bytes);
    else
        captured = capturedText(entry, *textTarget, *bytes);
    if (!self || !captured || !self->m_store)
        co_return;
    self->m_store->add(std::move(captured->entry), std::move(captured->facts));
}

} // namespace Orv
