// Films of the view: frames of pixels written as an MP4 (H.264) or an animated GIF.
// Qt-free; the window's recording dialog and the headless runner both write through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sferion {

enum class TVideoKind {
  Mp4,  // H.264 (libx264), yuv420p: plays in browsers, presentation programs and phones
  Gif,  // animated, looping forever; a fixed colour cube with ordered dithering
};

// How the bytes of one pixel lie in memory.
enum class TPixelLayout {
  Rgba,  // R, G, B, A (QImage::Format_RGBA8888, glReadPixels with GL_RGBA)
  Bgra,  // B, G, R, A (QImage::Format_RGB32 and Format_ARGB32 on a little-endian machine)
  Rgb,   // R, G, B (QImage::Format_RGB888)
};

// The largest frame side, and the most frames per second, a film may have (a GIF's fewer:
// players slow faster GIFs down).
inline constexpr int MaxVideoSide = 8192;
int MaxVideoFps(TVideoKind kind);

// The kind a file name asks for by its extension (.mp4, .gif, in any case), if any.
std::optional<TVideoKind> VideoKindOfPath(const std::string& path);

// The film's frame size for frames of width × height: an MP4 has even sides, so an odd one
// loses its last column or row; a GIF keeps the size.
int VideoSide(TVideoKind kind, int side);

class TVideoWriter;

// What kind of failure stopped a film, for a window to word in its own language; the plain
// English words stay in Error for the runner's messages.
enum class TFilmFault {
  None,
  FolderMissing,   // the folder the film would go in is not there
  DiskFull,        // no room left, or the user's quota is used up
  FileTooLarge,    // larger than the file system takes
  NotWritable,     // no permission, a read-only file or file system
  IsFolder,        // the name is a folder's
  NotRegularFile,  // a device, a FIFO, ...: not a file a film can take the place of
  OutOfMemory,     // the encoder could not have the memory its frames take
  Other,           // anything else; Error has the system's or the encoder's words
};

// What Open gives: a writer, or why there is none (Fault, and Error in plain lower-case words).
struct TVideoOpening {
  std::unique_ptr<TVideoWriter> Writer;
  std::string Error;
  TFilmFault Fault = TFilmFault::None;
};

// Writes one film. The frames go to a temporary file beside `path` (TFileReplacement's), which
// takes the film's name only when Finish succeeds: a writer destroyed before that (a cancelled
// recording) or one that failed leaves no file, and a file that was there before stays as it was.
// Not thread-safe; one writer is used from one thread at a time.
class TVideoWriter {
 public:
  // Frames are width × height pixels (1 ... 8192 each), shown `fps` per second (1 ... 120;
  // a GIF 1 ... 50, since players slow faster GIFs down). The error says why in plain words:
  // "the folder ... does not exist", "permission denied", "disk full", ...
  static TVideoOpening Open(const std::string& path, TVideoKind kind, int width, int height, int fps,
                            TPixelLayout layout = TPixelLayout::Rgba);

  ~TVideoWriter();
  TVideoWriter(const TVideoWriter&) = delete;
  TVideoWriter& operator=(const TVideoWriter&) = delete;

  // Adds one frame: `pixels` is its top row, `stride` the bytes from one row to the next (a
  // negative stride reads rows upwards, as glReadPixels leaves them with the pointer on the
  // last row). False after a failure, with Error() saying why; the writer then takes no more
  // frames and Finish fails as well.
  bool AddFrame(const std::uint8_t* pixels, std::ptrdiff_t stride);

  // Writes what the encoder still holds and brings the whole film to the disk, short of giving
  // it its name: what may fail for want of room has failed by then. False, with Error(), when
  // that failed; no file is left then. No frame may be added after it.
  bool Prepare();
  // Prepares the film where that was not done, and gives it its name. False, with Error(),
  // when that failed; no file is left then. A second call returns the first one's answer.
  bool Finish();
  // Whether Finish writes into the file itself (see TFileReplacement::CommitsInPlace) rather
  // than renaming the finished film over it.
  bool CommitsInPlace() const;

  // Why the last call failed, in plain lower-case words; empty while all went well.
  const std::string& Error() const;
  // Its kind; None while all went well.
  TFilmFault Fault() const;

  int Frames() const;  // frames added so far
  TVideoKind Kind() const;
  int Width() const;   // of the film (see VideoSide)
  int Height() const;  // of the film

  struct TState;

 private:
  explicit TVideoWriter(std::unique_ptr<TState> state);
  std::unique_ptr<TState> state_;
};

}  // namespace sferion
