// Text for a terminal or a text file. A body's name, a file's name or an argument can hold
// control characters (a name is any 15 bytes of its file); written raw, an escape sequence
// among them would act on the terminal that shows it: clear the screen, move the cursor,
// retitle the window.
#pragma once

#include <string>
#include <string_view>

namespace sferion {

// The text with every control character written out as \xNN: those below a space, DEL and
// the C1 controls U+0080–U+009F (NN their code). Everything else, a backslash included, is
// left as it is, so that a text without control characters comes back byte for byte.
std::string EscapeControls(std::string_view text);

}  // namespace sferion
