// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"

#include <QString>
#include <QVariant>

namespace Orv {

// recipe: begin result
/// One face: its name over the face itself, drawn by the "exampleKaomojiFace"
/// renderer. Return pastes the face into the application under the panel
/// ("example.kaomoji.paste"). Immutable; main thread only.
class FaceResult final : public SearchResult {
public:
    /// The face `face` ("¯\_(ツ)_/¯") called `name` ("shrug").
    FaceResult(QString name, QString face);

    /// A `FaceRowData` of the name and the face.
    QVariant rowData() const override;
    /// "example.kaomoji." and the name.
    QString id() const override;
    /// The name.
    QString title() const override;
    /// The face.
    std::optional<QString> subtitle() const override;
    /// The "face.smiling" symbol.
    ResultIcon icon() const override;
    /// "example.kaomoji.paste" with the face.
    CommandInvocation primaryInvocation() const override;
    /// "Paste".
    QString primaryActionTitle() const override;
    /// "exampleKaomojiFace".
    std::optional<QString> rendererKey() const override;
    /// The name, with the face as its keyword.
    double score(const SearchQuery& query) const override;
    // recipe: end result

private:
    QString m_name;
    QString m_face;
};

} // namespace Orv
