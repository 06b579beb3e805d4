#include "Probe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "ImageFile.h"
#include "MediaInput.h"
#include "PictureGeometry.h"
#include "ShownPicture.h"
#include "XDebug.h"

namespace ffdec {
namespace {

// Thumbnails are scaled down to fit this many pixels each way: enough for
// the editor's largest picture of one (the crop panel, 384 x 216 points, on
// a screen of two pixels a point); larger ones only fill its caches.
constexpr int kMaxThumbnailEdge = 768;

void FillVideo(const MediaInput& input, DECODER_INFO& info) {
  int index = input.videoStream();
  if (index < 0) return;
  const AVStream* stream = input.format()->streams[index];
  const AVCodecParameters* par = stream->codecpar;
  info.m_bVideoStream = 1;
  info.m_VideoFormat = par->codec_id;
  // The size the pictures are shown at; the stored size beside it.
  info.m_Width = input.geometry().width;
  info.m_Height = input.geometry().height;
  info.m_CodecWidth = par->width;
  info.m_CodecHeight = par->height;
  AVRational rate = stream->avg_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) rate = AVRational{25, 1};
  info.m_FrameRateNum = rate.num;
  info.m_FrameRateDen = rate.den;
}

void FillAudio(const MediaInput& input, DECODER_INFO& info) {
  const AVFormatContext* format = input.format();
  int count = 0;
  for (unsigned i = 0; i < format->nb_streams && count < MAX_AUDIO_STREAMS; ++i) {
    const AVStream* stream = format->streams[i];
    const AVCodecParameters* par = stream->codecpar;
    if (par->codec_type != AVMEDIA_TYPE_AUDIO) continue;
    AudioStremInfo& entry = info.m_AudioStreamInfo[count];
    const AVDictionaryEntry* lang = av_dict_get(stream->metadata, "language", nullptr, 0);
    const AVDictionaryEntry* title = av_dict_get(stream->metadata, "title", nullptr, 0);
    const char* codecName = avcodec_get_name(par->codec_id);
    if (title != nullptr)
      std::snprintf(entry.m_audioStreamName, sizeof entry.m_audioStreamName, "%s", title->value);
    else if (lang != nullptr)
      std::snprintf(entry.m_audioStreamName, sizeof entry.m_audioStreamName, "%s (%s)", codecName, lang->value);
    else
      std::snprintf(entry.m_audioStreamName, sizeof entry.m_audioStreamName, "%s", codecName);
    entry.m_audioSteamId = static_cast<int32_t>(i);
    entry.m_bAudioStream =
        (avcodec_find_decoder(par->codec_id) != nullptr && par->ch_layout.nb_channels > 0 && par->sample_rate > 0) ? 1 : 0;
    entry.m_AudioFormat = par->codec_id;
    entry.m_SampleRate = par->sample_rate;
    entry.m_nChannel = par->ch_layout.nb_channels;
    int bits = par->bits_per_raw_sample;
    if (bits <= 0) bits = av_get_bytes_per_sample(static_cast<AVSampleFormat>(par->format)) * 8;
    entry.m_BitsPerSample = bits > 0 ? bits : 16;
    if (static_cast<int>(i) == input.bestAudioStream()) info.m_defaultAudioStream = count;
    ++count;
  }
  info.m_AudioSteamCnt = count;
}

// Decodes the picture shown at `time` (µs from the start), or the last picture
// before the end when the file is shorter.
FramePtr DecodePictureAt(MediaInput& input, int64_t time, int wantedWidth, int wantedHeight) {
  const int index = input.videoStream();
  // One picture is wanted: starting a thread per core (and frame threading's
  // extra delay) costs more than decoding it on this thread.
  CodecPtr decoder = input.OpenDecoder(index, 1, wantedWidth, wantedHeight);
  if (!decoder) return nullptr;
  AVFormatContext* format = input.format();
  if (time > 0) {
    int64_t target = av_rescale_q(time + input.startMicros(), AVRational{1, 1000000}, format->streams[index]->time_base);
    if (avformat_seek_file(format, index, INT64_MIN, target, target, 0) < 0)
      avformat_seek_file(format, index, INT64_MIN, 0, 0, 0);
  }
  PacketPtr packet = NewPacket();
  FramePtr frame = NewFrame();
  FramePtr shown;  // the last picture at or before `time`
  bool draining = false;
  for (int guard = 0; guard < 100000; ++guard) {
    if (!draining) {
      int err = av_read_frame(format, packet.get());
      if (err < 0) {
        draining = true;
        avcodec_send_packet(decoder.get(), nullptr);
      } else {
        if (packet->stream_index == index) avcodec_send_packet(decoder.get(), packet.get());
        av_packet_unref(packet.get());
      }
    }
    for (;;) {
      int err = avcodec_receive_frame(decoder.get(), frame.get());
      if (err == AVERROR_EOF) return shown;
      if (err < 0) break;
      int64_t at = input.ToMicros(index, frame->best_effort_timestamp);
      if (shown && at != AV_NOPTS_VALUE && at > time) return shown;
      shown = NewFrame();
      av_frame_move_ref(shown.get(), frame.get());
      if (at == AV_NOPTS_VALUE || at >= time) return shown;
    }
  }
  return shown;
}

// The thumbnail: the picture at `time` as it is shown, at most
// kMaxThumbnailEdge each way. A picture that cannot be decoded within the
// bound gets a plain one of its proportions, so the file still has one.
void WriteThumbnail(MediaInput& input, const char* path, const char* thumbnailPath, int64_t time, int64_t duration) {
  const PictureGeometry& geometry = input.geometry();
  int width = geometry.width, height = geometry.height;
  FitWithin(kMaxThumbnailEdge, width, height);
  int uprightWidth = 0, uprightHeight = 0;
  TurnedSize(geometry.orientation, width, height, uprightWidth, uprightHeight);
  if (duration > 0 && time >= duration) time = duration / 2;
  FramePtr decoded = DecodePictureAt(input, std::max<int64_t>(time, 0), uprightWidth, uprightHeight);
  FramePtr shown =
      decoded ? ShownPicture(*decoded, geometry.orientation, width, height, input.streamColour()) : nullptr;
  if (!shown) {
    WriteLog1(2, "No picture of %s could be decoded (%dx%d): its thumbnail is blank\n", path, geometry.width,
              geometry.height);
    shown = BlankPicture(width, height);
  }
  if (!shown || !WriteImageFile(*shown, thumbnailPath, 0)) WriteLog1(2, "No thumbnail written for %s\n", path);
}

}  // namespace

bool ProbeFile(const char* path, const char* thumbnailPath, int64_t thumbnailTime, DECODER_INFO& info) {
  // Opening a fifo or a device could block or never end.
  struct stat st {};
  if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) {
    WriteLog1(3, "Not a regular file: %s\n", path);
    return false;
  }
  MediaInput input;
  if (!input.Open(path)) return false;
  if (input.videoStream() < 0 && input.bestAudioStream() < 0) {
    WriteLog1(3, "No picture or sound in %s\n", path);
    return false;
  }
  info.m_Duration = input.DurationMicros();
  const AVFormatContext* format = input.format();
  info.m_Seekable = (format->pb != nullptr && (format->pb->seekable & AVIO_SEEKABLE_NORMAL)) ? 1 : 0;
  FillVideo(input, info);
  FillAudio(input, info);

  if (thumbnailPath != nullptr && thumbnailPath[0] != '\0' && info.m_bVideoStream)
    WriteThumbnail(input, path, thumbnailPath, thumbnailTime, info.m_Duration);
  return true;
}

}  // namespace ffdec
