// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/ContactStore.h"

#include <QMutex>

#include <memory>

namespace Orv {

/// The contacts of a vdir root (`~/.contacts` for the user, see
/// `vdirContactsFolder`): each sub-folder a collection of `.vcf` files.
/// The store's order is collections by name, files by name, cards in file
/// order. A search lists the folders again when the root's or a collection
/// folder's time of change moved (vdir tools rename each written card into
/// place), and reads only the files whose size or time of change differ from
/// the last read. Access follows
/// `vdirFolderStatus`. Searches may run on several threads at once; they
/// take turns.
class VcardContactStore final : public ContactStore {
public:
    explicit VcardContactStore(QString root);
    ~VcardContactStore() override;

    PermissionStatus accessStatus() const override;
    QList<ContactRecord> contactsMatchingName(const QString& name, qsizetype limit) override;

private:
    class Index;

    QString m_root;
    QMutex m_mutex;
    std::unique_ptr<Index> m_index;
};

} // namespace Orv
