// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/LinkDetector.h"

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isSchemeChar(QChar c) {
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

bool isLinkChar(QChar c) {
    if (c.isSpace() || c.category() == QChar::Other_Control)
        return false;
    return !QStringView(u"<>\"{}|\\^`").contains(c);
}

// Characters that glue a bare host name to what comes before it: part of a
// path, an address or a link of another scheme.
bool gluesToHost(QChar c) {
    return c.isLetterOrNumber() || QStringView(u"@.-_/~%+:=&?#\\").contains(c);
}

bool isHostChar(QChar c) {
    return c.isLetterOrNumber() || c == u'-';
}

// The length of "scheme" in "scheme://" at `at`, or 0.
qsizetype schemeLength(QStringView text, qsizetype at) {
    if (!isAsciiLetter(text[at]))
        return 0;
    qsizetype end = at + 1;
    while (end < text.size() && isSchemeChar(text[end]))
        ++end;
    return text.sliced(end).startsWith(u"://") ? end - at : 0;
}

// Whether a bare host name with a dot, followed by a path, starts at `at`:
// "meet.google.com/abc". The last label is letters only, at least two.
bool bareHostStarts(QStringView text, qsizetype at) {
    qsizetype end = at;
    qsizetype labels = 0;
    qsizetype lastLabel = at;
    while (true) {
        const qsizetype labelStart = end;
        while (end < text.size() && isHostChar(text[end]))
            ++end;
        if (end == labelStart)
            return false;
        ++labels;
        lastLabel = labelStart;
        if (end + 1 < text.size() && text[end] == u'.' && isHostChar(text[end + 1])) {
            ++end;
            continue;
        }
        break;
    }
    const QStringView topLevel = text.sliced(lastLabel, end - lastLabel);
    const bool lettersOnly =
        std::all_of(topLevel.begin(), topLevel.end(), [](QChar c) { return c.isLetter(); });
    return labels >= 2 && topLevel.size() >= 2 && lettersOnly && end < text.size() &&
           text[end] == u'/';
}

qsizetype linkEnd(QStringView text, qsizetype at) {
    while (at < text.size() && isLinkChar(text[at]))
        ++at;
    return at;
}

// Drops what ends a sentence rather than a link: trailing punctuation and a
// closing bracket the link does not open ("(see https://x.org/a)").
QStringView withoutTrailing(QStringView link) {
    while (!link.isEmpty()) {
        const QChar last = link.back();
        if (QStringView(u".,;:!?'\"*").contains(last)) {
            link.chop(1);
            continue;
        }
        const qsizetype closer = QStringView(u")]}").indexOf(last);
        if (closer >= 0) {
            const QChar opener = u"([{"[closer];
            if (link.count(last) > link.count(opener)) {
                link.chop(1);
                continue;
            }
        }
        break;
    }
    return link;
}

std::optional<QUrl> webLink(const QString& text) {
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s))
        return std::nullopt;
    return url;
}

} // namespace

QList<QUrl> LinkDetector::links(QStringView text) {
    QList<QUrl> found;
    qsizetype at = 0;
    while (at < text.size()) {
        const QChar before = at > 0 ? text[at - 1] : QChar(u' ');
        if (!isSchemeChar(before) && schemeLength(text, at) > 0) {
            const qsizetype end = linkEnd(text, at);
            // Links of other schemes are skipped whole.
            if (std::optional<QUrl> url =
                    webLink(withoutTrailing(text.sliced(at, end - at)).toString()))
                found.append(*url);
            at = end;
            continue;
        }
        if (!gluesToHost(before) && bareHostStarts(text, at)) {
            const qsizetype end = linkEnd(text, at);
            if (std::optional<QUrl> url =
                    webLink(u"http://"_s + withoutTrailing(text.sliced(at, end - at))))
                found.append(*url);
            at = end;
            continue;
        }
        ++at;
    }
    return found;
}

} // namespace Orv
