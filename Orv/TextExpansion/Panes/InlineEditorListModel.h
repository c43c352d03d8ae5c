// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// What a settings list edited inline shows its view: the rows of a store,
/// the one editor open (above the list for a new entry, or in place of a
/// row), whether Save is on, and the editing steps. Each list adds its
/// editor's fields and its rows' roles; the view binds to them and holds no
/// rule of its own. Main thread only.
class InlineEditorListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the base of the lists' models")
    /// The editor above the list is open.
    Q_PROPERTY(bool isAdding READ isAdding NOTIFY editorChanged)
    /// Any editor is open.
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY editorChanged)
    /// How many entries there are.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// Save is on for the fields as typed.
    Q_PROPERTY(bool canSave READ canSave NOTIFY fieldsChanged)

public:
    virtual bool isAdding() const = 0;
    virtual bool isEditing() const = 0;
    int count() const { return rowCount(); }
    virtual bool canSave() const = 0;

    /// Opens the editor above the list on a new entry, dropping a row's edit.
    Q_INVOKABLE virtual void add() = 0;
    /// Opens row `row` in place with its current values, closing the editor
    /// above the list. Nothing for a row that is not there.
    Q_INVOKABLE virtual void edit(int row) = 0;
    /// Removes the entry of row `row` at once; the editor stays as it is.
    Q_INVOKABLE virtual void remove(int row) = 0;
    /// Closes the editor; nothing is stored.
    Q_INVOKABLE virtual void cancel() = 0;
    /// Stores the editor's entry when Save is on (a new one at the end, an
    /// edited one in its place with its id) and closes the editor.
    Q_INVOKABLE virtual void save() = 0;

Q_SIGNALS:
    void editorChanged();
    void countChanged();
    void fieldsChanged();

protected:
    /// A list whose rows tell which one shows the editor in `editingRole`.
    explicit InlineEditorListModel(int editingRole, QObject* parent = nullptr);

    /// The store's list changed: every row is read again.
    void reloadRows();
    /// Sets one of the editor's fields as typed.
    void setField(QString& field, const QString& value);
    /// The editor opened, moved or closed, with its fields already set.
    void editorMoved();

private:
    int m_editingRole;
};

} // namespace Orv
