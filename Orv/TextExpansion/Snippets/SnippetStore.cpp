// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Snippets/SnippetStore.h"

#include "Core/Matching/GraphemeBoundaries.h"
#include "TextExpansion/Snippets/SnippetCodec.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Orv {

SnippetStore::SnippetStore(const QString& filePath, QObject* parent)
    : IdentifiedListStore(fileName, filePath, Json::Format::Pretty,
                          {SnippetCodec::decode, SnippetCodec::encode}, {}, parent) {
    // Seeding asks whether a file is there, not whether it decoded: an empty
    // or broken file is the user's and must not be buried under defaults.
    // Making the store reads the file but never creates or removes it, so
    // it exists now exactly when it existed before the read.
    const QString& path = this->filePath();
    if (!path.isEmpty() && QFile::exists(path))
        return;
    setValue(defaultSnippets());
    save();
}

QList<Snippet> SnippetStore::activeTriggers() const {
    struct Candidate {
        qsizetype length;
        const Snippet* snippet;
    };
    std::vector<Candidate> candidates;
    for (const Snippet& snippet : snippets()) {
        if (!snippet.trigger.isEmpty())
            candidates.push_back({GraphemeBoundaries(snippet.trigger).count(), &snippet});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.length > b.length; });
    QList<Snippet> active;
    active.reserve(qsizetype(candidates.size()));
    for (const Candidate& candidate : candidates)
        active.append(*candidate.snippet);
    return active;
}

QList<Snippet> SnippetStore::defaultSnippets() {
    const auto snippet = [](QString name, QString trigger, QString body) {
        return Snippet{QUuid::createUuid(), std::move(name), std::move(trigger), std::move(body)};
    };
    return {
        snippet(u"Email Signature"_s, u";sig"_s, u"Best,\nVek"_s),
        snippet(u"Today's Date"_s, u";date"_s, u"{date}"_s),
        snippet(u"Now (Date + Time)"_s, u";now"_s, u"{date} at {time}"_s),
        snippet(u"Random UUID"_s, u";uuid"_s, u"{uuid}"_s),
        snippet(u"Quote Clipboard"_s, u";quote"_s, u"> {clipboard}"_s),
        snippet(u"Markdown Code Fence"_s, u";code"_s, u"```\n{clipboard}\n```"_s),
    };
}

} // namespace Orv
