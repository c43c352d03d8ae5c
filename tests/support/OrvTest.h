#pragma once

// Entry points for Orv's Qt Test executables. Each gives the whole executable
// its own TestEnvironment, TZ=UTC and an en_US default locale before the
// application object exists.

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>

#define ORV_TEST_MAIN_IMPL(AppType, TestObject)                                                    \
    int main(int argc, char* argv[]) {                                                             \
        Orv::Testing::prepareTestProcess();                                                        \
        Orv::Testing::TestEnvironment environment;                                                 \
        AppType app(argc, argv);                                                                   \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

/// A test without a display: QCoreApplication.
#define ORV_TEST_MAIN(TestObject) ORV_TEST_MAIN_IMPL(QCoreApplication, TestObject)

/// A test that needs a GUI application (offscreen or X11).
#define ORV_GUI_TEST_MAIN(TestObject) ORV_TEST_MAIN_IMPL(QGuiApplication, TestObject)
