// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/ClaudeFolders.h"

#include <QDir>

namespace Orv {

using namespace Qt::StringLiterals;

// Derives the tool's paths from one root, looked up again on each call, so a changed home folder
// moves them all together.
QString ClaudeFolders::root() {
    return QDir::homePath() + u"/.claude"_s;
}

QString ClaudeFolders::agents() {
    return root() + u"/agents"_s;
}

QString ClaudeFolders::projects() {
    return root() + u"/projects"_s;
}

QString ClaudeFolders::credentialsFile() {
    return root() + u"/.credentials.json"_s;
}

} // namespace Orv
