// The main of gui_tests: runs the window test its first argument names. A test that starts
// its program again (a child with another environment) names no test; the child runs the one
// its parent ran, which SFERION_GUI_TEST passes down.
#include "tests/gui/gui_test_main.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace sferion {

namespace {

std::map<std::string, TGuiTestRun>& GuiTests() {
  static std::map<std::string, TGuiTestRun> tests;
  return tests;
}

}  // namespace

bool EnterGuiTest(const char* file, TGuiTestRun run) {
  const std::string name = std::filesystem::path(file).stem().string();
  if (!GuiTests().emplace(name, run).second) {
    std::fprintf(stderr, "gui_tests: two window tests are named %s\n", name.c_str());
    std::abort();
  }
  return true;
}

}  // namespace sferion

int main(int argc, char** argv) {
  const auto& tests = sferion::GuiTests();
  std::string name;
  if (argc > 1 && tests.contains(argv[1])) {
    name = argv[1];
    setenv("SFERION_GUI_TEST", argv[1], 1);
    argv[1] = argv[0];  // QtTest takes its options after the program's name
    --argc;
    ++argv;
  } else if (const char* parent = std::getenv("SFERION_GUI_TEST")) {
    name = parent;
  }
  if (!tests.contains(name)) {
    std::fprintf(stderr, "usage: gui_tests TEST [QtTest's options]; the tests:");
    for (const auto& test : tests) std::fprintf(stderr, " %s", test.first.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  return tests.at(name)(argc, argv);
}
