// Reads a film back through FFmpeg's decoders, for the tests of what the encoder and the
// runner write: its codec, size, rate and every frame as RGB pixels.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <string>
#include <vector>

namespace sferion::testing {

// Error is set when opening or decoding fails. Fields read before the failure keep their values.
struct TDecodedFilm {
  std::string Error;  // empty when the film read
  std::string Codec;  // "h264", "gif"
  std::string PixelFormat;
  int Width = 0, Height = 0;
  double Fps = 0;
  std::vector<std::vector<std::uint8_t>> Frames;  // RGB, Width·3 bytes a row

  // The pixel at (x, y) of frame k, as 0xRRGGBB.
  std::uint32_t Pixel(int k, int x, int y) const {
    // Rows are packed at Width·3 bytes with no padding. Example: x = 2, y = 1 in a width of 4
    // starts at (1·4 + 2)·3 = 18.
    const std::uint8_t* p = Frames[k].data() + (static_cast<std::size_t>(y) * Width + x) * 3;
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
  // How many pixels of frame k are brighter than `floor` in some channel.
  int Lit(int k, int floor = 40) const {
    int lit = 0;
    // i + 2 < size stops before any incomplete trailing triple.
    for (std::size_t i = 0; i + 2 < Frames[k].size(); i += 3)
      lit += Frames[k][i] > floor || Frames[k][i + 1] > floor || Frames[k][i + 2] > floor;
    return lit;
  }
};

inline TDecodedFilm DecodeFilm(const std::string& path) {
  TDecodedFilm film;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
    film.Error = "cannot open " + path;
    return film;
  }
  AVCodecContext* codec = nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  SwsContext* scale = nullptr;
  const AVCodec* decoder = nullptr;
  int stream = -1;
  // Drains every frame the decoder has ready. It runs after each packet and again after the final
  // flush, because one packet may yield zero or several frames.
  auto take = [&](void) {
    while (avcodec_receive_frame(codec, frame) >= 0) {
      std::vector<std::uint8_t> rgb(static_cast<std::size_t>(film.Width) * film.Height * 3);
      // The cached context is reused while the frame's size and format stay the same. SWS_POINT
      // samples the nearest pixel instead of filtering.
      scale = sws_getCachedContext(scale, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                   film.Width, film.Height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
      std::uint8_t* target[4] = {rgb.data(), nullptr, nullptr, nullptr};
      // The single RGB plane's stride is Width·3, which matches the layout Pixel reads.
      const int strides[4] = {film.Width * 3, 0, 0, 0};
      sws_scale(scale, frame->data, frame->linesize, 0, frame->height, target, strides);
      film.Frames.push_back(std::move(rgb));
    }
  };
  if (avformat_find_stream_info(format, nullptr) < 0 ||
      (stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0)) < 0) {
    film.Error = "no video stream in " + path;
  } else {
    const AVStream* video = format->streams[stream];
    film.Codec = avcodec_get_name(video->codecpar->codec_id);
    film.PixelFormat = av_get_pix_fmt_name(static_cast<AVPixelFormat>(video->codecpar->format))
                           ? av_get_pix_fmt_name(static_cast<AVPixelFormat>(video->codecpar->format))
                           : "";
    film.Width = video->codecpar->width;
    film.Height = video->codecpar->height;
    // avg_frame_rate is used when its numerator is nonzero; otherwise the stream's r_frame_rate is
    // used.
    film.Fps = av_q2d(video->avg_frame_rate.num ? video->avg_frame_rate : video->r_frame_rate);
    codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, video->codecpar);
    if (avcodec_open2(codec, decoder, nullptr) < 0) {
      film.Error = "cannot decode " + path;
    } else {
      while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream) {
          avcodec_send_packet(codec, packet);
          take();
        }
        av_packet_unref(packet);
      }
      // Sending a null packet puts the decoder into draining, so frames it held back are delivered
      // by the take that follows.
      avcodec_send_packet(codec, nullptr);
      take();
    }
  }
  // Every path, failures included, reaches this cleanup, so each allocation made above is released
  // here.
  sws_freeContext(scale);
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&codec);
  avformat_close_input(&format);
  return film;
}

}  // namespace sferion::testing
