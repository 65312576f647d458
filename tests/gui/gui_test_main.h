// Start-up shared by the window tests: the program's own floating-point environment,
// surface format and application object, then the QtTest run.
#pragma once

#include <QTest>

#include "app/application.h"
#include "app/program_start.h"

#define SFERION_GUI_TEST_MAIN(TestClass)           \
  int main(int argc, char** argv) {                \
    sferion::PrepareProgramStart();                \
    sferion::TApplication application(argc, argv); \
    TestClass test;                                \
    return QTest::qExec(&test, argc, argv);        \
  }
