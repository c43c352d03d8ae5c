// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Orv.Clipboard
import Orv.ViewKit

// The last row of a long clipboard listing: the kit's load-more row that,
// being made, loads the next page. The list makes a row as its view nears
// it, and keeps this row across searches (its result keeps its id), so it
// asks once each time it is added and reached, never on a refresh.
LoadMoreRow {
    id: row

    ClipboardCommandRunner {
        id: commands
    }

    Component.onCompleted: {
        if (row.showsLoadMore)
            commands.run("orv.clipboard.loadMore")
    }
}
