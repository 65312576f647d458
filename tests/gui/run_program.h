// The program itself as a child process, for what only a start shows: the command line and
// its help. The test target names the program in SFERION_PROGRAM.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <utility>

namespace sferion {

// The program started with `arguments`: its status and what it printed.
inline std::pair<int, QString> RunProgram(const QStringList& arguments) {
  QProcess program;
  program.start(SFERION_PROGRAM, arguments);
  program.waitForFinished(20000);
  return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError())};
}

}  // namespace sferion
