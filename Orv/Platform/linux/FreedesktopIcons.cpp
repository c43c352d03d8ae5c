// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/FreedesktopIcons.h"

#include "Core/Storage/XdgBaseDirectories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

#include <future>
#include <mutex>
#include <thread>

namespace Orv {

namespace {

// Turns files, desktop entries and icon names into square images by way of the icon theme. The
// constructor settles Qt's theme settings, then IndexReading copies them and builds an index that
// the lookups share. A name goes through that index to a file, which renderIconFile draws; a
// desktop entry supplies either such a name or an absolute path. Inside, a null image means that
// the next candidate is tried, and fileIcon and applicationIcon end with a drawn sheet when none
// is left. The search lists name the user's folders before the system's.
QStringList iconSearchPaths() {
    QStringList paths{QDir::homePath() + QStringLiteral("/.icons")};
    paths << XdgBaseDirectories::dataHome() + QStringLiteral("/icons");
    for (const QString& dir : XdgBaseDirectories::dataDirs())
        paths << dir + QStringLiteral("/icons");
    return paths;
}

// These folders hold loose images outside any theme, so they are given to Qt as fallback paths,
// apart from the theme paths.
QStringList pixmapPaths() {
    QStringList paths;
    for (const QString& dir : XdgBaseDirectories::dataDirs())
        paths << dir + QStringLiteral("/pixmaps");
    return paths;
}

} // namespace

namespace {

// Draws the image file at `path` into a transparent square of `pixelSize`,
// centred, keeping its aspect ratio. Null when the file does not read.
QImage renderIconFile(const QString& path, int pixelSize) {
    QImage canvas(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels; without the fill they would show around an icon that
    // is not square.
    canvas.fill(Qt::transparent);
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ||
        path.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return {};
        QSizeF size = renderer.defaultSize();
        // An empty size has no aspect ratio to keep, so the drawing gets the whole square.
        if (size.isEmpty())
            size = QSizeF(pixelSize, pixelSize);
        // A 200 by 100 drawing at 48 pixels becomes 48 by 24 and is then placed 12 pixels from the
        // top.
        size.scale(pixelSize, pixelSize, Qt::KeepAspectRatio);
        const QRectF target(
            QPointF((pixelSize - size.width()) / 2, (pixelSize - size.height()) / 2), size);
        QPainter painter(&canvas);
        renderer.render(&painter, target);
        return canvas;
    }
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Small images are enlarged as well: 16 by 16 fills a 48 pixel square.
    image = image.scaled(pixelSize, pixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    painter.drawImage(
        QPointF((pixelSize - image.width()) / 2.0, (pixelSize - image.height()) / 2.0), image);
    return canvas;
}

// The Icon= value of the [Desktop Entry] group of the entry at `path`.
QString desktopEntryIcon(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header turns this off again, so an Icon key of a desktop action is
            // not taken for the entry's own.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(QLatin1String("Icon"))) {
            // Only spaces may stand between the key and the equals sign: "Icon = foo" gives "foo",
            // while "Icon[de]=foo" is passed over.
            const QString rest = line.mid(4).trimmed();
            if (rest.startsWith(QLatin1Char('=')))
                return rest.mid(1).trimmed();
        }
    }
    return {};
}

// A plain sheet, for the rare desktop that lacks even the generic icons: the
// callers promise an image.
QImage drawnGenericIcon(int pixelSize) {
    QImage canvas(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(120, 120, 120), qMax(1.0, pixelSize / 32.0)));
    painter.setBrush(QColor(245, 245, 245));
    // At 64 pixels the margin is 8, which puts a sheet of 40 by 48 at x 12, y 8.
    const qreal margin = pixelSize / 8.0;
    painter.drawRoundedRect(
        QRectF(margin * 1.5, margin, pixelSize - 3 * margin, pixelSize - 2 * margin), margin / 2,
        margin / 2);
    return canvas;
}

} // namespace

// Changes settings of QIcon that hold for the whole process, so it has to run before an
// IndexReading is made, which copies them once.
void FreedesktopIcons::setUpIconTheme() {
    const QString theme = QIcon::themeName();
    // hicolor is the fallback that other themes build on, so having only that counts as having no
    // theme.
    if (!theme.isEmpty() && theme != QLatin1String("hicolor"))
        return;
    QIcon::setThemeSearchPaths(iconSearchPaths());
    QIcon::setFallbackSearchPaths(pixmapPaths());
    QIcon::setFallbackThemeName(QStringLiteral("hicolor"));
    QIcon::setThemeName(QStringLiteral("Adwaita"));
}

// The index of the theme Qt uses, read once on a thread of its own: lookups
// from other threads never touch QIcon. It reads the themes' index files
// and caches, which the program's start need not wait for: the thread starts on the
// event loop's first turn, after the hot keys are held, or at the first
// lookup when that comes sooner; that lookup and the next wait for it.
class FreedesktopIcons::IndexReading {
public:
    // The captures are evaluated here, on the constructing thread; the task itself runs only after
    // `start`.
    IndexReading()
        : m_reading([theme = QIcon::themeName(), searchPaths = QIcon::themeSearchPaths(),
                     fallbackPaths = QIcon::fallbackSearchPaths()] {
            return IconThemeIndex(theme, searchPaths, fallbackPaths);
        })
        , m_index(m_reading.get_future()) {}
    // Destroying a std::thread that is still joinable ends the program. If `start` never ran there
    // is nothing to join; otherwise this waits for the reading to finish.
    ~IndexReading() {
        if (m_thread.joinable())
            m_thread.join();
    }
    IndexReading(const IndexReading&) = delete;
    IndexReading& operator=(const IndexReading&) = delete;

    void start() {
        // The timer and lookups on several threads may all come here; the task can be moved into a
        // thread only once.
        std::call_once(m_started, [this] { m_thread = std::thread(std::move(m_reading)); });
    }
    const IconThemeIndex& index() {
        start();
        // Blocks until the index is built. The reference points into the shared state, so it must
        // not outlive this object.
        return m_index.get();
    }

private:
    // Must stay declared before `m_index`, which takes its future from this task during
    // construction.
    std::packaged_task<IconThemeIndex()> m_reading;
    // Shared because a plain std::future gives its result only once, and each lookup asks again.
    std::shared_future<IconThemeIndex> m_index;
    std::once_flag m_started;
    std::thread m_thread;
};

FreedesktopIcons::FreedesktopIcons() {
    setUpIconTheme();
    m_index = std::make_shared<IndexReading>();
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // The weak pointer keeps the pending timer from prolonging the index's life: if it is gone
        // by then, no thread is started.
        QTimer::singleShot(0, application, [reading = std::weak_ptr(m_index)] {
            if (const auto index = reading.lock())
                index->start();
        });
    }
}

const IconThemeIndex& FreedesktopIcons::index() const {
    return m_index->index();
}

// An empty name returns before the index is touched, so it never waits for the reading. An unknown
// name and an unreadable file give null too.
QImage FreedesktopIcons::themeIcon(const QString& name, int pixelSize) const {
    if (name.isEmpty())
        return {};
    const auto path = index().lookup(name, pixelSize);
    return path ? renderIconFile(*path, pixelSize) : QImage();
}

// The order of `names` is the order of preference; a name whose file cannot be drawn is skipped
// like one the theme lacks.
QImage FreedesktopIcons::firstThemeIcon(const QStringList& names, int pixelSize) const {
    for (const QString& name : names) {
        QImage image = themeIcon(name, pixelSize);
        if (!image.isNull())
            return image;
    }
    return {};
}

QImage FreedesktopIcons::fileIcon(const QString& path, int pixelSize) const {
    const QFileInfo info(path);
    // A folder or desktop entry without a usable icon is not the end: it goes on to the MIME type
    // lookup below.
    if (info.isDir()) {
        QImage folder = firstThemeIcon(
            {QStringLiteral("folder"), QStringLiteral("inode-directory")}, pixelSize);
        if (!folder.isNull())
            return folder;
    } else if (info.suffix() == QLatin1String("desktop") && info.isFile()) {
        QImage entryIcon = iconFromDesktopEntry(path, pixelSize);
        if (!entryIcon.isNull())
            return entryIcon;
    }
    const QMimeType type = m_mimeTypes.mimeTypeForFile(path);
    // Goes from exact to general: the type's own names, those of its direct parents, then two
    // catch-all names.
    QStringList names{type.iconName(), type.genericIconName()};
    for (const QString& parent : type.parentMimeTypes()) {
        const QMimeType parentType = m_mimeTypes.mimeTypeForName(parent);
        names << parentType.iconName() << parentType.genericIconName();
    }
    names << QStringLiteral("text-x-generic") << QStringLiteral("unknown");
    QImage image = firstThemeIcon(names, pixelSize);
    return image.isNull() ? drawnGenericIcon(pixelSize) : image;
}

QImage FreedesktopIcons::applicationIcon(const QString& desktopId, int pixelSize) const {
    if (const auto entry = desktopEntryPath(desktopId)) {
        QImage image = iconFromDesktopEntry(*entry, pixelSize);
        if (!image.isNull())
            return image;
    }
    return genericApplicationIcon(pixelSize);
}

QImage FreedesktopIcons::iconFromDesktopEntry(const QString& entryPath, int pixelSize) const {
    const QString icon = desktopEntryIcon(entryPath);
    if (icon.isEmpty())
        return {};
    // An absolute path bypasses the theme and its index; any other value is looked up as an icon
    // name.
    if (QDir::isAbsolutePath(icon))
        return renderIconFile(icon, pixelSize);
    return themeIcon(icon, pixelSize);
}

QImage FreedesktopIcons::genericApplicationIcon(int pixelSize) const {
    QImage image = firstThemeIcon(
        {QStringLiteral("application-x-executable"), QStringLiteral("application-x-generic")},
        pixelSize);
    return image.isNull() ? drawnGenericIcon(pixelSize) : image;
}

std::optional<QString> FreedesktopIcons::desktopEntryPath(const QString& desktopId) {
    // An id is a file name, never a path: "../x" must not leave the folders.
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')))
        return std::nullopt;
    // The user's folder comes first, so an entry there hides a system entry with the same id.
    QStringList dirs{XdgBaseDirectories::dataHome()};
    dirs << XdgBaseDirectories::dataDirs();
    for (const QString& dir : std::as_const(dirs)) {
        const QString path =
            dir + QStringLiteral("/applications/") + desktopId + QStringLiteral(".desktop");
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

} // namespace Orv
