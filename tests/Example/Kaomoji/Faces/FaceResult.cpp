// SPDX-License-Identifier: GPL-3.0-or-later
#include "Kaomoji/Faces/FaceResult.h"

#include "Kaomoji/Faces/FaceRowData.h"
#include "Kaomoji/Faces/PasteFaceCommand.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Presents one name and face to the search: the two strings set here feed the row data, the texts,
// the score and the argument of the paste command.
FaceResult::FaceResult(QString name, QString face)
    : m_name(std::move(name))
    , m_face(std::move(face)) {}

// recipe: begin resultRowData
QVariant FaceResult::rowData() const {
    return QVariant::fromValue(FaceRowData{.name = m_name, .face = m_face});
}
// recipe: end resultRowData

QString FaceResult::id() const {
    // Built from the name alone, so names must differ between faces for ids to differ.
    return u"example.kaomoji."_s + m_name;
}

QString FaceResult::title() const {
    return m_name;
}

std::optional<QString> FaceResult::subtitle() const {
    return m_face;
}

ResultIcon FaceResult::icon() const {
    return ResultIcon::systemSymbol(u"face.smiling"_s);
}

// recipe: begin resultInvocation
CommandInvocation FaceResult::primaryInvocation() const {
    // PasteFaceCommand::perform reads this argument back as a QString, so both ends must agree on
    // the type.
    return {PasteFaceCommand::commandID, AnyCommandArgument(m_face)};
}
// recipe: end resultInvocation

QString FaceResult::primaryActionTitle() const {
    return u"Paste"_s;
}

std::optional<QString> FaceResult::rendererKey() const {
    // Must match the key installFaces registers FaceRow.qml under.
    return u"exampleKaomojiFace"_s;
}

double FaceResult::score(const SearchQuery& query) const {
    return titleAndSubtitleScore(query);
}

} // namespace Orv
