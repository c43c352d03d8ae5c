// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/VcardReader.h"

#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// Turns the bytes of a vCard file into contact records. The bytes are cut into physical lines,
// joined into logical lines and parsed one by one into a name, parameters and a value, which go to
// the builder of the card open at that moment. Everything stays raw bytes until a builder takes a
// property: only then are its transfer encoding, character set and backslash escapes undone, in
// that order.
bool equalsIgnoringCase(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Only the name is a copy. The parameters and the value are views into the line given to
// parseProperty, which must outlive them.
struct Property {
    QByteArray name; // upper case, without its group
    QList<QByteArrayView> parameters;
    QByteArrayView value;
};

// The physical lines, without their line ends.
QList<QByteArrayView> physicalLines(QByteArrayView bytes) {
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    // A last line without a line end still counts, and a final line end adds no empty line:
    // "A\r\nB" and "A\r\nB\n" both give "A" and "B".
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        start = end + 1;
    }
    return lines;
}

// Where the value begins: the first ':' outside a quoted parameter value.
qsizetype valueColon(QByteArrayView line) {
    bool quoted = false;
    for (qsizetype at = 0; at < line.size(); ++at) {
        if (line[at] == '"')
            quoted = !quoted;
        else if (line[at] == ':' && !quoted)
            return at;
    }
    return -1;
}

QList<QByteArrayView> splitOutsideQuotes(QByteArrayView text, char separator) {
    QList<QByteArrayView> parts;
    bool quoted = false;
    qsizetype start = 0;
    // Runs one step past the end so that the last part is added too. Empty text thus gives one
    // empty part, never an empty list, which the takeFirst in parseProperty relies on.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] == '"')
            quoted = !quoted;
        if (at == text.size() || (text[at] == separator && !quoted)) {
            parts.append(text.sliced(start, at - start));
            start = at + 1;
        }
    }
    return parts;
}

// Looks for the word anywhere, so it fits a whole line head as well as one parameter, written
// "ENCODING=QUOTED-PRINTABLE" or, as 2.1 allows, bare.
bool isQuotedPrintable(QByteArrayView head) {
    return QByteArray(head.data(), head.size()).toUpper().contains("QUOTED-PRINTABLE");
}

// Logical lines: folded lines joined, and 2.1's quoted-printable soft breaks
// ("=" at the end of a line) too.
QList<QByteArray> logicalLines(QByteArrayView bytes) {
    QList<QByteArray> lines;
    for (const QByteArrayView line : physicalLines(bytes)) {
        // Only the one blank that marks the fold goes: "NOTE:ab" followed by "  cd" gives "NOTE:ab
        // cd". Joining bytes rather than text also mends a UTF-8 character that the fold cut in
        // two.
        if (!lines.isEmpty() && !line.isEmpty() && (line.front() == ' ' || line.front() == '\t')) {
            lines.back().append(line.sliced(1));
            continue;
        }
        if (!lines.isEmpty() && lines.back().endsWith('=')) {
            const qsizetype colon = valueColon(lines.back());
            // Base64 data and links may end with "=" as well, so the next line is joined only when
            // the head declares quoted-printable.
            if (colon > 0 && isQuotedPrintable(QByteArrayView(lines.back()).first(colon))) {
                lines.back().chop(1);
                lines.back().append(line);
                continue;
            }
        }
        lines.append(line.toByteArray());
    }
    return lines;
}

std::optional<Property> parseProperty(QByteArrayView line) {
    const qsizetype colon = valueColon(line);
    // Drops lines without a colon and lines with nothing before it.
    if (colon <= 0)
        return std::nullopt;
    QList<QByteArrayView> head = splitOutsideQuotes(line.first(colon), ';');
    QByteArrayView name = head.takeFirst();
    // "item1.TEL" is read as "TEL".
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.sliced(dot + 1);
    return Property{name.toByteArray().toUpper(), head, line.sliced(colon + 1)};
}

std::optional<QByteArrayView> parameterValue(const Property& property, QByteArrayView key) {
    for (const QByteArrayView parameter : property.parameters) {
        const qsizetype equals = parameter.indexOf('=');
        // A bare parameter such as "HOME" has no "=" and is passed over; the first match wins.
        if (equals > 0 && equalsIgnoringCase(parameter.first(equals), key)) {
            QByteArrayView value = parameter.sliced(equals + 1);
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.sliced(1, value.size() - 2);
            return value;
        }
    }
    return std::nullopt;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

QByteArray decodeQuotedPrintable(QByteArrayView value) {
    QByteArray decoded;
    decoded.reserve(value.size());
    for (qsizetype at = 0; at < value.size(); ++at) {
        // Both digits must lie inside the value. "=41" becomes 4 * 16 + 1 = 65, the letter A,
        // while a cut-off "=4" or a non-hex "=ZZ" is kept as written.
        if (value[at] == '=' && at + 2 < value.size()) {
            const int high = hexDigit(value[at + 1]);
            const int low = hexDigit(value[at + 2]);
            if (high >= 0 && low >= 0) {
                decoded.append(char(high * 16 + low));
                at += 2;
                continue;
            }
        }
        decoded.append(value[at]);
    }
    return decoded;
}

QString decodeText(const Property& property) {
    const bool quotedPrintable =
        std::any_of(property.parameters.begin(), property.parameters.end(),
                    [](QByteArrayView parameter) { return isQuotedPrintable(parameter); });
    // Quoted-printable goes first because its escapes stand for bytes of the character set, not
    // for characters.
    const QByteArray bytes =
        quotedPrintable ? decodeQuotedPrintable(property.value) : property.value.toByteArray();
    if (const std::optional<QByteArrayView> charset = parameterValue(property, "CHARSET")) {
        // The copy ends the name with a null, which a view into the line lacks.
        QStringDecoder decoder(QByteArray(charset->data(), charset->size()).constData());
        // A character set Qt does not know falls through to UTF-8.
        if (decoder.isValid())
            return decoder(bytes);
    }
    return QString::fromUtf8(bytes);
}

// Splits on unescaped `separator` and undoes the escapes in each part.
QStringList splitValue(const QString& text, QChar separator) {
    // Starts with one empty part, so callers may take the first even of empty text.
    QStringList parts{QString()};
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        // The escaped character is consumed here and never tested as a separator: "a\;b;c" split
        // on ";" gives "a;b" and "c". A lone backslash at the very end is kept.
        if (c == u'\\' && at + 1 < text.size()) {
            const QChar next = text[++at];
            parts.back() += (next == u'n' || next == u'N') ? QChar(u'\n') : next;
        } else if (c == separator) {
            parts << QString();
        } else {
            parts.back() += c;
        }
    }
    // Grown a character at a time, each part would keep its spare room for
    // as long as a store keeps the card.
    for (QString& part : parts)
        part.squeeze();
    return parts;
}

QString unescaped(const QString& text) {
    // No separator can occur: every character is kept.
    return splitValue(text, QChar(0xFFFF)).constFirst();
}

// A number written as a "tel:" URI (vCard 4.0's TEL;VALUE=uri) reads as
// people write it: the scheme goes, and an extension ("…;ext=12") takes the
// form "+1-555-0100 ext. 12" that phone books print and that
// `OpenContactLinkCommand` dials again as the URI's extension. Other URI
// parameters (phone-context, isub) are left out: nobody types them.
QString phoneNumberText(const QString& value) {
    if (!value.startsWith(u"tel:"_s, Qt::CaseInsensitive))
        return value;
    // Split before percent-decoding, so an encoded "%3B" does not start a new parameter.
    const QStringList parts = value.sliced(4).split(u';');
    const auto decoded = [](const QString& text) {
        return QUrl::fromPercentEncoding(text.toUtf8()).trimmed();
    };
    QString number = decoded(parts.constFirst());
    for (qsizetype at = 1; at < parts.size(); ++at) {
        if (!parts.at(at).startsWith(u"ext="_s, Qt::CaseInsensitive))
            continue;
        if (const QString extension = decoded(parts.at(at).sliced(4)); !extension.isEmpty())
            number += u" ext. "_s + extension;
        // Only the first "ext" counts, even when it is empty.
        break;
    }
    return number;
}

// Gathers one card, whose properties may come in any order. For NICKNAME, EMAIL and TEL the first
// one stays; for the others a later line replaces the earlier. Use it once: finish moves the card
// out.
class CardBuilder {
public:
    explicit CardBuilder(int position) { m_card.position = position; }

    void add(const Property& property) {
        const QByteArray& name = property.name;
        if (name == "UID") {
            m_card.uid = unescaped(decodeText(property));
        } else if (name == "N") {
            // The parts come as family, given, middle. value() yields an empty string for a
            // missing one, so "Doe;Jane" leaves the middle name empty.
            const QStringList parts = splitValue(decodeText(property), u';');
            m_hasName = true;
            m_card.contact.familyName = parts.value(0).trimmed();
            m_card.contact.givenName = parts.value(1).trimmed();
            m_card.contact.middleName = parts.value(2).trimmed();
        } else if (name == "FN") {
            // Kept aside, since an N line may still follow; finish uses it only when none came.
            m_formattedName = unescaped(decodeText(property)).trimmed();
        } else if (name == "NICKNAME" && m_card.contact.nickname.isEmpty()) {
            m_card.contact.nickname = splitValue(decodeText(property), u',').value(0).trimmed();
        } else if (name == "ORG") {
            m_card.contact.organizationName =
                splitValue(decodeText(property), u';').value(0).trimmed();
        } else if (name == "EMAIL" && !m_card.contact.email) {
            m_card.contact.email = unescaped(decodeText(property));
        } else if (name == "TEL" && !m_card.contact.phoneNumber) {
            m_card.contact.phoneNumber = phoneNumberText(unescaped(decodeText(property)));
        }
    }

    VcardReader::Card finish() {
        if (!m_hasName)
            m_card.contact.givenName = m_formattedName;
        return std::move(m_card);
    }

private:
    VcardReader::Card m_card;
    QString m_formattedName;
    bool m_hasName = false;
};

} // namespace

VcardReader::Result VcardReader::read(QByteArrayView bytes) {
    Result result;
    std::optional<CardBuilder> card;
    // Counts every BEGIN, dropped cards included: if the first of three cards lacks its END, the
    // other two still have positions 1 and 2.
    int started = 0;
    for (const QByteArray& line : logicalLines(bytes)) {
        const std::optional<Property> property = parseProperty(line);
        if (!property)
            continue; // blank lines and 2.1's unfolded base64 lines
        const bool begins =
            property->name == "BEGIN" && equalsIgnoringCase(property->value, "VCARD");
        const bool ends = property->name == "END" && equalsIgnoringCase(property->value, "VCARD");
        if (begins) {
            // Set by the first BEGIN, so a file whose cards are all incomplete is still a vCard,
            // with no cards.
            result.isVcard = true;
            // A card still open here lacks its END: it is dropped.
            card.emplace(started++);
        } else if (ends) {
            if (card)
                result.cards.append(card->finish());
            // Closes the card, so properties between an END and the next BEGIN are ignored, as is
            // an END without a BEGIN.
            card.reset();
        } else if (card) {
            card->add(*property);
        }
    }
    return result;
}

} // namespace Orv
