// SPDX-License-Identifier: GPL-3.0-or-later
#include "QmlViewFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QQmlComponent>
#include <QTest>

namespace Orv::Testing {

namespace {

// Adds an item before its descendants, and visual children before detached ones, which gives
// `findAll` its order.
void collect(QQuickItem* item, const QString& objectName, QList<QQuickItem*>& found) {
    if (item->objectName() == objectName && !found.contains(item))
        found << item;
    for (QQuickItem* child : item->childItems())
        collect(child, objectName, found);
    // Items that are not (yet) in the visual tree, such as a Loader's source.
    for (QQuickItem* child : item->findChildren<QQuickItem*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->parentItem())
            collect(child, objectName, found);
}

} // namespace

QList<QQuickItem*> findItems(QQuickItem* root, const QString& objectName) {
    QList<QQuickItem*> found;
    if (root)
        collect(root, objectName, found);
    return found;
}

QmlViewFixture::QmlViewFixture()
    : m_engine(std::make_unique<QQmlEngine>()) {
    // Qt 6.4 does not add the resource path of static QML modules by itself.
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

QmlViewFixture::~QmlViewFixture() {
    // The item goes while its window and engine still exist. `m_root` is a QPointer and turns null
    // by itself.
    delete m_root;
    // One more frame: the scene graph frees the textures of deleted images
    // (their pixmaps' textures) only while it synchronises, and a window
    // closed before that leaves them behind.
    if (m_window)
        m_window->grabWindow();
    m_window.reset();
}

bool QmlViewFixture::load(const QByteArray& qml, const QVariantMap& properties, QSize size) {
    QQmlComponent component(m_engine.get());
    // Inline text has no file, so this address is its base: relative URLs resolve against it, and
    // errors name it.
    component.setData(qml, QUrl(QStringLiteral("qrc:/orv-test/FixtureView.qml")));
    return create(component, properties, size);
}

bool QmlViewFixture::loadFile(const QString& path, const QVariantMap& properties, QSize size) {
    return loadUrl(QUrl::fromLocalFile(path), properties, size);
}

bool QmlViewFixture::loadUrl(const QUrl& url, const QVariantMap& properties, QSize size) {
    QQmlComponent component(m_engine.get(), url);
    return create(component, properties, size);
}

bool QmlViewFixture::create(QQmlComponent& component, const QVariantMap& properties, QSize size) {
    // The old item and window go first, so a component that fails to compile or create leaves
    // `root()` and `window()` null rather than showing the previous view.
    delete m_root;
    m_window.reset();
    m_errors.clear();
    if (component.isError()) {
        m_errors = component.errorString();
        return false;
    }
    // The properties are set before creation completes, as QML's required properties demand.
    QObject* object = component.createWithInitialProperties(properties, m_engine->rootContext());
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        // Creation can fail in two ways: the component reports errors, or it made an object that
        // is no Item, such as a plain QtObject.
        m_errors = component.isError() ? component.errorString()
                                       : QStringLiteral("the component is not an Item");
        delete object;
        return false;
    }
    m_root = item;
    // A QSize is empty when either side is zero or less, so an implicit size of 200x0 falls
    // through to the item's own width and height. Rounding up keeps fractions visible: 40.2
    // becomes 41.
    if (size.isEmpty())
        size = QSize(qCeil(item->implicitWidth()), qCeil(item->implicitHeight()));
    if (size.isEmpty())
        size = QSize(qCeil(item->width()), qCeil(item->height()));
    if (size.isEmpty())
        size = QSize(100, 100);
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(size);
    // This sets only the visual parent. The window does not own the item, which is why the fixture
    // deletes `m_root` itself.
    item->setParentItem(m_window->contentItem());
    item->setSize(size);
    m_window->show();
    // Spins the event loop until the platform exposes the window, so tests can draw and send keys
    // as soon as a load succeeds.
    if (!QTest::qWaitForWindowExposed(m_window.get())) {
        m_errors = QStringLiteral("the window was never exposed");
        return false;
    }
    return true;
}

QQuickItem* QmlViewFixture::find(const QString& objectName) const {
    const QList<QQuickItem*> items = findAll(objectName);
    // The first match in tree order wins when several items share the name.
    return items.isEmpty() ? nullptr : items.first();
}

QList<QQuickItem*> QmlViewFixture::findAll(const QString& objectName) const {
    return findItems(m_root, objectName);
}

void QmlViewFixture::keyClick(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(m_window.get(), key, modifiers);
}

void QmlViewFixture::keyClicks(const QString& text) {
    // Qt 6.4 has no keyClicks for a QWindow.
    for (const QChar character : text)
        QTest::keyClick(m_window.get(), character.toLatin1());
}

qreal QmlViewFixture::devicePixelRatio() const {
    return m_window ? m_window->effectiveDevicePixelRatio() : 1.0;
}

QImage QmlViewFixture::grab() {
    return m_window ? m_window->grabWindow() : QImage();
}

QString QmlViewFixture::screenshotFolder() {
    QString folder = qEnvironmentVariable("ORV_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        // Used only without ORV_SCREENSHOT_DIR. With ORV_BINARY_DIR set to "/build", a program
        // called "badge_test" writes to "/build/screenshots/badge_test".
        const QString build = qEnvironmentVariable("ORV_BINARY_DIR", QDir::currentPath());
        folder = build + QStringLiteral("/screenshots/") +
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    }
    QDir().mkpath(folder);
    return folder;
}

QString QmlViewFixture::saveScreenshot(const QString& name) {
    const QImage image = grab();
    // The image is null when nothing is loaded, since `grab` then has no window to draw.
    if (image.isNull())
        return {};
    const QString suffix = devicePixelRatio() > 1.5 ? QStringLiteral("@2x") : QString();
    const QString path =
        screenshotFolder() + QLatin1Char('/') + name + suffix + QStringLiteral(".png");
    return image.save(path) ? path : QString();
}

} // namespace Orv::Testing
