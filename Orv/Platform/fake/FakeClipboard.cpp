// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeClipboard.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QUrl>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Orv {

// Writes build a list of offers and pass it through replaceOffers, which swaps the CLIPBOARD
// content, moves the change count, runs the change handler and ends a waiting paste offer; PRIMARY
// is set directly and skips all that. Reads take their answer from the offers when they are asked,
// then go through waitIfHung, which may park them on a promise kept here. answerHungReads finishes
// those promises, and the parked reads then answer none.
struct FakeClipboard::HungReads {
    std::vector<std::unique_ptr<QPromise<void>>> promises;
};

FakeClipboard::FakeClipboard()
    : m_hung(std::make_shared<HungReads>()) {}

FakeClipboard::~FakeClipboard() = default;

void FakeClipboard::clear() {
    m_text.reset();
    replaceOffers({});
    m_calls.append({Call::Kind::Clear, {}});
}

namespace {

QList<FakeClipboard::Offer> textOffers(const QString& text) {
    return {{u"UTF8_STRING"_s, text.toUtf8()}, {u"text/plain;charset=utf-8"_s, text.toUtf8()}};
}

} // namespace

void FakeClipboard::setText(const QString& text) {
    replaceOffers(textOffers(text));
    // Set after replaceOffers, which resets the held text.
    m_text = text;
    m_calls.append({Call::Kind::SetText, text});
}

void FakeClipboard::setFileUrl(const QString& path) {
    const QByteArray url = QUrl::fromLocalFile(path).toEncoded();
    replaceOffers(QList<Offer>{{u"text/uri-list"_s, url + "\r\n"},
                               {u"x-special/gnome-copied-files"_s, "copy\n" + url}} +
                  textOffers(path));
    m_text = path;
    m_calls.append({Call::Kind::SetFileUrl, path});
}

void FakeClipboard::setPrimaryText(const QString& text) {
    m_primaryOffers = textOffers(text);
    m_calls.append({Call::Kind::SetPrimaryText, text});
}

void FakeClipboard::setImagePng(const QByteArray& bytes) {
    // No text is set afterwards, so text() answers none while an image is held.
    replaceOffers({{u"image/png"_s, bytes}});
    m_calls.append({Call::Kind::SetImagePng, {}, bytes});
}

void FakeClipboard::setForms(const ClipboardForms& forms) {
    QList<Offer> offers;
    if (forms.text)
        offers = textOffers(*forms.text);
    for (const auto& [target, bytes] : forms.data)
        offers.append({target, bytes});
    replaceOffers(std::move(offers));
    // Without a text form this stays none, even if the data includes a text target.
    m_text = forms.text;
    m_calls.append({Call::Kind::SetForms, {}, {}, forms});
}

QCoro::Task<> FakeClipboard::offerTextForPaste(QString text, PasteTarget target,
                                               std::function<void(PasteOfferEnd)> ended) {
    // As on X, a newer offer drops the older one's listener unheard.
    m_pasteEnded = nullptr;
    replaceOffers(textOffers(text));
    if (target.readsPrimary())
        m_primaryOffers = textOffers(text);
    m_text = text;
    m_calls.append({Call::Kind::OfferTextForPaste, text, {}, {}, target});
    // Stored last: replaceOffers ends whatever callback it finds as replaced, so storing it
    // earlier would end this offer at once.
    m_pasteEnded = std::move(ended);
    co_return;
}

bool FakeClipboard::fetchPasteOffer() {
    // Taken out before it is called, so it runs only once and may itself start a new offer without
    // having that one overwritten.
    auto ended = std::exchange(m_pasteEnded, nullptr);
    if (!ended)
        return false;
    ended(PasteOfferEnd::Fetched);
    return true;
}

void FakeClipboard::offer(QList<Offer> offers) {
    replaceOffers(std::move(offers));
}

void FakeClipboard::offerPrimary(QList<Offer> offers) {
    m_primaryOffers = std::move(offers);
}

void FakeClipboard::replaceOffers(QList<Offer> offers) {
    m_offers = std::move(offers);
    m_text.reset();
    ++m_changeCount;
    if (m_changed)
        m_changed();
    // Runs after the new offers and count are in place, so the callback sees the clipboard as it
    // now stands.
    if (auto ended = std::exchange(m_pasteEnded, nullptr))
        ended(PasteOfferEnd::Replaced);
}

void FakeClipboard::answerHungReads() {
    // Finishing a promise can resume a reader that reads again and adds a new promise, so the list
    // is emptied first and only the reads waiting until now are answered.
    auto promises = std::move(m_hung->promises);
    m_hung->promises.clear();
    for (auto& promise : promises)
        promise->finish();
}

QCoro::Task<bool> FakeClipboard::waitIfHung() {
    if (!m_readsHang)
        co_return true;
    auto promise = std::make_unique<QPromise<void>>();
    promise->start();
    // The future is a local, so nothing of the clipboard is needed once the wait ends.
    QFuture<void> answered = promise->future();
    m_hung->promises.push_back(std::move(promise));
    co_await answered;
    // Answered by `answerHungReads` (or the fake went away): the read failed.
    co_return false;
}

QCoro::Task<std::optional<QStringList>> FakeClipboard::targets(Selection selection) {
    ++m_readCount;
    // Read the offers now: what the owner held when asked is what it answers.
    const QList<Offer> offers = selection == Selection::Clipboard ? m_offers : m_primaryOffers;
    // Copied before the wait, as the clipboard may be gone when the read resumes. A read set to
    // fail still hangs first if reads hang.
    const bool fail = m_failTargets;
    if (!co_await waitIfHung() || fail)
        co_return std::nullopt;
    QStringList names;
    for (const Offer& offer : offers)
        names.append(offer.first);
    co_return names;
}

QCoro::Task<std::optional<QByteArray>> FakeClipboard::data(Selection selection, QString target) {
    ++m_readCount;
    m_dataReads.append(target);
    // Stays none when the target is not on offer, or when its offer carries no data; the first
    // offer of a name wins.
    std::optional<QByteArray> answer;
    for (const Offer& offer : selection == Selection::Clipboard ? m_offers : m_primaryOffers) {
        if (offer.first == target) {
            answer = offer.second;
            break;
        }
    }
    if (!co_await waitIfHung())
        co_return std::nullopt;
    co_return answer;
}

} // namespace Orv
