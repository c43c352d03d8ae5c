// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/MarkdownBlockModel.h"
#include "OrvTest.h"

#include <QAbstractItemModelTester>

using namespace Qt::StringLiterals;
using Orv::MarkdownBlockModel;

// A new text changes only the rows of the blocks that changed, so the items
// of the others stay while a reply streams in; the rows always equal the
// blocks of the text.
class MarkdownBlockModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changesOnlyWhatChanged_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("changes");
        // Three blocks, which the rows below name by index: the heading is 0, the paragraph 1 and
        // the item 2.
        const QString three = u"# Title\n\nFirst paragraph.\n\n- item"_s;
        QTest::newRow("from nothing") << QString() << three << QStringList{u"insert 0-2"_s};
        QTest::newRow("the last block grows")
            << three << three + u" grows"_s << QStringList{u"change 2"_s};
        QTest::newRow("a block is added")
            << three << three + u"\n\nMore."_s << QStringList{u"insert 3"_s};
        QTest::newRow("a block in the middle changes")
            << three << u"# Title\n\nOther paragraph.\n\n- item"_s << QStringList{u"change 1"_s};
        QTest::newRow("a paragraph becomes a code block as its fence arrives")
            << u"Intro.\n\n```"_s << u"Intro.\n\n```cpp\nint x;\n```"_s
            << QStringList{u"change 1"_s};
        QTest::newRow("blocks go") << three << u"# Title"_s << QStringList{u"remove 1-2"_s};
        QTest::newRow("the same text") << three << three << QStringList{};
    }
    void changesOnlyWhatChanged() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, changes);
        MarkdownBlockModel model;
        // Attached before the first setRaw(), so it checks the model's signals and indexes through
        // both updates; the QtTest mode turns what it finds into a failure of this test.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setRaw(before);
        QStringList log;
        // Connected only after the first text is set, so the log holds just what the second one
        // causes. Its entries must match in order and number, which also rules out a needless
        // change signal for an untouched row.
        connect(&model, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex&, int first, int last) {
                    log << u"insert "_s + range(first, last);
                });
        connect(&model, &QAbstractItemModel::rowsRemoved, this,
                [&](const QModelIndex&, int first, int last) {
                    log << u"remove "_s + range(first, last);
                });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [&](const QModelIndex& top, const QModelIndex& bottom) {
                    log << u"change "_s + range(top.row(), bottom.row());
                });
        // No row expects this entry, so a model that reset itself instead of updating its rows
        // would fail here, even with the right content at the end.
        connect(&model, &QAbstractItemModel::modelReset, this, [&] { log << u"reset"_s; });
        model.setRaw(after);
        QCOMPARE(log, changes);
        QVariantList rows;
        // Signals alone don't prove the content, so the rows are read back and compared with the
        // maps built straight from the new text.
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.index(row).data(Qt::UserRole);
        QCOMPARE(rows, MarkdownBlockModel::blockMaps(after));
    }

private:
    // A single row prints as "2", several as "0-2"; both ends are inclusive, as in the signals of
    // the model.
    static QString range(int first, int last) {
        return first == last ? QString::number(first)
                             : QString::number(first) + u'-' + QString::number(last);
    }
};

ORV_TEST_MAIN(MarkdownBlockModelTest)
#include "tst_MarkdownBlockModel.moc"
