#include "data/video_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "data/file_replacement.h"
#include "data/in_out_error.h"

namespace sferion {

namespace fs = std::filesystem;

namespace {

constexpr int MaxSide = MaxVideoSide;
constexpr int MaxFps = 120;
// A GIF counts time in hundredths of a second, and players show frames shorter than two of
// them at a tenth: a faster GIF would play slower than asked.
constexpr int MaxGifFps = 50;

// The GIF's colours: 6 levels of red, 7 of green (the eye tells greens apart best) and 6 of
// blue. Black and the pure colours are in the cube, so a black sky stays black and does not
// shimmer; the shades of a lit sphere and the anti-aliased edges of labels are dithered.
constexpr int RedLevels = 6, GreenLevels = 7, BlueLevels = 6;
constexpr int CubeColours = RedLevels * GreenLevels * BlueLevels;  // 252 of the 256

// Ordered (Bayer) dithering rather than error diffusion: the pattern stays where it is from
// one frame to the next, so still parts of the picture stay still, and the GIF encoder only
// stores what moved.
constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int Level(int value, int levels, int threshold) {
  // floor(value·(levels−1)/255 + (2·threshold+1)/32): below one step for black, so that 0
  // stays 0 and 255 stays the top level.
  return (value * (levels - 1) * 32 + (2 * threshold + 1) * 255) / (255 * 32);
}

std::uint8_t LevelValue(int level, int levels) {
  return static_cast<std::uint8_t>((level * 255 + (levels - 1) / 2) / (levels - 1));
}

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The plain words of a libav failure met while writing `path`.
std::string AvWords(int error, const std::string& path) {
  if (error < 0 && error > -4096) {
    const int number = AVUNERROR(error);
    // The system's errors come through as negative error numbers.
    if (number != 0 && std::strerror(number) != nullptr) return SystemErrorWords(number, path);
  }
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return LowerCase(text);
}

// The kind of a system error met while writing.
TFilmFault FaultOfSystem(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return TFilmFault::FolderMissing;
    case ENOSPC:
    case EDQUOT:
      return TFilmFault::DiskFull;
    case EFBIG:
    case EOVERFLOW:
      return TFilmFault::FileTooLarge;
    case EACCES:
    case EPERM:
    case EROFS:
      return TFilmFault::NotWritable;
    case EISDIR:
      return TFilmFault::IsFolder;
    case ENOMEM:
      return TFilmFault::OutOfMemory;
    default:
      return TFilmFault::Other;
  }
}

// The kind of a libav failure: the system's errors by their number, the rest its own.
TFilmFault AvFault(int error) {
  if (error < 0 && error > -4096 && AVUNERROR(error) != 0 && std::strerror(AVUNERROR(error)) != nullptr)
    return FaultOfSystem(AVUNERROR(error));
  return TFilmFault::Other;
}

AVPixelFormat AvLayout(TPixelLayout layout) {
  switch (layout) {
    case TPixelLayout::Bgra:
      return AV_PIX_FMT_BGRA;
    case TPixelLayout::Rgb:
      return AV_PIX_FMT_RGB24;
    case TPixelLayout::Rgba:
      break;
  }
  return AV_PIX_FMT_RGBA;
}

// libx264 tells of an allocation that failed on the standard error itself, past the logging
// that is silenced, and only "generic error in an external library" comes back. While the
// encoder works its standard error goes to a file of its own instead, which tells the
// failure that was a want of memory from the others.
class TEncoderWords {
 public:
  TEncoderWords() : file_(::memfd_create("sferion-encoder", MFD_CLOEXEC)) {}
  ~TEncoderWords() {
    if (file_ >= 0) ::close(file_);
  }
  TEncoderWords(const TEncoderWords&) = delete;
  TEncoderWords& operator=(const TEncoderWords&) = delete;

  // What the encoder writes meanwhile goes to the file, which starts empty.
  class TListening {
   public:
    explicit TListening(const TEncoderWords& words) {
      if (words.file_ < 0 || ::ftruncate(words.file_, 0) != 0) return;
      ::lseek(words.file_, 0, SEEK_SET);
      saved_ = ::dup(STDERR_FILENO);
      if (saved_ >= 0) ::dup2(words.file_, STDERR_FILENO);
    }
    ~TListening() {
      if (saved_ < 0) return;
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
    TListening(const TListening&) = delete;
    TListening& operator=(const TListening&) = delete;

   private:
    int saved_ = -1;
  };

  // Whether the encoder said an allocation failed, the last time it was listened to.
  bool SaidOutOfMemory() const {
    if (file_ < 0) return false;
    char text[4096] = {};
    const ssize_t read = ::pread(file_, text, sizeof text - 1, 0);
    return read > 0 && std::strstr(text, "malloc of size") != nullptr;
  }

 private:
  int file_;
};

}  // namespace

struct TVideoWriter::TState {
  TVideoKind Kind = TVideoKind::Mp4;
  int InWidth = 0, InHeight = 0;  // of the frames given
  int Width = 0, Height = 0;      // of the film
  int Fps = 0;
  TPixelLayout Layout = TPixelLayout::Rgba;
  std::string Path;  // as the caller named it, for messages
  // Where the frames go until the film is whole, and what then gives it the film's name.
  std::unique_ptr<TFileReplacement> File;

  AVFormatContext* Format = nullptr;
  AVCodecContext* Codec = nullptr;
  AVStream* Stream = nullptr;
  SwsContext* Scale = nullptr;
  AVFrame* Frame = nullptr;
  AVPacket* Packet = nullptr;
  std::vector<std::uint8_t> Rgb;  // a GIF frame before its colours are picked
  TEncoderWords EncoderWords;

  int Frames = 0;
  bool Failed = false;
  bool Prepared = false, Finished = false;
  bool HeaderWritten = false, TrailerWritten = false;
  std::string Error;
  TFilmFault Fault = TFilmFault::None;

  ~TState() {
    if (Codec) avcodec_free_context(&Codec);
    if (Format) {
      CloseFilm();
      avformat_free_context(Format);
    }
    sws_freeContext(Scale);
    av_frame_free(&Frame);
    av_packet_free(&Packet);
    File.reset();
  }

  // Some muxers (the GIF one) let go of what they hold only in their trailer: a film given up
  // has one written all the same, into the temporary about to go, before its file is closed.
  void CloseFilm() {
    if (!Format || !Format->pb) return;
    if (HeaderWritten && !TrailerWritten) {
      TrailerWritten = true;
      av_write_trailer(Format);
    }
    avio_closep(&Format->pb);
  }

  bool Fail(std::string why, TFilmFault fault = TFilmFault::Other) {
    Failed = true;
    Error = std::move(why);
    Fault = fault;
    // The half-written film goes at once, not only when the writer does.
    CloseFilm();
    File.reset();
    return false;
  }
  bool FailSystem(int error) { return Fail(SystemErrorWords(error, Path), FaultOfSystem(error)); }
  bool FailFile(const InOutError& error) {
    return Fail(error.Plain(), error.SystemError() != 0 ? FaultOfSystem(error.SystemError()) : TFilmFault::Other);
  }
  bool FailAv(int error) {
    if (error == AVERROR(ENOMEM) || EncoderWords.SaidOutOfMemory()) return FailMemory();
    return Fail(AvWords(error, Path), AvFault(error));
  }
  bool FailMemory() {
    return Fail("not enough memory to encode a film of " + std::to_string(Width) + "×" + std::to_string(Height),
                TFilmFault::OutOfMemory);
  }

  // The film's staging, by the one writer that replaces files: a temporary beside the film, or
  // where a rename would lose something (several names, a folder that takes no new files) a
  // staging file copied into the film itself once it is whole.
  bool StageFile() {
    try {
      File = std::make_unique<TFileReplacement>(Path);
    } catch (const InOutError& error) {
      return FailFile(error);
    }
    return true;
  }

  bool CheckTarget() {
    struct stat info;
    if (::stat(Path.c_str(), &info) != 0) {
      if (errno != ENOENT) return FailSystem(errno);
      std::error_code error;
      const fs::path folder = fs::absolute(Path, error).parent_path();
      if (error || !fs::is_directory(folder, error))
        return Fail("the folder " + folder.string() + " does not exist", TFilmFault::FolderMissing);
      return true;
    }
    if (S_ISDIR(info.st_mode)) return FailSystem(EISDIR);
    // A rename would put a regular file in the place of a device or a FIFO.
    if (!S_ISREG(info.st_mode)) return Fail("not a regular file", TFilmFault::NotRegularFile);
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Fail("read-only file", TFilmFault::NotWritable);
    if (::access(Path.c_str(), W_OK) != 0) return FailSystem(errno);
    return true;
  }

  bool OpenEncoder() {
    const bool gif = Kind == TVideoKind::Gif;
    const AVOutputFormat* container = av_guess_format(gif ? "gif" : "mp4", nullptr, nullptr);
    const AVCodec* codec = gif ? avcodec_find_encoder(AV_CODEC_ID_GIF) : avcodec_find_encoder_by_name("libx264");
    if (!container || !codec)
      return Fail(gif ? "this FFmpeg has no GIF encoder" : "this FFmpeg has no H.264 encoder (libx264)");
    if (avformat_alloc_output_context2(&Format, container, nullptr, ("file:" + File->StagingPath()).c_str()) < 0 ||
        !Format)
      return FailMemory();
    Stream = avformat_new_stream(Format, nullptr);
    Codec = avcodec_alloc_context3(codec);
    Frame = av_frame_alloc();
    Packet = av_packet_alloc();
    if (!Stream || !Codec || !Frame || !Packet) return FailMemory();

    Codec->width = Width;
    Codec->height = Height;
    Codec->time_base = AVRational{1, Fps};
    Codec->framerate = AVRational{Fps, 1};
    Codec->pix_fmt = gif ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_YUV420P;
    AVDictionary* options = nullptr;
    if (!gif) {
      // Sharp dots on black: a constant quality good enough that they keep their edges, and a
      // key frame every few seconds, so that a player can jump about the film.
      Codec->gop_size = std::max(1, 5 * Fps);
      Codec->color_range = AVCOL_RANGE_MPEG;
      Codec->colorspace = AVCOL_SPC_SMPTE170M;
      Codec->color_primaries = AVCOL_PRI_SMPTE170M;
      Codec->color_trc = AVCOL_TRC_SMPTE170M;
      av_dict_set(&options, "preset", "medium", 0);
      av_dict_set(&options, "crf", "18", 0);
      av_dict_set(&options, "profile", "high", 0);
    }
    if (Format->oformat->flags & AVFMT_GLOBALHEADER) Codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int result = 0;
    {
      const TEncoderWords::TListening listening(EncoderWords);
      result = avcodec_open2(Codec, codec, &options);
    }
    av_dict_free(&options);
    if (result == AVERROR(ENOMEM) || (result < 0 && EncoderWords.SaidOutOfMemory())) return FailMemory();
    if (result < 0) return Fail("the encoder refused the film: " + AvWords(result, Path), AvFault(result));
    result = avcodec_parameters_from_context(Stream->codecpar, Codec);
    if (result < 0) return FailAv(result);
    Stream->time_base = Codec->time_base;
    Stream->avg_frame_rate = AVRational{Fps, 1};

    result = avio_open(&Format->pb, Format->url, AVIO_FLAG_WRITE);
    if (result < 0) return FailAv(result);
    AVDictionary* muxing = nullptr;
    // The index goes to the front, so that a film put on a web page starts before it is all there.
    if (!gif) av_dict_set(&muxing, "movflags", "+faststart", 0);
    result = avformat_write_header(Format, &muxing);
    av_dict_free(&muxing);
    if (result < 0) return FailAv(result);
    HeaderWritten = true;

    Frame->format = Codec->pix_fmt;
    Frame->width = Width;
    Frame->height = Height;
    result = av_frame_get_buffer(Frame, 0);
    if (result < 0) return FailAv(result);

    Scale = sws_getContext(Width, Height, AvLayout(Layout), Width, Height, gif ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_YUV420P,
                           SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    if (!Scale) return Fail("cannot convert the frames' colours");
    if (gif) Rgb.resize(static_cast<std::size_t>(Width) * Height * 3);
    return true;
  }

  // Takes the packets the encoder has ready into the file.
  bool Drain() {
    for (;;) {
      int result = avcodec_receive_packet(Codec, Packet);
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
      if (result < 0) return FailAv(result);
      av_packet_rescale_ts(Packet, Codec->time_base, Stream->time_base);
      Packet->stream_index = Stream->index;
      result = av_interleaved_write_frame(Format, Packet);
      if (result >= 0 && Format->pb->error < 0) result = Format->pb->error;
      if (result < 0) return FailAv(result);
    }
  }

  void PickGifColours() {
    std::uint32_t* palette = reinterpret_cast<std::uint32_t*>(Frame->data[1]);
    for (int r = 0; r < RedLevels; ++r)
      for (int g = 0; g < GreenLevels; ++g)
        for (int b = 0; b < BlueLevels; ++b)
          palette[(r * GreenLevels + g) * BlueLevels + b] = 0xFF000000u | (LevelValue(r, RedLevels) << 16) |
                                                            (LevelValue(g, GreenLevels) << 8) |
                                                            LevelValue(b, BlueLevels);
    for (int k = CubeColours; k < 256; ++k) palette[k] = 0xFF000000u;
    for (int y = 0; y < Height; ++y) {
      const std::uint8_t* in = Rgb.data() + static_cast<std::size_t>(y) * Width * 3;
      std::uint8_t* out = Frame->data[0] + static_cast<std::ptrdiff_t>(y) * Frame->linesize[0];
      for (int x = 0; x < Width; ++x, in += 3) {
        const int threshold = Bayer[y & 3][x & 3];
        const int r = Level(in[0], RedLevels, threshold);
        const int g = Level(in[1], GreenLevels, threshold);
        const int b = Level(in[2], BlueLevels, threshold);
        out[x] = static_cast<std::uint8_t>((r * GreenLevels + g) * BlueLevels + b);
      }
    }
  }
};

std::optional<TVideoKind> VideoKindOfPath(const std::string& path) {
  const std::string extension = LowerCase(fs::path(path).extension().string());
  if (extension == ".mp4") return TVideoKind::Mp4;
  if (extension == ".gif") return TVideoKind::Gif;
  return std::nullopt;
}

int MaxVideoFps(TVideoKind kind) { return kind == TVideoKind::Gif ? MaxGifFps : MaxFps; }

int VideoSide(TVideoKind kind, int side) { return kind == TVideoKind::Mp4 ? side & ~1 : side; }

TVideoOpening TVideoWriter::Open(const std::string& path, TVideoKind kind, int width, int height, int fps,
                                 TPixelLayout layout) {
  TVideoOpening opening;
  const int minimum = kind == TVideoKind::Mp4 ? 2 : 1;
  if (width < minimum || height < minimum || width > MaxSide || height > MaxSide) {
    opening.Fault = TFilmFault::Other;
    opening.Error = "the frame size " + std::to_string(width) + "×" + std::to_string(height) + " is not between " +
                    std::to_string(minimum) + "×" + std::to_string(minimum) + " and " + std::to_string(MaxSide) + "×" +
                    std::to_string(MaxSide);
    return opening;
  }
  const int maxFps = kind == TVideoKind::Gif ? MaxGifFps : MaxFps;
  if (fps < 1 || fps > maxFps) {
    opening.Fault = TFilmFault::Other;
    opening.Error = "the frame rate " + std::to_string(fps) + " is not between 1 and " + std::to_string(maxFps) +
                    " per second" + (kind == TVideoKind::Gif ? " (for a GIF)" : "");
    return opening;
  }
  // The libraries' own messages would come between the program's; the failures are told in
  // the program's words.
  av_log_set_level(AV_LOG_QUIET);
  auto state = std::make_unique<TState>();
  state->Kind = kind;
  state->InWidth = width;
  state->InHeight = height;
  state->Width = VideoSide(kind, width);
  state->Height = VideoSide(kind, height);
  state->Fps = fps;
  state->Layout = layout;
  state->Path = path;
  if (!state->CheckTarget()) {
    opening.Error = state->Error;
    opening.Fault = state->Fault;
    return opening;
  }
  bool opened = false;
  try {
    opened = state->StageFile() && state->OpenEncoder();
  } catch (const std::bad_alloc&) {
    opened = state->FailMemory();
  }
  if (!opened) {
    opening.Error = state->Error;
    opening.Fault = state->Fault;
    return opening;
  }
  opening.Writer.reset(new TVideoWriter(std::move(state)));
  return opening;
}

TVideoWriter::TVideoWriter(std::unique_ptr<TState> state) : state_(std::move(state)) {}

TVideoWriter::~TVideoWriter() = default;

bool TVideoWriter::AddFrame(const std::uint8_t* pixels, std::ptrdiff_t stride) {
  TState& s = *state_;
  if (s.Failed) return false;
  if (s.Finished || s.Prepared) return s.Fail("the film is already finished");
  if (!pixels) return s.Fail("no pixels");
  int result = av_frame_make_writable(s.Frame);
  if (result < 0) return s.FailAv(result);
  const std::uint8_t* source[4] = {pixels, nullptr, nullptr, nullptr};
  const int strides[4] = {static_cast<int>(stride), 0, 0, 0};
  if (s.Kind == TVideoKind::Gif) {
    std::uint8_t* target[4] = {s.Rgb.data(), nullptr, nullptr, nullptr};
    const int targetStrides[4] = {s.Width * 3, 0, 0, 0};
    sws_scale(s.Scale, source, strides, 0, s.Height, target, targetStrides);
    s.PickGifColours();
  } else {
    sws_scale(s.Scale, source, strides, 0, s.Height, s.Frame->data, s.Frame->linesize);
  }
  s.Frame->pts = s.Frames;
  {
    const TEncoderWords::TListening listening(s.EncoderWords);
    result = avcodec_send_frame(s.Codec, s.Frame);
    if (result >= 0 && !s.Drain()) return false;
  }
  if (result < 0) return s.FailAv(result);
  ++s.Frames;
  return true;
}

bool TVideoWriter::Prepare() {
  TState& s = *state_;
  if (s.Prepared) return true;
  if (s.Failed) return false;
  if (s.Frames == 0) return s.Fail("the film has no frames");
  int result = 0;
  {
    const TEncoderWords::TListening listening(s.EncoderWords);
    result = avcodec_send_frame(s.Codec, nullptr);
    if (result >= 0 && !s.Drain()) return false;
  }
  if (result < 0) return s.FailAv(result);
  s.TrailerWritten = true;
  result = av_write_trailer(s.Format);
  if (result >= 0 && s.Format->pb->error < 0) result = s.Format->pb->error;
  if (result < 0) return s.FailAv(result);
  result = avio_closep(&s.Format->pb);
  if (result < 0) return s.FailAv(result);
  // The film reaches the disk before it may take the name: a crash leaves the old file or the new.
  try {
    s.File->Prepare();
  } catch (const InOutError& error) {
    return s.FailFile(error);
  }
  s.Prepared = true;
  return true;
}

bool TVideoWriter::Finish() {
  TState& s = *state_;
  if (s.Finished) return true;
  if (!Prepare()) return false;
  try {
    s.File->Commit();
  } catch (const InOutError& error) {
    return s.FailFile(error);
  }
  s.File.reset();
  s.Finished = true;
  return true;
}

bool TVideoWriter::CommitsInPlace() const { return state_->File && state_->File->CommitsInPlace(); }

const std::string& TVideoWriter::Error() const { return state_->Error; }
TFilmFault TVideoWriter::Fault() const { return state_->Fault; }
int TVideoWriter::Frames() const { return state_->Frames; }
TVideoKind TVideoWriter::Kind() const { return state_->Kind; }
int TVideoWriter::Width() const { return state_->Width; }
int TVideoWriter::Height() const { return state_->Height; }

}  // namespace sferion
