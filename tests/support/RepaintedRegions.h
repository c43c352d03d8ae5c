// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QRegion>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QString>

#include <cstdio>
#include <functional>

namespace Orv::Testing {

/// The region the software scene graph paints in each frame, while it exists.
/// Qt's software renderer reports every frame it paints as a debug line of
/// the category "qt.scenegraph.softwarecontext.renderer" ("render
/// QRegion(...) ..."): this turns the category on and reads those lines
/// instead of printing them; other messages go on to the handler installed
/// before. For the offscreen platform, whose windows draw with the software
/// scene graph. Main thread; one at a time.
///
///     RepaintedRegions painted;
///     QCOMPARE(painted.by(*view.window(), [&] { row->setProperty("result", next); }),
///              QRegion(rowRect));
class RepaintedRegions {
public:
    RepaintedRegions() {
        s_current = this;
        m_previous = qInstallMessageHandler(&RepaintedRegions::handle);
        QLoggingCategory::setFilterRules(QStringLiteral("%1.debug=true").arg(category()));
    }
    ~RepaintedRegions() {
        QLoggingCategory::setFilterRules(QStringLiteral("%1.debug=false").arg(category()));
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    RepaintedRegions(const RepaintedRegions&) = delete;
    RepaintedRegions& operator=(const RepaintedRegions&) = delete;

    /// What each frame painted so far, oldest first; frames that painted
    /// nothing are left out.
    QList<QRegion> frames() const { return m_frames; }

    /// What `window` paints in the first frame that paints anything after
    /// `change`, once what it had pending before is drawn; empty if no
    /// frame paints within a few seconds.
    QRegion by(QQuickWindow& window, const std::function<void()>& change) {
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.update();
        swapped.wait();
        m_frames.clear();
        change();
        for (int frame = 0; frame < 10 && m_frames.isEmpty(); ++frame) {
            if (!swapped.wait())
                break;
        }
        return m_frames.value(0);
    }

private:
    static QString category() { return QStringLiteral("qt.scenegraph.softwarecontext.renderer"); }

    // "render QRegion(x,y wxh) …" for one rectangle, "render QRegion(size=N,
    // bounds=(x,y wxh) - [(x,y wxh), …]) …" for more, "render QRegion(null) …"
    // for none.
    static QRegion parse(const QString& message) {
        static const QRegularExpression rect(QStringLiteral("(-?\\d+),(-?\\d+) (\\d+)x(\\d+)"));
        QRegion region;
        const qsizetype end = message.indexOf(QLatin1Char(']'));
        const QString rects = end >= 0 ? message.left(end) : message;
        auto matches = rect.globalMatch(rects);
        if (message.contains(QStringLiteral("size=")) && matches.hasNext())
            matches.next(); // the bounds
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            region += QRect(match.captured(1).toInt(), match.captured(2).toInt(),
                            match.captured(3).toInt(), match.captured(4).toInt());
            if (end < 0)
                break; // one rectangle; the numbers after it are timings
        }
        return region;
    }

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        RepaintedRegions* self = s_current;
        if (self && type == QtDebugMsg && context.category &&
            QLatin1String(context.category) == category()) {
            if (message.startsWith(QStringLiteral("render QRegion("))) {
                const QRegion painted = parse(message);
                if (!painted.isEmpty())
                    self->m_frames.append(painted);
            }
            return;
        }
        const QtMessageHandler previous = self ? self->m_previous : nullptr;
        if (previous)
            previous(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }

    inline static RepaintedRegions* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QList<QRegion> m_frames;
};

} // namespace Orv::Testing
