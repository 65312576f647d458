// Start-up shared by the window tests: the program's own floating-point environment,
// surface format and application object, then the QtTest run. Settings go to a folder of
// the run's own, so that no test reads or changes the user's.
//
// The window tests are one program, gui_tests (tests/CMakeLists.txt): Qt and the window are
// linked once, not once a test. Each test's file ends in SFERION_GUI_TEST_MAIN(TestClass),
// which enters the class under the file's name; `gui_tests NAME [QtTest's options]` runs that
// one class, alone in its process, as its own program did.
#pragma once

#include <QTemporaryDir>
#include <QTest>

#include "app/application.h"
#include "app/program_start.h"

namespace sferion {

using TGuiTestRun = int (*)(int argc, char** argv);

// Enters `run` under the name of the file `file` (its name without folder and extension);
// true, for the initialiser of a static.
bool EnterGuiTest(const char* file, TGuiTestRun run);

template <typename TestClass>
int RunGuiTest(int argc, char** argv) {
  PrepareProgramStart();
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  TApplication application(argc, argv);
  TestClass test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace sferion

#define SFERION_GUI_TEST_MAIN(TestClass)                  \
  [[maybe_unused]] static const bool entered##TestClass = \
      sferion::EnterGuiTest(__FILE__, &sferion::RunGuiTest<TestClass>);
