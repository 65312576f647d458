#include "model/body_name.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace sferion {

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
    if (handle_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("No converter from ") + from + " to " + to);
  }
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much of [in, in + inLeft) as fits; returns errno of the stop, 0 when all went.
  int Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
    char* src = const_cast<char*>(in);
    const std::size_t result = iconv(handle_, &src, &inLeft, &out, &outLeft);
    in = src;
    return result == static_cast<std::size_t>(-1) ? errno : 0;
  }

 private:
  iconv_t handle_;
};

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;  // a stray continuation byte counts as one character
}

// The first `count` characters of a UTF-8 text.
std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t taken = 0; taken < count && at < text.size(); ++taken)
    at += Utf8SequenceLength(static_cast<unsigned char>(text[at]));
  return text.substr(0, std::min(at, text.size()));
}

}  // namespace

TShortName EncodeName(std::string_view utf8) {
  // One byte per character in the code page, so 15 characters fill the 15 bytes; the
  // 255-character limit of the cell text is therefore never reached here.
  const std::string_view text = FirstCharacters(utf8, sizeof(TShortName::Chars));
  Converter converter("CP1251", "UTF-8");
  TShortName name;
  const char* in = text.data();
  std::size_t inLeft = text.size();
  char* out = name.Chars;
  std::size_t outLeft = sizeof(name.Chars);
  while (inLeft > 0 && outLeft > 0) {
    const int stop = converter.Convert(in, inLeft, out, outLeft);
    if (stop == EILSEQ || stop == EINVAL) {
      const std::size_t skip = std::min(inLeft, Utf8SequenceLength(static_cast<unsigned char>(*in)));
      in += skip;
      inLeft -= skip;
      *out++ = NameDefaultChar;
      --outLeft;
    } else if (stop != 0) {
      break;
    }
  }
  name.Length = static_cast<std::uint8_t>(out - name.Chars);
  return name;
}

std::string DecodeName(const TShortName& name) {
  Converter converter("UTF-8", "CP1251");
  const std::size_t length = std::min<std::size_t>(name.Length, sizeof(name.Chars));
  std::string text(length * 3, '\0');  // every Windows-1251 character is at most 3 UTF-8 bytes
  const char* in = name.Chars;
  std::size_t inLeft = length;
  char* out = text.data();
  std::size_t outLeft = text.size();
  while (inLeft > 0) {
    const int stop = converter.Convert(in, inLeft, out, outLeft);
    if (stop == 0 || stop == E2BIG) break;
    // The one byte the code page leaves undefined becomes the replacement character.
    ++in;
    --inLeft;
    static constexpr char replacement[] = "\xEF\xBF\xBD";
    std::copy(replacement, replacement + 3, out);
    out += 3;
    outLeft -= 3;
  }
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

}  // namespace sferion
