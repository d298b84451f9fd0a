/*
 * Encodes pictures and sound into one MP4 through a muxer that both streams share. AddFrame copies
 * a picture into a short queue, and a worker thread started by the first picture converts and
 * encodes it; AddAudio encodes on the caller's thread, after waiting for the worker to go idle.
 * Open must succeed before anything is added, and Close drains the worker, then both encoders,
 * before the trailer is written. A failure on the worker is kept as text and reported by a later
 * AddFrame or by Close.
 */
#include "platform/video/VideoEncoder.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine {
namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

// Owns the libav objects and the worker. The mutex guards queue, spare, busy, stopping and
// workerError; the format context and the packet have no lock and rely on Drain or StopWorker to
// keep the two threads apart.
struct VideoEncoder::State {
  VideoEncoderOptions options;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  SwsContext* scale = nullptr;
  SwrContext* resample = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  AVPacket* packet = nullptr;
  std::vector<float> pending;  // interleaved samples not yet a whole AAC frame
  long long frames = 0;
  // Samples per channel already encoded, which is also the next sound frame's timestamp.
  long long samples = 0;
  bool headerWritten = false;
  bool closed = false;

  // The pictures are converted and encoded on a worker, so the next frame is drawn meanwhile.
  std::thread worker;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::vector<std::uint8_t>> queue;  // pictures waiting, BGRA rows `pitch` apart
  // Buffers of finished pictures, kept so that AddFrame can refill them instead of allocating
  // anew.
  std::vector<std::vector<std::uint8_t>> spare;
  // Set once before the worker starts and constant afterwards, so the worker reads it without the
  // lock.
  int pitch = 0;
  bool busy = false;  // the worker holds a picture
  bool stopping = false;
  std::string workerError;

  // Lets the worker finish the pictures still queued, then joins it. Harmless when no worker was
  // started or it has already been joined.
  void StopWorker() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    changed.notify_all();
    if (worker.joinable()) worker.join();
  }
  // Until every picture handed over is encoded (or failed): the muxer is then the caller's alone.
  void Drain() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return queue.empty() && !busy; });
  }

  // The worker goes first, because it uses the contexts freed below. The free calls accept null,
  // so a State left half built by a failed Open is released the same way.
  ~State() {
    StopWorker();
    av_packet_free(&packet);
    av_frame_free(&picture);
    av_frame_free(&sound);
    sws_freeContext(scale);
    swr_free(&resample);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format) {
      // Close leaves pb null through avio_closep, so a finished file is not closed a second time
      // here.
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

long long VideoEncoder::framesWritten() const {
  // Needs no lock: the count changes in AddFrame, on the caller's thread, not on the worker.
  return s_ ? s_->frames : 0;
}

// Returns false so that callers can write "return Fail(...)". A code of 0 means there is no libav
// error text to append.
bool VideoEncoder::Fail(const std::string& what, int code) {
  error_ = code ? what + ": " + AvError(code) : what;
  return false;
}

bool VideoEncoder::Open(const std::string& path, const VideoEncoderOptions& options) {
  // The encoders' statistics would fill the log; their errors come back as return codes.
  av_log_set_level(AV_LOG_ERROR);
  s_ = std::make_unique<State>();
  State& s = *s_;
  s.options = options;
  // YUV 4:2:0 keeps one colour sample for each 2 x 2 block of pixels, so 541 x 960 is refused.
  if (options.width <= 0 || options.height <= 0 || options.width % 2 || options.height % 2)
    return Fail("a video needs an even width and height", 0);
  int rc = avformat_alloc_output_context2(&s.format, nullptr, "mp4", path.c_str());
  if (rc < 0 || !s.format) return Fail("cannot make an MP4 for " + path, rc);

  const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
  if (!h264) h264 = avcodec_find_encoder(AV_CODEC_ID_H264);
  if (!h264) return Fail("this libavcodec has no H.264 encoder", 0);
  s.video = avcodec_alloc_context3(h264);
  s.video->width = options.width;
  s.video->height = options.height;
  // One tick is one picture, so the picture number serves as its timestamp: at 60 a second,
  // picture 90 is shown at 1.5 s.
  s.video->time_base = {1, options.framesPerSecond};
  s.video->framerate = {options.framesPerSecond, 1};
  s.video->pix_fmt = AV_PIX_FMT_YUV420P;
  // A key frame at least every two seconds (120 pictures at 60 a second) bounds how far a player
  // must decode to seek.
  s.video->gop_size = options.framesPerSecond * 2;
  s.video->thread_count = options.threads;
  // MP4 keeps the codec's parameters in the file header, not in the packets; the flag must be set
  // before avcodec_open2.
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  av_opt_set(s.video->priv_data, "preset", options.preset.c_str(), 0);
  av_opt_set(s.video->priv_data, "crf", "23", 0);
  if ((rc = avcodec_open2(s.video, h264, nullptr)) < 0) return Fail("cannot open the H.264 encoder", rc);
  s.videoStream = avformat_new_stream(s.format, nullptr);
  s.videoStream->time_base = s.video->time_base;
  s.videoStream->avg_frame_rate = s.video->framerate;
  // Copied after the encoder is opened, since opening fills in the header data the stream needs.
  avcodec_parameters_from_context(s.videoStream->codecpar, s.video);

  const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!aac) return Fail("this libavcodec has no AAC encoder", 0);
  s.audio = avcodec_alloc_context3(aac);
  s.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
  s.audio->sample_rate = options.sampleRate;
  av_channel_layout_default(&s.audio->ch_layout, 2);
  s.audio->bit_rate = 160000;
  s.audio->time_base = {1, options.sampleRate};
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) s.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if ((rc = avcodec_open2(s.audio, aac, nullptr)) < 0) return Fail("cannot open the AAC encoder", rc);
  s.audioStream = avformat_new_stream(s.format, nullptr);
  s.audioStream->time_base = s.audio->time_base;
  avcodec_parameters_from_context(s.audioStream->codecpar, s.audio);

  s.scale = sws_getContext(options.width, options.height, AV_PIX_FMT_BGRA, options.width, options.height,
                           AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s.scale) return Fail("cannot convert BGRA frames to YUV", 0);
  // The rate and channels are the same on both sides; only the layout changes, from interleaved
  // floats to one plane per channel.
  rc = swr_alloc_set_opts2(&s.resample, &s.audio->ch_layout, AV_SAMPLE_FMT_FLTP, options.sampleRate,
                           &s.audio->ch_layout, AV_SAMPLE_FMT_FLT, options.sampleRate, 0, nullptr);
  if (rc < 0 || (rc = swr_init(s.resample)) < 0) return Fail("cannot convert the samples for AAC", rc);

  s.picture = av_frame_alloc();
  s.picture->format = AV_PIX_FMT_YUV420P;
  s.picture->width = options.width;
  s.picture->height = options.height;
  s.sound = av_frame_alloc();
  s.sound->format = AV_SAMPLE_FMT_FLTP;
  s.sound->sample_rate = options.sampleRate;
  // frame_size is known only once the AAC encoder is open.
  s.sound->nb_samples = s.audio->frame_size;
  av_channel_layout_copy(&s.sound->ch_layout, &s.audio->ch_layout);
  s.packet = av_packet_alloc();
  if ((rc = av_frame_get_buffer(s.picture, 0)) < 0 || (rc = av_frame_get_buffer(s.sound, 0)) < 0)
    return Fail("out of memory for a frame", rc);

  if ((rc = avio_open(&s.format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0)
    return Fail("cannot create " + path, rc);
  if ((rc = avformat_write_header(s.format, nullptr)) < 0) return Fail("cannot write the MP4 header", rc);
  s.headerWritten = true;
  return true;
}

namespace {

// Sends one frame (null: the end) and writes every packet the encoder has ready.
int Encode(AVFormatContext* format, AVCodecContext* codec, AVStream* stream, AVFrame* frame,
           AVPacket* packet) {
  // A null frame puts the encoder into draining, after which it accepts no more frames.
  int rc = avcodec_send_frame(codec, frame);
  if (rc < 0) return rc;
  while ((rc = avcodec_receive_packet(codec, packet)) >= 0) {
    // The muxer may pick its own time base when the header is written. Picture 90 at 1/60 becomes
    // 23040 in a stream counted in 1/15360.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    if ((rc = av_interleaved_write_frame(format, packet)) < 0) return rc;
  }
  // EAGAIN means the encoder wants more input and EOF that it is drained; both are the normal end
  // of the loop.
  return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF ? 0 : rc;
}

}  // namespace

namespace {

// Converts one picture and encodes it; the empty text, or what failed.
std::string EncodePicture(VideoEncoder::State& s, const std::uint8_t* pixels, long long pts) {
  // The encoder may still hold the previous picture's buffer; this gives the frame a fresh one in
  // that case, so the old pixels are not overwritten.
  int rc = av_frame_make_writable(s.picture);
  if (rc < 0) return "cannot reuse the picture: " + AvError(rc);
  const std::uint8_t* source[1] = {pixels};
  const int stride[1] = {s.pitch};
  sws_scale(s.scale, source, stride, 0, s.options.height, s.picture->data, s.picture->linesize);
  s.picture->pts = pts;
  if ((rc = Encode(s.format, s.video, s.videoStream, s.picture, s.packet)) < 0)
    return "cannot encode frame " + std::to_string(pts) + ": " + AvError(rc);
  return {};
}

// Holds the lock except while encoding, so AddFrame can queue the next picture meanwhile.
void RunWorker(VideoEncoder::State& s) {
  long long pts = 0;
  std::unique_lock lock(s.mutex);
  for (;;) {
    s.changed.wait(lock, [&s] { return s.stopping || !s.queue.empty(); });
    if (s.queue.empty()) return;  // stopping, and nothing left
    std::vector<std::uint8_t> picture = std::move(s.queue.front());
    s.queue.pop_front();
    // Set under the same lock as the pop; otherwise Drain could see an empty queue while this
    // picture is still being encoded.
    s.busy = true;
    // After a failure the remaining pictures are taken off and dropped, so neither AddFrame nor
    // Drain waits forever and the first error is kept.
    const bool failed = !s.workerError.empty();
    lock.unlock();
    std::string error = failed ? std::string() : EncodePicture(s, picture.data(), pts++);
    lock.lock();
    if (!error.empty()) s.workerError = std::move(error);
    s.spare.push_back(std::move(picture));
    s.busy = false;
    // One condition variable serves the worker, AddFrame waiting for room and Drain waiting for
    // idle, hence notify_all.
    s.changed.notify_all();
  }
}

}  // namespace

bool VideoEncoder::AddFrame(const std::uint8_t* pixels, int pitch) {
  if (!s_ || !s_->headerWritten || s_->closed) return Fail("the video is not open", 0);
  State& s = *s_;
  // Row padding counts too: a pitch of 2160 over 960 rows is 2073600 bytes, all of which must be
  // readable at pixels.
  const std::size_t bytes = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(s.options.height);
  std::unique_lock lock(s.mutex);
  if (!s.workerError.empty()) return Fail(s.workerError, 0);
  if (!s.worker.joinable()) {
    s.pitch = pitch;
    s.worker = std::thread([&s] { RunWorker(s); });
  }
  if (pitch != s.pitch) return Fail("every picture of a video needs the same row length", 0);
  // Two pictures ahead at most: enough to keep the worker busy, and the memory stays small.
  s.changed.wait(lock, [&s] { return s.queue.size() < 2; });
  std::vector<std::uint8_t> picture;
  if (!s.spare.empty()) {
    picture = std::move(s.spare.back());
    s.spare.pop_back();
  }
  // Copies the pixels, so the caller may reuse its buffer as soon as this returns.
  picture.assign(pixels, pixels + bytes);
  s.queue.push_back(std::move(picture));
  ++s.frames;
  s.changed.notify_all();
  return true;
}

bool VideoEncoder::AddAudio(std::span<const float> interleaved) {
  if (!s_ || !s_->headerWritten || s_->closed) return Fail("the video is not open", 0);
  State& s = *s_;
  // The worker writes through the same muxer and packet. With one feeding thread, no new picture
  // can arrive once the queue has drained.
  s.Drain();
  s.pending.insert(s.pending.end(), interleaved.begin(), interleaved.end());
  // Floats in one stereo frame. With a frame_size of 1024 a block is 2048, so 5000 pending floats
  // make two frames and leave 904 for the next call.
  const std::size_t block = static_cast<std::size_t>(s.audio->frame_size) * 2;
  std::size_t used = 0;
  for (; s.pending.size() - used >= block; used += block) {
    int rc = av_frame_make_writable(s.sound);
    if (rc < 0) return Fail("cannot reuse the sound frame", rc);
    const std::uint8_t* source[1] = {reinterpret_cast<const std::uint8_t*>(s.pending.data() + used)};
    rc = swr_convert(s.resample, s.sound->data, s.audio->frame_size, source, s.audio->frame_size);
    if (rc < 0) return Fail("cannot convert samples", rc);
    s.sound->pts = s.samples;
    s.samples += s.audio->frame_size;
    if ((rc = Encode(s.format, s.audio, s.audioStream, s.sound, s.packet)) < 0)
      return Fail("cannot encode the sound", rc);
  }
  s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<std::ptrdiff_t>(used));
  return true;
}

bool VideoEncoder::Close() {
  // After a failed Open, its own message is kept rather than replaced.
  if (!s_ || !s_->headerWritten) return error_.empty() ? Fail("the video was never opened", 0) : false;
  State& s = *s_;
  if (s.closed) return true;
  // The last part of an AAC frame, filled with silence.
  if (!s.pending.empty()) {
    const std::size_t block = static_cast<std::size_t>(s.audio->frame_size) * 2;
    // Tops the remainder up to exactly one block: 904 floats left of 2048 get 1144 zeros.
    std::vector<float> silence(block - s.pending.size() % block, 0.0f);
    if (!AddAudio(silence)) return false;
  }
  // Set only after the silence has gone in, because AddAudio refuses a closed video.
  s.closed = true;
  // Joining first leaves the encoder and muxer to this thread, and lets workerError be read
  // without the lock.
  s.StopWorker();
  if (!s.workerError.empty()) return Fail(s.workerError, 0);
  // Brings out the pictures the encoder held back; both streams must be flushed before the trailer
  // closes the file's index.
  int rc = Encode(s.format, s.video, s.videoStream, nullptr, s.packet);
  if (rc < 0) return Fail("cannot finish the video stream", rc);
  if ((rc = Encode(s.format, s.audio, s.audioStream, nullptr, s.packet)) < 0)
    return Fail("cannot finish the sound stream", rc);
  if ((rc = av_write_trailer(s.format)) < 0) return Fail("cannot finish the MP4", rc);
  if ((rc = avio_closep(&s.format->pb)) < 0) return Fail("cannot close the MP4", rc);
  return true;
}

}  // namespace engine
