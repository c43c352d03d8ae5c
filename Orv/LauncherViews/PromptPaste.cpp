// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/PromptPaste.h"

#include "Core/Async/Async.h"
#include "Core/Logging/Logging.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoro/QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// The image data formats a paste takes, in order of preference.
const QString imageDataFormats[] = {u"image/png"_s, u"image/tiff"_s};

QVariantMap kindOnly(const QString& kind) {
    return {{u"kind"_s, kind}};
}

// Text travels in the map itself, while an image outcome names only its kind because the bytes
// come later through `imagePasted`.
QVariant toVariant(const PromptPaste::Outcome& outcome) {
    switch (outcome.kind) {
    case PromptPaste::Kind::Image:
        return kindOnly(u"image"_s);
    case PromptPaste::Kind::Text:
        return QVariantMap{{u"kind"_s, u"text"_s}, {u"text"_s, outcome.text}};
    case PromptPaste::Kind::None:
        break;
    }
    return kindOnly(u"none"_s);
}

void logPaste(const QString& line) {
    // `noquote` keeps the quotation marks that `formatList` writes from being escaped.
    qCInfo(lcSearch).noquote() << line;
}

// Whether `reader` has an image whose header stays within the bound; reads
// the header only. A format that tells no size before decoding is left to
// the reader's own allocation limit.
bool headerFits(QImageReader& reader) {
    if (!reader.canRead())
        return false;
    const QSize size = reader.size();
    // Widened to qint64 before multiplying, as int would overflow on large headers. 8192 × 8192 ×
    // 4 is exactly 256 MiB and passes; one more column is refused.
    return !size.isValid() ||
           qint64(size.width()) * size.height() * 4 <= PromptPaste::maxDecodedBytes;
}

// Whether `bytes` hold an image within the bound; reads the header only.
bool holdsImage(const QByteArray& bytes) {
    QBuffer buffer;
    // Set before opening, because QBuffer ignores `setData` while it is open.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return headerFits(reader);
}

QByteArray decodeBytes(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return PromptPaste::decodeToPNG(buffer);
}

} // namespace

const QStringList& PromptPaste::imageSuffixes() {
    static const QStringList suffixes{u"png"_s, u"jpg"_s,  u"jpeg"_s, u"gif"_s, u"tiff"_s,
                                      u"tif"_s, u"heic"_s, u"webp"_s, u"bmp"_s};
    return suffixes;
}

PromptPaste::PromptPaste(QObject* parent)
    : QObject(parent) {}

// The kind is decided at once, while PNGs are made later by `deliver`. `Kind::Image` thus means
// that images were queued; one that then fails to decode emits nothing.
PromptPaste::Outcome PromptPaste::read(const QMimeData* data) {
    logPaste(u"orv paste types: "_s + formatList(data ? data->formats() : QStringList()));
    if (!data)
        return {};

    // Only the first image data format offered is tried.
    for (const QString& type : imageDataFormats) {
        if (!data->hasFormat(type))
            continue;
        QByteArray bytes = data->data(type);
        // Only the header is read, as this runs on the GUI thread before the outcome is known. If
        // it fails, the paste goes on to the file urls.
        if (!holdsImage(bytes))
            break;
        logPaste(u"orv paste: image via data "_s + type);
        // The bytes move into the closure, so the worker does not depend on `data` after `read`
        // returns. The log line stays empty because it was written just above.
        deliver({{[bytes = std::move(bytes)] { return decodeBytes(bytes); }, {}}});
        return {Kind::Image, {}};
    }

    QList<PendingImage> files;
    for (const QUrl& url : data->urls()) {
        // The suffix is what follows the last dot, lower-cased, so "Photo.JPG" matches "jpg".
        if (!url.isLocalFile() ||
            !imageSuffixes().contains(QFileInfo(url.path()).suffix().toLower()))
            continue;
        const QString path = url.toLocalFile();
        // The log line travels with the file and is written only once a PNG was made.
        files.append({[path] { return readImageFile(path); },
                      u"orv paste: image via file url "_s + QFileInfo(path).fileName()});
    }
    // Text offered beside the files is ignored from here on, even if none of them turns out to
    // decode.
    if (!files.isEmpty()) {
        deliver(std::move(files));
        return {Kind::Image, {}};
    }

    if (!data->hasText() && data->hasImage()) {
        QImage image = qvariant_cast<QImage>(data->imageData());
        // A variant that holds no image casts to a null one; with no text either, the outcome is
        // then `None`.
        if (!image.isNull()) {
            logPaste(u"orv paste: image via NSImage object"_s);
            deliver({{[image = std::move(image)] { return encodePNG(image); }, {}}});
            return {Kind::Image, {}};
        }
    }

    if (data->hasText())
        return {Kind::Text, data->text()};
    return {};
}

QVariant PromptPaste::readClipboard() {
    return toVariant(read(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard)));
}

QVariant PromptPaste::readSelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return kindOnly(u"none"_s);
    return toVariant(read(clipboard->mimeData(QClipboard::Selection)));
}

void PromptPaste::noteKeyEquivalent() {
    logPaste(u"orv paste: shortcut Ctrl+V"_s);
}

QString PromptPaste::formatList(const QStringList& formats) {
    QStringList quoted;
    quoted.reserve(formats.size());
    for (const QString& format : formats)
        quoted.append(u'"' + format + u'"');
    return u'[' + quoted.join(u", "_s) + u']';
}

QByteArray PromptPaste::encodePNG(const QImage& image) {
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray PromptPaste::decodeToPNG(QIODevice& device) {
    QImageReader reader(&device);
    // Applies the orientation stored in the file to the pixels, so a rotated photo comes out
    // upright in the PNG.
    reader.setAutoTransform(true);
    // Checked before `read`, which is what allocates the pixels.
    if (!headerFits(reader))
        return {};
    // A failed decode returns a null image, which `encodePNG` turns into the empty result that
    // `deliver` skips.
    return encodePNG(reader.read());
}

QByteArray PromptPaste::readImageFile(const QString& path) {
    // Opened without blocking and checked on the open descriptor: a FIFO or
    // a device is never read, nor a file swapped for one after a check.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return {};
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return {};
    }
    QFile file;
    // From a successful open on, `file` owns the descriptor and closes it when it goes out of
    // scope; until then each early return has to close it by hand.
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return {};
    }
    return decodeToPNG(file);
}

// Takes the list by value, so it lives in the coroutine's frame and the references into it stay
// valid across the waits. The next image starts only after the previous one is done, which keeps
// the order and holds one decode at a time per paste.
QCoro::Task<> PromptPaste::deliver(QList<PendingImage> images) {
    // Taken before the first suspension, while `this` is certain to exist; later steps go through
    // `self` alone.
    const QPointer<PromptPaste> self(this);
    for (PendingImage& image : images) {
        QFuture<QByteArray> making = QtConcurrent::run(std::move(image.makePNG));
        // Handed on from a later turn, never from inside `read`: a worker
        // done before its await would otherwise answer at once.
        co_await yieldOnce();
        const QByteArray png = co_await making;
        // With the object gone, the images still queued are not started.
        if (!self)
            co_return;
        if (png.isEmpty())
            continue;
        if (!image.logLine.isEmpty())
            logPaste(image.logLine);
        Q_EMIT self->imagePasted(png);
    }
}

} // namespace Orv
