// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/ContributionRegistry.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;

namespace {

class StubProvider : public Orv::SearchProvider {
public:
    StubProvider(QString id, int priority)
        : m_id(std::move(id))
        , m_priority(priority) {}

    QString id() const override { return m_id; }
    int priority() const override { return m_priority; }
    QCoro::Task<Orv::SearchResultList> search(Orv::SearchQuery) override { co_return {}; }

private:
    QString m_id;
    int m_priority;
};

// Providers named "id:priority", registered in list order; the id's suffix
// tells two providers with one id apart in the expectations.
struct Registration {
    QString id;
    int priority;
};

} // namespace

class ContributionRegistryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void activeProviders_data() {
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QList<int>>("expectedOrder");
        // Registered: 0 apps 100, 1 files 50, 2 calc 100, 3 files 10, 4 system 70.
        QTest::newRow("none disabled: largest first, ties in registration order")
            << QStringList() << QList<int>{0, 2, 4, 1, 3};
        QTest::newRow("one id removes every provider with it")
            << QStringList{u"orv.files"_s} << QList<int>{0, 2, 4};
        QTest::newRow("unknown id has no effect")
            << QStringList{u"orv.nothing"_s} << QList<int>{0, 2, 4, 1, 3};
        QTest::newRow("several") << QStringList{u"orv.apps.search"_s, u"orv.system"_s}
                                 << QList<int>{2, 1, 3};
    }

    void activeProviders() {
        QFETCH(QStringList, disabled);
        QFETCH(QList<int>, expectedOrder);
        const QList<Registration> registrations = {
            {u"orv.apps.search"_s, 100}, {u"orv.files"_s, 50},  {u"orv.calculator"_s, 100},
            {u"orv.files"_s, 10},        {u"orv.system"_s, 70},
        };
        Orv::ContributionRegistry registry;
        QList<std::shared_ptr<Orv::SearchProvider>> registered;
        for (const Registration& each : registrations) {
            registered.append(std::make_shared<StubProvider>(each.id, each.priority));
            registry.registerProvider(registered.last());
        }

        QList<std::shared_ptr<Orv::SearchProvider>> expected;
        for (int index : expectedOrder)
            expected.append(registered.at(index));
        QVERIFY(registry.activeProviders(QSet<QString>(disabled.cbegin(), disabled.cend())) ==
                expected);
        QVERIFY(registry.providers() == registered);
    }

    void renderers_laterKeyReplaces() {
        Orv::ContributionRegistry registry;
        QVERIFY(registry.renderers().isEmpty());
        registry.registerRenderer(u"orvClipboardRow"_s, QUrl(u"qrc:/old/ClipboardRow.qml"_s));
        registry.registerRenderer(u"calculator"_s, QUrl(u"qrc:/CalculatorRow.qml"_s));
        registry.registerRenderer(u"orvClipboardRow"_s, QUrl(u"qrc:/new/ClipboardRow.qml"_s));
        QCOMPARE(registry.renderers().size(), 2);
        QCOMPARE(registry.renderers().value(u"orvClipboardRow"_s),
                 QUrl(u"qrc:/new/ClipboardRow.qml"_s));
    }
};

ORV_TEST_MAIN(ContributionRegistryTest)
#include "tst_ContributionRegistry.moc"
