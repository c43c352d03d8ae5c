// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRasterWindow>

namespace Orv {

/// One alignment guide of a panel drag: a thin window filled with the accent
/// colour. A line is a window of its own, because a screen-sized transparent
/// overlay paints black where no compositing manager runs. It takes neither
/// the keyboard nor clicks. Main thread only.
class GuideLineWindow final : public QRasterWindow {
    Q_OBJECT
public:
    GuideLineWindow();

    /// The line's colour.
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace Orv
