// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QJSValue>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Orv {

/// What a clipboard entry row draws of its result, read in one pass when
/// the row is given a result: whether it is an entry's at all, its kind,
/// title, file path, image and pin, and its subtitle. Each value is told
/// only when it changes, so a row given another entry redraws only what
/// differs, and its subtitle is laid out once.
///
/// The subtitle: the kind's name, " · ", when the entry was copied told
/// against the moment the row was built ("2 hr. ago"), then " · Pinned" for
/// a pinned entry. The moment is read from the engine's
/// `ClipboardViewServices` clock when the item is complete, again whenever
/// the result changes and when `retell()` asks; it does not move as time
/// passes. Without the services the time is left out. Main thread.
class ClipboardRowValues : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    /// The row's result (the result list's `result` map); the values below
    /// are read from its title, its subtitle (the kind's name) and its
    /// `ClipboardEntryRowData`.
    Q_PROPERTY(QJSValue result READ result WRITE setResult NOTIFY resultChanged)
    /// Whether the result is a clipboard entry's; the values below are
    /// empty otherwise.
    Q_PROPERTY(bool showsEntry READ showsEntry NOTIFY showsEntryChanged)
    /// "text", "fileURL" or "image".
    Q_PROPERTY(QString kind READ kind NOTIFY kindChanged)
    /// The entry's title.
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    /// A file entry's path; empty for other kinds.
    Q_PROPERTY(QString path READ path NOTIFY pathChanged)
    /// An image entry's file name in the store; empty for other kinds.
    Q_PROPERTY(QString imageName READ imageName NOTIFY imageNameChanged)
    /// Whether the entry is pinned.
    Q_PROPERTY(bool pinned READ isPinned NOTIFY pinnedChanged)
    /// The subtitle.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)

public:
    /// Values of no result.
    explicit ClipboardRowValues(QObject* parent = nullptr);

    QJSValue result() const { return m_result; }      ///< See the property.
    void setResult(const QJSValue& result);           ///< See the property.
    bool showsEntry() const { return m_showsEntry; }  ///< See the property.
    QString kind() const { return m_kind; }           ///< See the property.
    QString title() const { return m_title; }         ///< See the property.
    QString path() const { return m_path; }           ///< See the property.
    QString imageName() const { return m_imageName; } ///< See the property.
    bool isPinned() const { return m_pinned; }        ///< See the property.
    QString subtitle() const { return m_subtitle; }   ///< See the property.

    /// Tells the time again against the clock's moment now: the row was
    /// given a result afresh, maybe the one it showed before.
    Q_INVOKABLE void retell() { tell(); }

    /// The subtitle for these inputs told at `now`; an invalid `now` or
    /// `createdAt` leaves the time out. Pure.
    static QString compose(const QString& kindTitle, const QDateTime& createdAt, bool pinned,
                           const QDateTime& now);

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void resultChanged();     ///< See the property.
    void showsEntryChanged(); ///< See the property.
    void kindChanged();       ///< See the property.
    void titleChanged();      ///< See the property.
    void pathChanged();       ///< See the property.
    void imageNameChanged();  ///< See the property.
    void pinnedChanged();     ///< See the property.
    void subtitleChanged();   ///< See the property.

private:
    // Tells the subtitle against the clock's moment now, unless told at
    // this very moment with the same result.
    void tell();

    QJSValue m_result;
    bool m_showsEntry = false;
    QString m_kind;
    QString m_title;
    QString m_path;
    QString m_imageName;
    bool m_pinned = false;
    // The subtitle's other inputs.
    QString m_kindTitle;
    QDateTime m_createdAt;
    QString m_subtitle;
    bool m_complete = false;
    // The moment the subtitle was told at, while the result has not
    // changed since.
    std::optional<QDateTime> m_toldNow;
};

} // namespace Orv
