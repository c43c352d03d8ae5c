// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Entry points for Orv's Qt Test executables. Each gives the whole executable
// its own TestEnvironment, TZ=UTC and an en_US default locale before the
// application object exists, and fails it on any warning the tests did not
// expect (see runTests).

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

namespace Orv::Testing {

/// Runs `test` as `QTest::qExec` does, then fails the run when a test function
/// let a warning or critical message through: a message a test expects is
/// taken with `QTest::ignoreMessage` or collected by a `LogCapture`. When the
/// command line names its own outputs (`-o`), the run is left as it is.
int runTests(QObject& test, int argc, char* argv[]);

} // namespace Orv::Testing

#define ORV_TEST_MAIN_IMPL(AppType, TestObject)                                                    \
    int main(int argc, char* argv[]) {                                                             \
        Orv::Testing::prepareTestProcess();                                                        \
        Orv::Testing::TestEnvironment environment;                                                 \
        AppType app(argc, argv);                                                                   \
        TestObject test;                                                                           \
        return Orv::Testing::runTests(test, argc, argv);                                           \
    }

/// A test without a display: QCoreApplication.
#define ORV_TEST_MAIN(TestObject) ORV_TEST_MAIN_IMPL(QCoreApplication, TestObject)

/// A test that needs a GUI application (offscreen or X11).
#define ORV_GUI_TEST_MAIN(TestObject) ORV_TEST_MAIN_IMPL(QGuiApplication, TestObject)
