// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Clipboard.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace Orv {

/// An in-memory clipboard that remembers every call in order, so tests see
/// both what it holds and how it got there, and offers scripted content to
/// readers: targets with their data, a change count bumped by every change
/// and write, and reads that never answer. Main thread only.
class FakeClipboard final : public Clipboard {
public:
    /// One write made on the clipboard.
    struct Call {
        /// Which member was called.
        enum class Kind {
            Clear,
            SetText,
            SetFileUrl,
            SetImagePng,
            SetForms,
            OfferTextForPaste,
            SetPrimaryText
        } kind;
        /// The text of a `SetText`, `SetPrimaryText` or `OfferTextForPaste`,
        /// the path of a `SetFileUrl`; empty otherwise.
        QString text;
        /// The bytes of a `SetImagePng`; empty otherwise.
        QByteArray bytes = {};
        /// The forms of a `SetForms`; empty otherwise.
        ClipboardForms forms = {};
        /// The target of an `OfferTextForPaste`; the default otherwise.
        PasteTarget target = {};

        friend bool operator==(const Call&, const Call&) = default;
    };

    /// One target on offer with its data; none makes its read fail.
    using Offer = QPair<QString, std::optional<QByteArray>>;

    FakeClipboard();
    ~FakeClipboard() override;
    FakeClipboard(const FakeClipboard&) = default;
    FakeClipboard& operator=(const FakeClipboard&) = default;

    /// Empties the clipboard and records the call.
    void clear() override;
    /// Holds `text` (offered as "UTF8_STRING" and "text/plain;charset=utf-8")
    /// and records the call.
    void setText(const QString& text) override;
    /// Offers `path` as "text/uri-list" and "x-special/gnome-copied-files",
    /// and holds it as text.
    void setFileUrl(const QString& path) override;
    /// Offers `text` on PRIMARY as "UTF8_STRING" and records the call.
    void setPrimaryText(const QString& text) override;
    /// Offers `bytes` as "image/png".
    void setImagePng(const QByteArray& bytes) override;

    /// Holds the forms' text and offers their data, marker targets
    /// included; empty forms empty it.
    void setForms(const ClipboardForms& forms) override;
    /// Holds `text` as `setText` does (on PRIMARY too when the target reads
    /// it) and keeps `ended` for `fetchPasteOffer`; any other write, or
    /// `offer`, ends it as replaced.
    QCoro::Task<> offerTextForPaste(QString text, PasteTarget target,
                                    std::function<void(PasteOfferEnd)> ended) override;
    /// The target window's program fetches the text `offerTextForPaste`
    /// offered: its `ended` runs, once. Answers whether one was waiting.
    bool fetchPasteOffer();

    bool watchesChanges() const override { return m_watches; }
    qint64 changeCount() const override { return m_changeCount; }
    /// Called at once, on each change.
    void setChangeHandler(std::function<void()> changed) override {
        m_changed = std::move(changed);
    }
    QCoro::Task<std::optional<QStringList>> targets(Selection selection) override;
    QCoro::Task<std::optional<QByteArray>> data(Selection selection, QString target) override;

    /// Another program copies: `offers` replace what the CLIPBOARD holds and
    /// the change count moves. Records no call.
    void offer(QList<Offer> offers);
    /// The PRIMARY selection's offers; the change count stays.
    void offerPrimary(QList<Offer> offers);
    /// The targets read answers none, as a truncated or refused list does.
    void failTargets(bool fail) { m_failTargets = fail; }
    /// From now on reads wait until `answerHungReads`.
    void setReadsHang(bool hang) { m_readsHang = hang; }
    /// Answers every waiting read with none.
    void answerHungReads();
    /// Whether changes are seen (false plays a session without X).
    void setWatchesChanges(bool watches) { m_watches = watches; }

    /// The plain text held; none when it holds none.
    const std::optional<QString>& text() const { return m_text; }
    /// What PRIMARY offers, target and data, in order.
    const QList<Offer>& primaryOffers() const { return m_primaryOffers; }
    /// Every write so far, oldest first.
    const QList<Call>& calls() const { return m_calls; }
    /// How many reads (targets and data) were asked for so far.
    int readCount() const { return m_readCount; }
    /// The targets whose data was read, in order.
    const QStringList& dataReads() const { return m_dataReads; }

private:
    struct HungReads;

    void replaceOffers(QList<Offer> offers);
    QCoro::Task<bool> waitIfHung();

    std::optional<QString> m_text;
    QList<Call> m_calls;
    QList<Offer> m_offers;
    QList<Offer> m_primaryOffers;
    qint64 m_changeCount = 0;
    std::function<void()> m_changed;
    int m_readCount = 0;
    QStringList m_dataReads;
    bool m_failTargets = false;
    bool m_readsHang = false;
    bool m_watches = true;
    std::shared_ptr<HungReads> m_hung;
    std::function<void(PasteOfferEnd)> m_pasteEnded;
};

} // namespace Orv
