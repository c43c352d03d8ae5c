// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/MarkdownViewSupport.h"

#include "Conversation/Markdown/MarkdownFonts.h"

#include <QDesktopServices>

#include <algorithm>

namespace Orv {

// Gives QML the markdown views' fonts, colours, table widths and link opening. The object holds no
// state, so its methods can be called in any order: fonts are passed on to MarkdownFonts, colours
// and counts are worked out from the arguments alone. A link passes through isOpenableLink()
// before it reaches the desktop.
MarkdownViewSupport::MarkdownViewSupport(QObject* parent)
    : QObject(parent) {}

QFont MarkdownViewSupport::font(qreal size, int weight, bool monospaced) const {
    const auto fontWeight = QFont::Weight(weight);
    return monospaced ? MarkdownFonts::monospaced(size, fontWeight)
                      : MarkdownFonts::system(size, fontWeight);
}

QFont MarkdownViewSupport::headingFont(int level) const {
    return MarkdownFonts::headingFont(level);
}

QFont MarkdownViewSupport::chatHeadingFont(int level) const {
    return MarkdownFonts::chatHeadingFont(level);
}

QColor MarkdownViewSupport::withOpacity(QColor color, qreal opacity) const {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// Replaces the alpha that withOpacity() scales: for a colour at 0.5 and an opacity of 0.5, this
// gives 0.5 and withOpacity() gives 0.25.
QColor MarkdownViewSupport::atOpacity(QColor color, qreal opacity) const {
    color.setAlphaF(float(opacity));
    return color;
}

int MarkdownViewSupport::columnCount(const QStringList& headers, const QVariantList& rows) const {
    qsizetype count = headers.size();
    for (const QVariant& row : rows)
        count = std::max(count, row.toStringList().size());
    return int(count);
}

// A relative link has an empty scheme, so it is refused like any scheme off the list.
bool MarkdownViewSupport::isOpenableLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto");
}

bool MarkdownViewSupport::openLink(const QString& link) const {
    const QUrl url(link, QUrl::StrictMode);
    if (!isOpenableLink(url))
        return false;
    return QDesktopServices::openUrl(url);
}

} // namespace Orv
