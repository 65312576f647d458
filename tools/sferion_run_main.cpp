#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "data/file_replacement.h"
#include "tools/runner.h"
#ifdef SFERION_FILMS
#include "tools/view_film.h"
#endif

using namespace sferion;

int main(int argc, char** argv) {
  // A closed standard stream keeps its number taken, by a descriptor that refuses every
  // write: a file the run opens must not get it and take the report or the messages. Each
  // open takes the lowest free number, so the streams are seen to in order.
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream)
    if (::fcntl(stream, F_GETFD) < 0 && ::open("/dev/null", O_RDONLY) < 0) break;
  RemoveTemporariesOnSignals();
  TFilmMaker films;
#ifdef SFERION_FILMS
  films = MakeViewFilm;
#endif
  // For the tests only: with SFERION_TEST_COMMIT_FD naming a socket the run was given, the run
  // stops after the first of its outputs is committed, says so with a byte and goes on once
  // one comes back, so that a test sends it a signal there and no sooner or later.
  TBetweenCommits betweenCommits;
  if (const char* test = std::getenv("SFERION_TEST_COMMIT_FD"))
    betweenCommits = [fd = std::atoi(test)]() mutable {
      char byte = 0;
      if (fd >= 0 && ::write(fd, &byte, 1) == 1) (void)!::read(fd, &byte, 1);
      fd = -1;
    };
  return RunSferion(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                    TProgressOptions{.ToTerminal = ::isatty(STDERR_FILENO) == 1}, films, betweenCommits);
}
