// The initial-data file under libFuzzer: the input is the file, loaded as the window loads
// it. Bytes 0 and 1 of the header, which the format leaves free, pick the table's decimal
// separator and the slider position of the steps.
//
// What must hold:
//  - a file loads exactly when it has a whole header and at most MaxBodies records after
//    it, with one body per whole record, and is refused with the message the user sees
//    otherwise;
//  - written back, a loaded file is its own bytes up to what the format leaves free: the
//    header's first 28 bytes (zeros), a name length above 15 (15), the bytes past a name's
//    length (zeros) and a trailing fragment (dropped); and reading what was written gives
//    the same bodies;
//  - through the table's rows (each number cell keeping its value, as a freshly loaded
//    table does) and saved, it is the same file again, but for a name the table cannot
//    show as it is: an empty name is shown, and so saved, as one space, and the byte
//    Windows-1251 leaves undefined comes back as the default character;
//  - read from the texts the table shows, the first bodies show the same texts again;
//  - a few steps of the first bodies with every step variant the processor runs, and with
//    the step written out plainly (tests/reference_step.h), give the bits of the extended
//    code.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "data/body_table.h"
#include "data/initial_data_file.h"
#include "data/load_save.h"
#include "model/advance_bodies.h"
#include "model/body_name.h"
#include "model/fp_environment.h"
#include "model/gravity.h"
#include "model/gravity_filtered.h"
#include "model/step_variants.h"
#include "tests/reference_step.h"

using namespace sferion;

namespace {

constexpr std::string_view Separators[] = {".", ",", "\xD9\xAB"};
constexpr std::size_t HeaderFreeBytes = 28;
constexpr std::size_t NameLengthAt = offsetof(TAstrel, Name);
constexpr std::size_t NameCharsAt = NameLengthAt + 1;
constexpr std::size_t NameSize = sizeof(TShortName::Chars);
constexpr char UndefinedByte = '\x98';  // the one byte Windows-1251 leaves without a character

std::string folder;  // on a memory file system where there is one: every input is written three times
std::string inputPath, outputPath;

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "nb_file_fuzz: %s\n", what);
  std::abort();
}

void RemoveFolder() {
  ::unlink(inputPath.c_str());
  ::unlink(outputPath.c_str());
  ::rmdir(folder.c_str());
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Require(static_cast<bool>(out.flush()), "the input could not be written to a file");
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool SameBits(const TAstrels& a, const TAstrels& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TAstrel)) == 0);
}

// The file as the writer gives it back: whole records only, the free bytes as it writes them.
std::string WrittenForm(std::string_view file) {
  std::string bytes(file.substr(0, file.size() / RecordSize * RecordSize));
  std::fill_n(bytes.begin(), HeaderFreeBytes, '\0');
  for (std::size_t at = RecordSize; at < bytes.size(); at += RecordSize) {
    const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(bytes[at + NameLengthAt]), NameSize);
    bytes[at + NameLengthAt] = static_cast<char>(length);
    std::fill(bytes.begin() + at + NameCharsAt + length, bytes.begin() + at + NameCharsAt + NameSize, '\0');
  }
  return bytes;
}

// The written form after the table: the names as the name cell gives them back.
std::string TableForm(std::string bytes) {
  for (std::size_t at = RecordSize; at < bytes.size(); at += RecordSize) {
    char* name = bytes.data() + at + NameCharsAt;
    const std::size_t length = static_cast<unsigned char>(bytes[at + NameLengthAt]);
    if (length == 0) {
      bytes[at + NameLengthAt] = 1;
      name[0] = ' ';
    }
    std::replace(name, name + length, UndefinedByte, '?');
  }
  return bytes;
}

void CheckLoadRefused(std::size_t size) {
  try {
    LoadInitialData(inputPath);
  } catch (const InOutError& error) {
    const std::string expected = size < RecordSize
                                     ? "Read beyond end of file"
                                     : "The file holds " + std::to_string(size / RecordSize - 1) + " bodies; at most " +
                                           std::to_string(MaxBodies) + " can be loaded";
    Require(error.what() == expected, "a refused file is refused with another message");
    return;
  }
  Require(false, "a file without a header, or with too many bodies, loads");
}

void CheckSteps(const TAstrels& start, float dt, int steps) {
  TAstrels extended = start, plain = start;
  // Every fast variant the processor runs, on one thread and on two.
  struct Fast {
    const TStepVariantEntry* Entry;
    int Threads;
    TAstrels Bodies;
  };
  std::vector<Fast> variants;
  for (const TStepVariantEntry& entry : StepVariants())
    if (entry.Variant != TStepVariant::X87 && entry.Supported())
      for (const int threads : {1, 2}) variants.push_back({&entry, threads, start});
  // AVX-512's rule at width 16 over plain arrays, which every processor runs.
  const TPortablePass* directed = nullptr;
  for (const TPortablePass& pass : PortablePasses())
    if (pass.Directed && !pass.Weakened && pass.Width == 16) directed = &pass;
  Require(directed != nullptr, "the kernel over plain arrays has no width 16 with directed rounding");
  TAstrels portable = start;
  for (int step = 0; step < steps; ++step) {
    AdvanceBodiesWith(TStepVariant::X87, 1, extended, dt);
    ReferenceAdvanceBodies(plain, dt);
    Require(SameBits(plain, extended), "the extended step differs from the step written out plainly");
    for (Fast& fast : variants) {
      AdvanceBodiesWith(fast.Entry->Variant, fast.Threads, fast.Bodies, dt);
      if (!SameBits(fast.Bodies, extended)) {
        std::fprintf(stderr, "nb_file_fuzz: step %d with %.*s on %d thread(s)\n", step + 1,
                     static_cast<int>(fast.Entry->Name.size()), fast.Entry->Name.data(), fast.Threads);
        Require(false, "a step variant gives other bits than the extended code");
      }
    }
    AdvanceBodiesWithPass(directed->Pass, portable, dt);
    Require(SameBits(portable, extended),
            "the kernel over plain arrays at width 16 gives other bits than the extended code");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetFloatingPointEnvironment();
  std::string base = "/dev/shm";
  if (::access(base.c_str(), W_OK) != 0) base = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  std::string pattern = base + "/nb_file_fuzz.XXXXXX";
  Require(::mkdtemp(pattern.data()) != nullptr, "no temporary folder");
  folder = pattern;
  inputPath = folder + "/input.nb";
  outputPath = folder + "/output.nb";
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  WriteBytes(inputPath, file);
  if (size < RecordSize || size / RecordSize - 1 > MaxBodies) {
    CheckLoadRefused(size);
    return 0;
  }
  const InitialData loaded = LoadInitialData(inputPath);
  Require(loaded.Bodies.size() == size / RecordSize - 1, "a body more or less than the file has records");

  const std::string written = WrittenForm(file);
  Require(InitialDataBytes(loaded.Observer, loaded.Bodies) == written, "the records written differ from the file");
  WriteInitialData(outputPath, loaded.Observer, loaded.Bodies);
  Require(ReadBytes(outputPath) == written, "the file written differs from the file loaded");
  const InitialData again = LoadInitialData(outputPath);
  Require(InitialDataBytes(again.Observer, again.Bodies) == written, "the file written reads as other bodies");

  const std::string_view separator = Separators[data[0] % std::size(Separators)];
  std::vector<TableRow> rows, shownRows;
  std::vector<TColor> colors;
  for (const TAstrel& body : loaded.Bodies) {
    rows.push_back(FilledRow(body, separator));
    shownRows.emplace_back(rows.back().Texts);
    colors.push_back(body.Color);
  }
  SaveInitialData(outputPath, loaded.Observer, rows, colors, separator);
  Require(ReadBytes(outputPath) == TableForm(written), "the file saved from the table differs from the file loaded");

  // The texts and the steps take the first bodies only: past the extended code's first block
  // of partners (64) and two AVX2 groups more. Rows are read one by one and a larger set
  // reaches no other code of the step, while their texts and steps would take most of the
  // time of every large input.
  constexpr std::size_t FewBodies = 72;
  const std::size_t few = std::min(loaded.Bodies.size(), FewBodies);
  shownRows.resize(few);
  colors.resize(few);
  const TAstrels shown = BodiesFromRows(shownRows, colors, separator);
  const InitialData saved = LoadInitialData(outputPath);
  for (std::size_t k = 0; k < few; ++k) {
    RowTexts expected = shownRows[k].Texts;
    expected[1] = DecodeName(saved.Bodies[k].Name);  // as the table form has it
    Require(RowFromBody(shown[k], separator) == expected, "the texts read back show other texts");
  }

  const TAstrels stepped(loaded.Bodies.begin(), loaded.Bodies.begin() + few);
  const int slider = 1 + data[1] % 100;
  CheckSteps(stepped, StepLength(slider), few <= 16 ? 3 : 1);
  return 0;
}
