#include "OutputFile.h"

#include <unistd.h>

#include "MuxerAllowList.h"

namespace {

// Only local files: whatever the path looks like, FFmpeg opens it with the
// "file" protocol and no other.
constexpr const char* kLocalFileUrlPrefix = "file:";
constexpr const char* kProtocols = "file";

}  // namespace

OutputFile::~OutputFile() { Close(); }

bool OutputFile::ChooseContainer(const EncoderArgs& args, std::string& error) {
  const AVOutputFormat* format = nullptr;
  if (!args.format.empty()) {
    if (!IsAllowedMuxer(args.format.c_str())) {
      error = "container \"" + args.format + "\" is not allowed";
      return false;
    }
    format = av_guess_format(args.format.c_str(), nullptr, nullptr);
  } else {
    format = av_guess_format(nullptr, args.output.c_str(), nullptr);
  }
  if (format == nullptr) {
    error = "unknown container \"" + (args.format.empty() ? args.output : args.format) + "\"";
    return false;
  }
  if (!IsAllowedMuxer(format->name) || (format->flags & AVFMT_NOFILE)) {
    error = std::string("container \"") + format->name + "\" is not allowed";
    return false;
  }
  std::string url = kLocalFileUrlPrefix + args.output;
  int err = avformat_alloc_output_context2(&output_, format, nullptr, url.c_str());
  if (err < 0) {
    error = "cannot set up container: " + AvError(err);
    return false;
  }
  // Anything the muxer itself would open is held to the same protocol.
  output_->protocol_whitelist = av_strdup(kProtocols);
  if (output_->protocol_whitelist == nullptr) {
    error = "out of memory";
    return false;
  }
  return true;
}

bool OutputFile::Open(const EncoderArgs& args, std::string& error) {
  if (!ChooseContainer(args, error)) return false;
  if (args.wantsVideo()) {
    video_ = std::make_unique<VideoEncoder>();
    if (!video_->Open(output_, args, error)) return false;
    video_->SetMuxerLock(&muxerLock_);
  }
  if (args.wantsAudio()) {
    audio_ = std::make_unique<AudioEncoder>();
    if (!audio_->Open(output_, args, error)) return false;
    audio_->SetMuxerLock(&muxerLock_);
  }

  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", kProtocols, 0);
  int err = avio_open2(&output_->pb, output_->url, AVIO_FLAG_WRITE, nullptr, &options);
  av_dict_free(&options);
  if (err < 0) {
    error = "cannot create \"" + args.output + "\": " + AvError(err);
    return false;
  }
  path_ = args.output;
  if (!share::IdentityOf(path_, &identity_)) {
    error = "\"" + args.output + "\" is gone right after it was created";
    avio_closep(&output_->pb);
    return false;
  }
  err = avformat_write_header(output_, nullptr);
  if (err < 0) {
    error = "cannot write the header of \"" + args.output + "\": " + AvError(err);
    avio_closep(&output_->pb);
    ::unlink(args.output.c_str());
    return false;
  }
  headerWritten_ = true;
  return true;
}

bool OutputFile::Finish(std::string& error) {
  if (video_ && !video_->Flush(error)) return false;
  if (audio_ && !audio_->Finish(error)) return false;
  trailerWritten_ = true;
  int err = av_write_trailer(output_);
  if (err < 0) {
    trailerError_ = err;
    error = "cannot finish the output file: " + AvError(err);
    return false;
  }
  // The trailer has flushed everything: the size of the file written.
  const int64_t written = avio_size(output_->pb);
  err = avio_closep(&output_->pb);
  if (err < 0) {
    trailerError_ = err;
    error = "cannot close the output file: " + AvError(err);
    return false;
  }
  const std::string reason = share::OutputLostReason(path_, identity_, written);
  if (!reason.empty()) {
    lost_ = true;
    error = reason;
    return false;
  }
  return true;
}

bool OutputFile::CheckInPlace(std::string& error) {
  if (path_.empty()) return true;
  const std::string reason = share::OutputLostReason(path_, identity_);
  if (reason.empty()) return true;
  lost_ = true;
  error = reason;
  return false;
}

int OutputFile::writeError() const {
  if (video_ && video_->writeError() != 0) return video_->writeError();
  if (audio_ && audio_->writeError() != 0) return audio_->writeError();
  return trailerError_;
}

void OutputFile::Abandon() {
  if (!headerWritten_ || trailerWritten_) return;
  // The file cannot take more (a full disk, most often): every further
  // write would fail the same way.
  if (writeError() != 0) return;
  std::string ignored;
  if (video_) video_->Flush(ignored);
  if (audio_) audio_->Finish(ignored);
  trailerWritten_ = true;
  av_write_trailer(output_);
}

void OutputFile::Close() {
  video_.reset();
  audio_.reset();
  if (output_ != nullptr) {
    if (output_->pb != nullptr) avio_closep(&output_->pb);
    avformat_free_context(output_);
    output_ = nullptr;
  }
}
