// Start-up shared by the window tests: the program's own floating-point environment,
// surface format and application object, then the QtTest run.
#pragma once

#include <QSurfaceFormat>
#include <QTest>

#include "application.h"
#include "drawing_surface.h"
#include "fp_environment.h"

#define SFERION_GUI_TEST_MAIN(TestClass)                           \
  int main(int argc, char** argv) {                                \
    SetFloatingPointEnvironment();                                 \
    QSurfaceFormat::setDefaultFormat(RequestedSurfaceFormat());    \
    TApplication application(argc, argv);                          \
    TestClass test;                                                \
    return QTest::qExec(&test, argc, argv);                        \
  }
