// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/VcardContactStore.h"

#include "Platform/ContactNameMatcher.h"
#include "Platform/linux/ContactsLogging.h"
#include "Platform/linux/PackedTexts.h"
#include "Platform/linux/VcardReader.h"
#include "Platform/linux/VdirCollections.h"
#include "Platform/linux/VdirFileCache.h"
#include "Platform/linux/VdirFolders.h"

#include <QUuid>

#include <span>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// Identifiers of cards without a UID are made from this namespace and the
// card's place, so they stay the same from one search to the next.
const QUuid cardPlaceNamespace(u"6f4b3c1e-5a3d-4e8f-9c2b-7d1a0e9f3b52"_s);

// One card as the store keeps it: its fields and its folded name words (each
// followed by a space; a word is letters and digits only) side by side in
// one UTF-8 buffer. A store keeps every card for as long as it lives, and a
// string of its own per field would cost each a heap block, a header and
// twice the bytes; a search makes a `ContactRecord` of the few it answers.
class ParsedContact {
public:
    ParsedContact(const ContactRecord& contact, const QString& words) {
        const QByteArray texts[] = {
            contact.identifier.toUtf8(),
            contact.givenName.toUtf8(),
            contact.middleName.toUtf8(),
            contact.familyName.toUtf8(),
            contact.nickname.toUtf8(),
            contact.organizationName.toUtf8(),
            contact.email.value_or(QString()).toUtf8(),
            contact.phoneNumber.value_or(QString()).toUtf8(),
            words.toUtf8(),
        };
        m_fields = Fields(
            {texts[Identifier], texts[Given], texts[Middle], texts[Family], texts[Nickname],
             texts[Organization],
             contact.email ? std::optional<QByteArrayView>(texts[Email]) : std::nullopt,
             contact.phoneNumber ? std::optional<QByteArrayView>(texts[Phone]) : std::nullopt,
             texts[NameWords]});
    }

    ContactRecord record() const {
        return ContactRecord{
            m_fields.string(Identifier), m_fields.string(Given),    m_fields.string(Middle),
            m_fields.string(Family),     m_fields.string(Nickname), m_fields.string(Organization),
            m_fields.text(Email),        m_fields.text(Phone),
        };
    }

    QString nameWords() const { return m_fields.string(NameWords); }

private:
    enum Field {
        Identifier,
        Given,
        Middle,
        Family,
        Nickname,
        Organization,
        Email,
        Phone,
        NameWords,
        FieldCount
    };
    using Fields = PackedTexts<FieldCount>;

    Fields m_fields;
};

QString joinedWords(const QStringList& words) {
    qsizetype size = 0;
    for (const QString& word : words)
        size += word.size() + 1;
    QString joined;
    joined.reserve(size);
    for (const QString& word : words)
        joined += word + u' ';
    return joined;
}

using ParsedFile = std::vector<ParsedContact>;

// The cards of every listed file in the store's order, with their name words
// side by side in one buffer: a keystroke runs through contiguous memory
// rather than a hash look-up per file and a small string per word.
class CardsInOrder {
public:
    void clear() {
        m_files.clear();
        m_text.clear();
        m_wordRanges.clear();
        m_words.clear();
        m_cards.clear();
    }

    void append(std::shared_ptr<const ParsedFile> file) {
        for (const ParsedContact& parsed : *file) {
            const size_t firstWord = m_wordRanges.size();
            const QString words = parsed.nameWords();
            qsizetype start = 0;
            for (qsizetype space = words.indexOf(u' '); space >= 0;
                 space = words.indexOf(u' ', start)) {
                m_wordRanges.push_back({m_text.size() + start, space - start});
                start = space + 1;
            }
            m_text += words;
            m_cards.push_back(Card{&parsed, firstWord, m_wordRanges.size() - firstWord});
        }
        m_files.push_back(std::move(file));
    }

    // Called once every file is appended: the words are views into the text,
    // which no longer moves.
    void seal() {
        m_text.squeeze();
        m_words.clear();
        m_words.reserve(m_wordRanges.size());
        for (const auto& [offset, size] : m_wordRanges)
            m_words.emplace_back(m_text.constData() + offset, size);
        std::vector<std::pair<qsizetype, qsizetype>>().swap(m_wordRanges);
        m_files.shrink_to_fit();
        m_cards.shrink_to_fit();
    }

    QList<ContactRecord> matching(const ContactNameMatcher& matcher, qsizetype limit) const {
        QList<ContactRecord> found;
        const std::span<const QStringView> words(m_words);
        for (const Card& card : m_cards) {
            if (found.size() >= limit)
                break;
            if (matcher.matchesWords(words.subspan(card.firstWord, card.wordCount)))
                found.append(card.contact->record());
        }
        return found;
    }

private:
    struct Card {
        const ParsedContact* contact;
        size_t firstWord;
        size_t wordCount;
    };

    // Hold the cards the entries point into.
    std::vector<std::shared_ptr<const ParsedFile>> m_files;
    QString m_text;
    std::vector<std::pair<qsizetype, qsizetype>> m_wordRanges;
    std::vector<QStringView> m_words;
    std::vector<Card> m_cards;
};

} // namespace

class VcardContactStore::Index {
public:
    explicit Index(QString root)
        : m_root(std::move(root)) {}

    QList<ContactRecord> matching(const QString& name, qsizetype limit) {
        if (foldersChanged()) {
            m_collections = listVdirCollections(m_root, u"vcf"_s);
            m_files.keepOnly(m_collections);
            m_stamps = folderStamps();
            gatherCards();
        }
        return m_cards.matching(ContactNameMatcher(name), limit);
    }

private:
    // The times of change of the root and of each collection folder.
    QList<qint64> folderStamps() const {
        QList<qint64> stamps{vdirModifiedTime(m_root)};
        for (const VdirCollection& collection : m_collections)
            stamps << vdirModifiedTime(m_root + u'/' + collection.name);
        return stamps;
    }

    // vdir tools write each card to a new file and rename it into place, so
    // a folder whose time of change stands still holds the same files: a
    // keystroke then checks twenty-odd folders, not thousands of files.
    bool foldersChanged() const { return m_stamps.isEmpty() || folderStamps() != m_stamps; }

    // The listing is all that tells a file changed, so the cards stand until
    // the next one: files are read here, on a listing, and only then.
    void gatherCards() {
        m_cards.clear();
        for (const VdirCollection& collection : std::as_const(m_collections)) {
            VdirItemReader reader(m_root + u'/' + collection.name);
            for (const VdirItemFile& item : collection.items) {
                std::shared_ptr<const ParsedFile> file =
                    m_files.get(collection, item,
                                [&](const VdirItemFile& f) { return read(reader, collection, f); });
                if (file)
                    m_cards.append(std::move(file));
            }
        }
        m_cards.seal();
    }

    static std::shared_ptr<const ParsedFile>
    read(VdirItemReader& reader, const VdirCollection& collection, const VdirItemFile& item) {
        if (item.size > vdirItemSizeLimit) {
            qCWarning(lcContacts).noquote()
                << u"orv: skipped contacts file %1: larger than 16 MiB"_s.arg(reader.pathOf(item));
            return nullptr;
        }
        const std::optional<QByteArray> bytes = reader.read(item);
        if (!bytes) {
            qCWarning(lcContacts).noquote()
                << u"orv: skipped contacts file %1: it cannot be read"_s.arg(reader.pathOf(item));
            return nullptr;
        }
        const VcardReader::Result result = VcardReader::read(*bytes);
        if (!result.isVcard) {
            qCWarning(lcContacts).noquote()
                << u"orv: skipped contacts file %1: it is not vCard"_s.arg(reader.pathOf(item));
            return nullptr;
        }
        auto file = std::make_shared<ParsedFile>();
        file->reserve(size_t(result.cards.size()));
        const QString fileName = item.nameText();
        for (const VcardReader::Card& card : result.cards) {
            ContactRecord contact = card.contact;
            contact.identifier = card.uid.value_or(
                QUuid::createUuidV5(cardPlaceNamespace, collection.name + u'/' + fileName + u'#' +
                                                            QString::number(card.position))
                    .toString(QUuid::WithoutBraces)
                    .toUpper());
            file->emplace_back(contact, joinedWords(ContactNameMatcher::nameWords(contact)));
        }
        return file;
    }

    const QString m_root;
    QList<VdirCollection> m_collections;
    QList<qint64> m_stamps;
    VdirFileCache<ParsedFile> m_files;
    CardsInOrder m_cards;
};

VcardContactStore::VcardContactStore(QString root)
    : m_root(std::move(root))
    , m_index(std::make_unique<Index>(m_root)) {}

VcardContactStore::~VcardContactStore() = default;

PermissionStatus VcardContactStore::accessStatus() const {
    return vdirFolderStatus(m_root);
}

QList<ContactRecord> VcardContactStore::contactsMatchingName(const QString& name, qsizetype limit) {
    const QMutexLocker lock(&m_mutex);
    return m_index->matching(name, limit);
}

} // namespace Orv
