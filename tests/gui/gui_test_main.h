// Start-up shared by the window tests: the program's own floating-point environment,
// surface format and application object, then the QtTest run. Settings go to a folder of
// the run's own, so that no test reads or changes the user's.
#pragma once

#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "app/program_start.h"

#define SFERION_GUI_TEST_MAIN(TestClass)                  \
  int main(int argc, char** argv) {                       \
    sferion::PrepareProgramStart();                       \
    QTemporaryDir settings;                               \
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8()); \
    sferion::TApplication application(argc, argv);        \
    TestClass test;                                       \
    return QTest::qExec(&test, argc, argv);               \
  }
