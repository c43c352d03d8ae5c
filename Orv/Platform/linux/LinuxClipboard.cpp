// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/LinuxClipboard.h"

#include "Platform/linux/X11SelectionReader.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// Writes go to Qt's clipboard, while reads, change counts and paste offers go to an optional
// selection reader. By default that reader is made only on the xcb platform, and each method that
// uses it checks for null first, so writing works without one. Its callbacks are queued to the
// main thread before they reach the caller. A paste offer falls back to a plain Qt write when the
// reader is not connected or does not take the selection.
std::unique_ptr<X11SelectionReader> readerOnQtsDisplay() {
    // Qt's xcb platform opens the display DISPLAY names; the reader opens the same.
    if (QGuiApplication::platformName() != "xcb"_L1)
        return nullptr;
    return std::make_unique<X11SelectionReader>();
}

} // namespace

LinuxClipboard::LinuxClipboard()
    : LinuxClipboard(readerOnQtsDisplay()) {}

LinuxClipboard::LinuxClipboard(std::unique_ptr<X11SelectionReader> reader)
    : m_reader(std::move(reader)) {}

LinuxClipboard::~LinuxClipboard() = default;

void LinuxClipboard::clear() {
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}

void LinuxClipboard::setText(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void LinuxClipboard::setFileUrl(const QString& path) {
    const QByteArray url = QUrl::fromLocalFile(path).toEncoded();
    auto* offer = new QMimeData;
    // text/uri-list lines end in CR LF; the file managers' own list names the
    // operation first.
    offer->setData(u"text/uri-list"_s, url + "\r\n");
    offer->setData(u"x-special/gnome-copied-files"_s, "copy\n" + url);
    // A terminal or a text field pastes the path, as from a file manager's copy.
    offer->setText(path);
    // QClipboard takes ownership of the offer, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(offer, QClipboard::Clipboard);
}

void LinuxClipboard::setPrimaryText(const QString& text) {
    QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
}

void LinuxClipboard::setImagePng(const QByteArray& bytes) {
    auto* offer = new QMimeData;
    offer->setData(u"image/png"_s, bytes);
    QGuiApplication::clipboard()->setMimeData(offer, QClipboard::Clipboard);
}

void LinuxClipboard::setForms(const ClipboardForms& forms) {
    // With no forms there is nothing to offer, so the clipboard is emptied rather than left with
    // its old content.
    if (forms.isEmpty()) {
        clear();
        return;
    }
    auto* offer = new QMimeData;
    if (forms.text)
        offer->setText(*forms.text);
    for (const auto& [target, bytes] : forms.data)
        offer->setData(target, bytes);
    QGuiApplication::clipboard()->setMimeData(offer, QClipboard::Clipboard);
}

QCoro::Task<> LinuxClipboard::offerTextForPaste(QString text, PasteTarget target,
                                                std::function<void(PasteOfferEnd)> ended) {
    // The captures by reference stay valid across the co_await below, because text and target are
    // by-value parameters kept in the coroutine frame.
    const auto offerThroughQt = [&] {
        setText(text);
        if (target.readsPrimary())
            setPrimaryText(text);
    };
    // Without a connected reader nothing observes the fetch, so ended is never called on this
    // path.
    if (!m_reader || !m_reader->isConnected()) {
        offerThroughQt();
        co_return;
    }
    // The reader calls from its own thread; the caller hears on the main one.
    auto onEnd = [ended = std::move(ended)](PasteOfferEnd end) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [ended, end] { ended(end); }, Qt::QueuedConnection);
    };
    // The reader takes the selection before any read still queued.
    const bool held = co_await m_reader->offerText(text.toUtf8(), target, std::move(onEnd));
    if (!held)
        offerThroughQt();
}

bool LinuxClipboard::watchesChanges() const {
    return m_reader && m_reader->isConnected();
}

qint64 LinuxClipboard::changeCount() const {
    return m_reader ? m_reader->changeCount() : 0;
}

void LinuxClipboard::setChangeHandler(std::function<void()> changed) {
    m_changed = std::move(changed);
    if (!m_reader)
        return;
    if (!m_changed) {
        m_reader->setChangeHandler(nullptr);
        return;
    }
    m_reader->setChangeHandler([this] {
        QMetaObject::invokeMethod(
            &m_changeContext,
            [this] {
                // A call queued before the handler was cleared can still arrive here, so the
                // handler is checked again at the moment it runs.
                if (m_changed)
                    m_changed();
            },
            Qt::QueuedConnection);
    });
}

QCoro::Task<std::optional<QStringList>> LinuxClipboard::targets(Selection selection) {
    // Having no reader gives nullopt, which differs from an empty list of targets.
    if (!m_reader)
        co_return std::nullopt;
    co_return co_await m_reader->readTargets(selection);
}

QCoro::Task<std::optional<QByteArray>> LinuxClipboard::data(Selection selection, QString target) {
    if (!m_reader)
        co_return std::nullopt;
    co_return co_await m_reader->read(selection, target);
}

} // namespace Orv
