// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a clipboard history of COUNT entries into the store folder under
// XDG_DATA_HOME, through the store itself, as a user's copies would have
// made it: texts of a line to a few kilobytes (every 25th a page of code),
// and every tenth an image, a 1280 × 720 screenshot-like PNG. With EXPORT_DIR,
// every entry is also written there as "NNNN.txt" or "NNNN.png", oldest
// first, so another clipboard manager can be given the same copies.
//
//   orv-clipboard-history-seed COUNT [EXPORT_DIR]
#include "Clipboard/History/ClipboardStore.h"
#include "ClipboardHistoryFolder.h"
#include "Core/Async/SystemClock.h"
#include "FixedSeedRandom.h"

#include <QBuffer>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <QUuid>

#include <array>
#include <cstdio>

using namespace Orv;
using namespace Qt::StringLiterals;

namespace {

QString words(Bench::FixedSeedRandom& random, std::uint32_t count) {
    static constexpr std::array vocabulary{"build", "cache",  "const",  "return", "window",
                                           "query", "result", "thread", "image",  "path",
                                           "value", "error",  "list",   "model",  "paste"};
    QString text;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i > 0)
            text += i % 12 == 0 ? u'\n' : u' ';
        text += QString::fromLatin1(vocabulary[random.below(vocabulary.size())]);
    }
    return text;
}

// A screenshot-like image: a few flat panels and lines of "text".
QByteArray screenshot(Bench::FixedSeedRandom& random) {
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(int(random.below(360)), 30, 240));
    QPainter painter(&image);
    for (int panel = 0; panel < 6; ++panel)
        painter.fillRect(int(random.below(1100)), int(random.below(600)),
                         80 + int(random.below(400)), 40 + int(random.below(300)),
                         QColor::fromHsv(int(random.below(360)), 80, 200));
    painter.setPen(Qt::black);
    for (int line = 0; line < 30; ++line)
        painter.drawText(20, 20 + line * 22, words(random, 10).replace(u'\n', u' '));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool exportEntry(const QString& folder, int number, const QString& suffix,
                 const QByteArray& bytes) {
    if (folder.isEmpty())
        return true;
    QFile file(folder + u'/' + QString::number(number).rightJustified(4, u'0') + suffix);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool counted = false;
    const int count = arguments.value(1).toInt(&counted);
    if (!counted || count <= 0 || count > ClipboardStore::historyLimit) {
        std::fprintf(stderr, "usage: orv-clipboard-history-seed COUNT (1 to %d) [EXPORT_DIR]\n",
                     int(ClipboardStore::historyLimit));
        return 2;
    }
    const QString exportDir = arguments.value(2);
    if (!exportDir.isEmpty() && !QDir().mkpath(exportDir))
        qFatal("cannot make %s", qPrintable(exportDir));

    SystemClock clock;
    ClipboardStore store(clock);
    if (!Bench::waitForClipboardLoad(store))
        qFatal("the clipboard history was never read");
    Bench::FixedSeedRandom random;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Oldest first: each capture goes to the front.
    for (int number = 0; number < count; ++number) {
        const QDateTime at = now.addSecs(-60 * (count - number));
        const ClipboardEntry entry{
            QUuid::createUuid(), ClipboardEntry::Kind::Text, std::nullopt, std::nullopt, at, false};
        if (number % 10 == 5) {
            const QByteArray png = screenshot(random);
            if (!QCoro::waitFor(store.addImage(entry, png)) ||
                !exportEntry(exportDir, number, u".png"_s, png))
                qFatal("cannot write image %d", number);
            continue;
        }
        ClipboardEntry text = entry;
        text.text = number % 25 == 0 ? words(random, 400 + random.below(400))
                                     : words(random, 2 + random.below(30));
        // Numbered, so no two copies fold into one.
        text.text->append(u' ' + QString::number(number));
        if (!exportEntry(exportDir, number, u".txt"_s, text.text->toUtf8()))
            qFatal("cannot export text %d", number);
        store.add(text);
    }
    Bench::settleClipboardStore();
    QThreadPool::globalInstance()->waitForDone();
    std::printf("%lld entries\n", static_cast<long long>(store.entries().size()));
    return store.entries().size() == count ? 0 : 1;
}
