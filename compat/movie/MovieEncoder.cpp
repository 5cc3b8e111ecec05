// Small movies from FFmpeg's MPEG-4 encoder.
#include "compat/movie/MovieEncoder.h"

#include <algorithm>

#include "compat/Log.h"

#if HG_HAVE_MEDIA
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}
#endif

namespace compat::movie {

#if HG_HAVE_MEDIA
namespace {

// Everything FFmpeg hands out while writing, freed in one place.
struct Writer {
  // All start null so the destructor can run after a return at any stage of the setup. The stream
  // belongs to output and is not freed by itself.
  AVFormatContext* output = nullptr;
  AVCodecContext* encoder = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  AVStream* stream = nullptr;

  // The file must be closed while output still exists, because the handle lives in output->pb.
  // Formats with AVFMT_NOFILE have no such handle to close.
  ~Writer() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    if (output != nullptr) {
      if ((output->oformat->flags & AVFMT_NOFILE) == 0) {
        avio_closep(&output->pb);
      }
      avformat_free_context(output);
    }
  }

  // Sends one frame (null flushes) and writes the packets it gives.
  bool Encode(const AVFrame* source) {
    // One frame in may give no packet, one or several, so the loop below drains the encoder after
    // each send.
    if (avcodec_send_frame(encoder, source) < 0) {
      return false;
    }
    for (;;) {
      const int received = avcodec_receive_packet(encoder, packet);
      // EAGAIN means the encoder wants another frame, and EOF that the flush is complete; both are
      // success.
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) {
        return true;
      }
      if (received < 0) {
        return false;
      }
      // The encoder counts in frames, the stream in whatever unit the muxer settled on. At 25
      // frames a second, frame 3 becomes 1536 in a stream of 1/12800 s.
      av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(output, packet) < 0) {
        return false;
      }
    }
  }
};

}  // namespace

bool WriteTestMovie(const std::filesystem::path& path, int width, int height, int frames, int framesPerSecond) {
  const std::string name = path.string();
  std::error_code error;
  if (path.has_parent_path()) {
    // The error code keeps this from throwing. It is not looked at: a folder that could not be
    // made shows up when avio_open fails.
    std::filesystem::create_directories(path.parent_path(), error);
  }
  Writer w;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  if (codec == nullptr || avformat_alloc_output_context2(&w.output, nullptr, nullptr, name.c_str()) < 0) {
    compat::LogLine("movie: cannot write \"%s\"", name.c_str());
    return false;
  }
  w.encoder = avcodec_alloc_context3(codec);
  w.stream = avformat_new_stream(w.output, nullptr);
  w.frame = av_frame_alloc();
  w.packet = av_packet_alloc();
  if (w.encoder == nullptr || w.stream == nullptr || w.frame == nullptr || w.packet == nullptr) {
    return false;
  }
  w.encoder->width = width;
  w.encoder->height = height;
  w.encoder->time_base = AVRational{1, framesPerSecond};
  w.encoder->framerate = AVRational{framesPerSecond, 1};
  w.encoder->pix_fmt = AV_PIX_FMT_YUV420P;
  w.encoder->gop_size = 4;
  // Without B-frames the packets leave in the order the frames went in.
  w.encoder->max_b_frames = 0;
  w.encoder->bit_rate = 400000;
  // This must be set before avcodec_open2, which is when the encoder decides where its headers go.
  if ((w.output->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
    w.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }
  if (avcodec_open2(w.encoder, codec, nullptr) < 0 ||
      avcodec_parameters_from_context(w.stream->codecpar, w.encoder) < 0) {
    return false;
  }
  // Only a wish: avformat_write_header may pick another time base, which is why Encode rescales.
  w.stream->time_base = w.encoder->time_base;
  if ((w.output->oformat->flags & AVFMT_NOFILE) == 0 && avio_open(&w.output->pb, name.c_str(), AVIO_FLAG_WRITE) < 0) {
    compat::LogLine("movie: cannot create \"%s\"", name.c_str());
    return false;
  }
  if (avformat_write_header(w.output, nullptr) < 0) {
    return false;
  }
  // av_frame_get_buffer sizes the planes from these three fields, so they come first.
  w.frame->format = w.encoder->pix_fmt;
  w.frame->width = width;
  w.frame->height = height;
  if (av_frame_get_buffer(w.frame, 0) < 0) {
    return false;
  }
  for (int i = 0; i < frames; ++i) {
    // The encoder may still hold the last frame's buffer; this gives a private copy then, so
    // painting the new grey cannot change it.
    if (av_frame_make_writable(w.frame) < 0) {
      return false;
    }
    const int grey = TestMovieGrey(i);
    // Rows may be padded, so each starts at a multiple of linesize rather than of width.
    for (int y = 0; y < height; ++y) {
      std::fill_n(w.frame->data[0] + y * w.frame->linesize[0], width, static_cast<uint8_t>(grey));
    }
    // YUV420P keeps colour at half size both ways, and 128 is the neutral value that leaves pure
    // grey.
    for (int y = 0; y < height / 2; ++y) {
      std::fill_n(w.frame->data[1] + y * w.frame->linesize[1], width / 2, uint8_t{128});
      std::fill_n(w.frame->data[2] + y * w.frame->linesize[2], width / 2, uint8_t{128});
    }
    w.frame->pts = i;
    if (!w.Encode(w.frame)) {
      return false;
    }
  }
  // The flush must come before the trailer, or packets still inside the encoder would be missing
  // from the movie.
  return w.Encode(nullptr) && av_write_trailer(w.output) == 0;
}

#else

bool WriteTestMovie(const std::filesystem::path&, int, int, int, int) { return false; }

#endif

}  // namespace compat::movie
