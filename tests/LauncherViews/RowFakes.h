// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A result for view tests whose every shown field is set by the test, its
// actions, and a view fixture with fake desktop icons.

#include "Core/Search/SearchResult.h"
#include "Platform/fake/FakeDesktopIcons.h"
#include "QmlViewFixture.h"
#include "ViewKit/ViewKitServices.h"

#include <QtQml/qqmlextensionplugin.h>

#include <memory>

namespace Orv::Testing {

/// A result that shows what the test gives it.
class ShownResult : public SearchResult {
public:
    explicit ShownResult(QString id, QString title = {})
        : m_id(std::move(id))
        , m_title(title.isEmpty() ? m_id : std::move(title)) {}

    QString id() const override { return m_id; }
    QString title() const override { return m_title; }
    std::optional<QString> subtitle() const override { return shownSubtitle; }
    ResultIcon icon() const override { return shownIcon; }
    CommandInvocation primaryInvocation() const override {
        return {CommandID(QStringLiteral("orv.test.run")), std::nullopt};
    }
    QString primaryActionTitle() const override {
        return actionTitle.isEmpty() ? SearchResult::primaryActionTitle() : actionTitle;
    }
    QList<ResultAction> actions() const override { return shownActions; }
    std::optional<QString> rendererKey() const override { return renderer; }
    QVariant rowData() const override { return shownRowData; }
    double score(const SearchQuery&) const override { return 100; }

    std::optional<QString> shownSubtitle;
    ResultIcon shownIcon;
    QString actionTitle;
    QList<ResultAction> shownActions;
    std::optional<QString> renderer;
    QVariant shownRowData;

private:
    QString m_id;
    QString m_title;
};

/// An action with a title, an optional symbol and shortcut.
inline ResultAction action(const QString& id, const QString& title,
                           std::optional<Qt::Key> shortcut = std::nullopt,
                           Qt::KeyboardModifiers modifiers = {},
                           std::optional<QString> symbol = std::nullopt) {
    ResultAction made;
    made.id = id;
    made.title = title;
    made.systemImage = std::move(symbol);
    made.shortcut = shortcut;
    made.modifiers = modifiers;
    made.invocation = {CommandID(id), std::nullopt};
    return made;
}

/// A view fixture whose symbols and file icons come from fake desktop icons.
inline std::unique_ptr<QmlViewFixture> viewWithFakeIcons() {
    auto view = std::make_unique<QmlViewFixture>();
    ViewKitServices::install(view->engine(), std::make_shared<FakeDesktopIcons>());
    return view;
}

} // namespace Orv::Testing
