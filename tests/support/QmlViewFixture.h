// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QTest>
#include <QUrl>
#include <QVariantMap>

#include <memory>

namespace Orv::Testing {

/// Shows one QML component in a window of its own, for view tests under the
/// offscreen platform (or X11):
///
///     QmlViewFixture view;
///     QVERIFY2(view.load("import Orv.ViewKit\nShortcutBadge {}",
///                        {{"modifiers", int(Qt::ControlModifier)}, {"key", int(Qt::Key_K)}}),
///              qPrintable(view.errors()));
///     auto* label = view.find(u"orv.shortcutBadge.label"_qs);
///     view.keyClick(Qt::Key_Down);
///     view.saveScreenshot(u"badge"_qs);
///
/// The engine finds Orv's static QML modules (import path "qrc:/qt/qml"); the
/// test still links each module's plugin and names it with
/// `Q_IMPORT_QML_PLUGIN`. Screenshots go to `$ORV_SCREENSHOT_DIR`, else to
/// "screenshots/<test program>" in the build folder, named with "@2x" when the
/// window draws at twice the density (run the program with
/// QT_SCALE_FACTOR=2 for that). Main thread.
class QmlViewFixture {
public:
    QmlViewFixture();
    ~QmlViewFixture();
    QmlViewFixture(const QmlViewFixture&) = delete;
    QmlViewFixture& operator=(const QmlViewFixture&) = delete;

    /// The engine, to install services before `load`.
    QQmlEngine& engine() { return *m_engine; }

    /// Creates the component written in `qml` (with its imports) with
    /// `properties` (the required ones included) as the window's content,
    /// `size` large, or its implicit size, or the size it gives itself, when
    /// `size` is empty; shows the
    /// window and waits until it is exposed. False on failure, with the
    /// reasons in `errors()`. Replaces what was loaded before.
    bool load(const QByteArray& qml, const QVariantMap& properties = {}, QSize size = {});
    /// As `load`, from the QML file at `path`.
    bool loadFile(const QString& path, const QVariantMap& properties = {}, QSize size = {});
    /// As `load`, from `url` (a renderer's "qrc:/qt/qml/..." address).
    bool loadUrl(const QUrl& url, const QVariantMap& properties = {}, QSize size = {});

    /// The loaded item; null before a successful load.
    QQuickItem* root() const { return m_root; }
    /// The window showing it.
    QQuickWindow* window() const { return m_window.get(); }
    /// The first item under the root (the root included) whose `objectName`
    /// is `objectName`, searching visual children (list delegates included)
    /// and object children; null if none.
    QQuickItem* find(const QString& objectName) const;
    /// Every such item, in tree order.
    QList<QQuickItem*> findAll(const QString& objectName) const;

    /// Presses and releases `key` in the window.
    void keyClick(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    /// Types `text`, one key click per character.
    void keyClicks(const QString& text);

    /// The window's density: 1, or 2 under QT_SCALE_FACTOR=2.
    qreal devicePixelRatio() const;
    /// Draws a frame and returns it, in device pixels.
    QImage grab();
    /// Grabs a frame and writes it as `name`.png (`name`@2x.png at density
    /// 2) to the screenshot folder; returns the file's path, empty on failure.
    QString saveScreenshot(const QString& name);
    /// The screenshot folder (created on first use).
    static QString screenshotFolder();

    /// The reasons of the last failed load.
    QString errors() const { return m_errors; }

private:
    bool create(class QQmlComponent& component, const QVariantMap& properties, QSize size);

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QPointer<QQuickItem> m_root;
    QString m_errors;
};

/// In a `_data` function: the column "theme" with the rows "light" and
/// "dark", for a view test run once in each theme.
inline void addThemeRows() {
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << QStringLiteral("light");
    QTest::newRow("dark") << QStringLiteral("dark");
}

/// Every item under `root` (itself included) whose `objectName` is
/// `objectName`, in the visual tree or not yet in it (a Loader's source);
/// for views a test did not load through the fixture, such as a program's
/// window.
QList<QQuickItem*> findItems(QQuickItem* root, const QString& objectName);

} // namespace Orv::Testing
