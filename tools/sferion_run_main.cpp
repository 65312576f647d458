#include <fcntl.h>
#include <unistd.h>

#include <iostream>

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
  return RunSferion(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                    TProgressOptions{.ToTerminal = ::isatty(STDERR_FILENO) == 1}, films);
}
