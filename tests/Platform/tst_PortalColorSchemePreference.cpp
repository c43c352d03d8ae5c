// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop portal's colour-scheme setting, read from a fake portal on a
// private session bus.

#include "OrvTest.h"
#include "Platform/linux/PortalColorSchemePreference.h"
#include "PrivateSessionBus.h"
#include "ScopedEnvironmentVariable.h"

#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using Orv::ColorScheme;
using OptionalScheme = std::optional<ColorScheme>;

// Checks how a colour-scheme preference follows the desktop setting, from its first asynchronous
// read through later change signals to the fallback used when no portal answers. Every test gets a
// fresh private bus with a fake portal on it, then builds the preference on a connection to that
// bus. Fake and test share one thread, so the portal's answers arrive only while the event loop
// runs; the waiting comparisons provide that, and a plain comparison right after a call sees the
// state before any new message.
Q_DECLARE_METATYPE(OptionalScheme)

namespace {

// The Settings interface of org.freedesktop.portal.Desktop, holding one
// appearance setting; `Read` answers NotFound while it is unset.
class FakePortalSettings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit FakePortalSettings(QDBusConnection bus)
        : m_bus(std::move(bus)) {}

    // Exports the object before claiming the name, so that a client that sees the name also finds
    // the object behind it. If the export fails, the name is not claimed.
    bool publish() {
        return m_bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                                    QDBusConnection::ExportAllSlots |
                                        QDBusConnection::ExportAllSignals) &&
               m_bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
    }

    // Read when a request is served, not when the preference is built. Empty gives the NotFound
    // error.
    std::optional<QVariant> colorScheme;

    // Only sends the signal: colorScheme stays as it was, so a later Read would still return the
    // old value.
    void change(const QString& group, const QString& key, const QVariant& value) {
        Q_EMIT SettingChanged(group, key, QDBusVariant(value));
    }

public Q_SLOTS:
    // As the real portal does, the value comes wrapped in a second variant.
    QDBusVariant Read(const QString& group, const QString& key) {
        if (group == u"org.freedesktop.appearance" && key == u"color-scheme" && colorScheme)
            return QDBusVariant(QVariant::fromValue(QDBusVariant(*colorScheme)));
        // An error reply sent by hand suppresses the automatic one, so the empty value returned
        // below never reaches the caller.
        sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                       QStringLiteral("Requested setting not found"));
        return {};
    }

Q_SIGNALS:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QDBusConnection m_bus;
};

} // namespace

class PortalColorSchemePreferenceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and each data row, so no setting or announcement carries over
    // from one to the next.
    void init() {
        m_bus = std::make_unique<Orv::Testing::PrivateSessionBus>();
        QVERIFY(m_bus->isValid());
        m_portal = std::make_unique<FakePortalSettings>(m_bus->connect());
        QVERIFY(m_portal->publish());
    }
    // The fake goes before the bus it is connected to. A test may already have dropped it;
    // resetting an empty pointer does nothing.
    void cleanup() {
        m_portal.reset();
        m_bus.reset();
    }

    void initialRead_data() {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<OptionalScheme>("expected");
        QTest::newRow("prefer dark") << QVariant(1u) << OptionalScheme(ColorScheme::Dark);
        QTest::newRow("prefer light") << QVariant(2u) << OptionalScheme(ColorScheme::Light);
    }
    void initialRead() {
        QFETCH(QVariant, setting);
        QFETCH(OptionalScheme, expected);
        m_portal->colorScheme = setting;
        Orv::PortalColorSchemePreference preference(m_bus->connect());
        QVERIFY(!preference.preferredColorScheme()); // the answer comes later
        int changes = 0;
        // Setting the handler after construction loses nothing, as the reply cannot be handled
        // before the wait below runs the event loop.
        preference.setChangeHandler(this, [&] { ++changes; });
        QTRY_COMPARE(changes, 1);
        QCOMPARE(preference.preferredColorScheme(), expected);
    }

    void settingChanged_isFollowed() {
        // Zero equals the empty state the preference starts in, so the first read reports no
        // change and adds no entry to the list.
        m_portal->colorScheme = QVariant(0u); // no preference
        Orv::PortalColorSchemePreference preference(m_bus->connect());
        QList<OptionalScheme> seen;
        preference.setChangeHandler(this, [&] { seen.append(preference.preferredColorScheme()); });

        // Announcements of other settings, and of the same value, change nothing.
        m_portal->change(u"org.freedesktop.appearance"_qs, u"accent-color"_qs, QVariant(1u));
        m_portal->change(u"org.gnome.desktop.interface"_qs, u"color-scheme"_qs, QVariant(1u));
        m_portal->change(u"org.freedesktop.appearance"_qs, u"color-scheme"_qs, QVariant(1u));
        m_portal->change(u"org.freedesktop.appearance"_qs, u"color-scheme"_qs, QVariant(1u));
        m_portal->change(u"org.freedesktop.appearance"_qs, u"color-scheme"_qs, QVariant(2u));
        m_portal->change(u"org.freedesktop.appearance"_qs, u"color-scheme"_qs,
                         QVariant(u"dark"_qs)); // not a uint: no preference
        // Six signals give three entries: two name another key or group, and the second 1 repeats
        // Dark. What remains is 1, 2 and the string, seen as Dark, Light and empty. Signals from
        // one sender keep their order, so a wrongly accepted early one would show up in the list.
        QTRY_COMPARE(seen.size(), 3);
        QCOMPARE(seen, (QList<OptionalScheme>{ColorScheme::Dark, ColorScheme::Light, {}}));
    }

    void missingSetting_meansNoPreferenceUntilOneIsAnnounced() {
        Orv::PortalColorSchemePreference preference(m_bus->connect());
        int changes = 0;
        preference.setChangeHandler(this, [&] { ++changes; });
        // Sent before the event loop has served the first Read, so the announced value must hold
        // whether or not the NotFound reply has come in.
        m_portal->change(u"org.freedesktop.appearance"_qs, u"color-scheme"_qs, QVariant(1u));
        QTRY_COMPARE(changes, 1);
        QCOMPARE(preference.preferredColorScheme(), OptionalScheme(ColorScheme::Dark));
    }

    // A plain window manager has no portal: the setting Orv writes tells,
    // read through (the fake) gsettings, and each write of Orv's is followed.
    void withoutAPortal_theSettingOrvWritesIsFollowed_data() {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<OptionalScheme>("expected");
        QTest::newRow("dark") << QByteArray("'prefer-dark'") << OptionalScheme(ColorScheme::Dark);
        QTest::newRow("light") << QByteArray("'prefer-light'")
                               << OptionalScheme(ColorScheme::Light);
    }
    void withoutAPortal_theSettingOrvWritesIsFollowed() {
        QFETCH(QByteArray, setting);
        QFETCH(OptionalScheme, expected);
        // Destroying the fake takes its object off the bus before the preference asks, so no
        // portal answers the read.
        m_portal.reset();
        QTemporaryDir keys;
        // The file's name is the group and the key with a space between them, and its content is
        // the quoted value, such as 'prefer-dark'. Closing it flushes the text before anything
        // reads it.
        QFile key(keys.filePath(u"org.gnome.desktop.interface color-scheme"_qs));
        QVERIFY(key.open(QIODevice::WriteOnly));
        key.write(setting + '\n');
        key.close();
        // PATH holds the fixtures folder alone, so an installed gsettings cannot be picked up
        // instead. Both variables must be set before the preference is built and last until it is
        // gone.
        const Orv::Testing::ScopedEnvironmentVariable path(
            "PATH",
            QFile::encodeName(qEnvironmentVariable("ORV_SOURCE_DIR") + u"/tests/fixtures"_qs));
        const Orv::Testing::ScopedEnvironmentVariable folder("ORV_TEST_GSETTINGS_DIR",
                                                             QFile::encodeName(keys.path()));
        Orv::PortalColorSchemePreference preference(m_bus->connect());
        QTRY_COMPARE(preference.preferredColorScheme(), expected);
        // Without a portal a noted write counts at once, hence the plain comparisons. The file
        // still holds the row's value, so the empty result can only come from the note.
        preference.noteWrittenScheme(std::nullopt);
        QCOMPARE(preference.preferredColorScheme(), OptionalScheme());
        preference.noteWrittenScheme(ColorScheme::Dark);
        QCOMPARE(preference.preferredColorScheme(), OptionalScheme(ColorScheme::Dark));
    }

    void withAPortal_writesWaitForItsAnnouncement() {
        m_portal->colorScheme = QVariant(2u);
        Orv::PortalColorSchemePreference preference(m_bus->connect());
        // Waiting for Light first makes sure the portal has answered before the write is noted.
        QTRY_COMPARE(preference.preferredColorScheme(), OptionalScheme(ColorScheme::Light));
        preference.noteWrittenScheme(ColorScheme::Dark);
        // The noted Dark must not show yet: with a portal present, the value stays Light until the
        // signal with 1 arrives.
        QCOMPARE(preference.preferredColorScheme(), OptionalScheme(ColorScheme::Light));
        m_portal->change(u"org.freedesktop.appearance"_qs, u"color-scheme"_qs, QVariant(1u));
        QTRY_COMPARE(preference.preferredColorScheme(), OptionalScheme(ColorScheme::Dark));
    }

private:
    // Declared before the portal, so that destruction in reverse order also ends the portal first,
    // as cleanup does.
    std::unique_ptr<Orv::Testing::PrivateSessionBus> m_bus;
    std::unique_ptr<FakePortalSettings> m_portal;
};

ORV_TEST_MAIN(PortalColorSchemePreferenceTest)
#include "tst_PortalColorSchemePreference.moc"
