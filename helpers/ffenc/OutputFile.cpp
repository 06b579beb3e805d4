#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "MuxerAllowList.h"

namespace {

// Only local files: the output is a file this process creates itself, and
// anything the muxer would open beside it goes through FFmpeg's "file"
// protocol and no other.
constexpr const char* kLocalFileUrlPrefix = "file:";
constexpr const char* kProtocols = "file";
// The container's writes are gathered into pieces of this size (bytes), as
// FFmpeg's own file protocol gathers a seekable file's: the muxer marks a
// point where it may write out after every packet, and a writer is written
// out there only once it holds at least its least piece. Left at 0 (a
// writer of our own starts so), every packet was a write of its own: on a
// network or FUSE folder, a round trip each.
constexpr int kWriteBufferBytes = 256 * 1024;
// A new output's permission bits before the umask, as FFmpeg's own file
// protocol creates files.
constexpr mode_t kNewFileMode = 0666;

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
  // AVI stores no times: a picture's is its place in its stream, and the
  // sound's is its place in the sound. The muxer's shift of every stream by
  // the sound encoder's priming (MP3: 1105 samples, 25 ms) was rounded to a
  // whole frame in the pictures' time base, and the gap that left after the
  // first picture was filled with an empty one: every picture after the
  // first a frame late, and one frame more than given. Nothing is shifted.
  if (std::strcmp(format->name, "avi") == 0) output_->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;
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

  path_ = args.output;
  if (!CreateFile(error)) return false;
  const int err = avformat_write_header(output_, nullptr);
  if (err < 0) {
    error = "cannot write the header of \"" + args.output + "\": " + AvError(err);
    RemoveCreated();
    return false;
  }
  headerWritten_ = true;
  return true;
}

bool OutputFile::CreateFile(std::string& error) {
  // One step that either makes a new file or fails: the name is never
  // looked at first, so a file, a link or anything else that has it, or
  // takes it in between, is left as it is, and two encoders given one name
  // never write one file.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
  if (fd_ < 0) {
    createError_ = errno;
    error = "cannot create \"" + path_ + "\": " + std::strerror(createError_);
    if (createError_ == EEXIST) error += " (nothing is written over it)";
    return false;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    error = "cannot look at \"" + path_ + "\" right after it was created: " + std::strerror(errno);
    RemoveCreated();
    return false;
  }
  identity_ = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  auto* buffer = static_cast<unsigned char*>(av_malloc(kWriteBufferBytes));
  if (buffer != nullptr)
    output_->pb = avio_alloc_context(buffer, kWriteBufferBytes, 1, this, nullptr, &OutputFile::WriteAll,
                                     &OutputFile::Seek);
  if (output_->pb == nullptr) {
    av_free(buffer);
    error = "out of memory";
    RemoveCreated();
    return false;
  }
  output_->pb->min_packet_size = kWriteBufferBytes;
  // The writer is ours: FFmpeg never closes it.
  output_->flags |= AVFMT_FLAG_CUSTOM_IO;
  return true;
}

int OutputFile::WriteAll(void* opaque, uint8_t* data, int size) {
  auto* self = static_cast<OutputFile*>(opaque);
  self->writes_.fetch_add(1, std::memory_order_relaxed);
  const int fd = self->fd_;
  int left = size;
  while (left > 0) {
    const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return AVERROR(errno);
    if (n == 0) return AVERROR(EIO);
    data += n;
    left -= static_cast<int>(n);
  }
  return size;
}

int64_t OutputFile::Seek(void* opaque, int64_t offset, int whence) {
  const int fd = static_cast<const OutputFile*>(opaque)->fd_;
  if ((whence & AVSEEK_SIZE) != 0) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return AVERROR(errno);
    return static_cast<int64_t>(st.st_size);
  }
  const off_t at = ::lseek(fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : static_cast<int64_t>(at);
}

int OutputFile::CloseFile() {
  int err = 0;
  if (output_ != nullptr && output_->pb != nullptr) {
    avio_flush(output_->pb);
    err = output_->pb->error;
    av_freep(&output_->pb->buffer);
    avio_context_free(&output_->pb);
  }
  if (fd_ >= 0) {
    if (::close(fd_) != 0 && err == 0) err = AVERROR(errno);
    fd_ = -1;
  }
  return err;
}

void OutputFile::RemoveCreated() {
  CloseFile();
  if (share::StillNames(path_, identity_)) ::unlink(path_.c_str());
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
  err = CloseFile();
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
    CloseFile();
    avformat_free_context(output_);
    output_ = nullptr;
  }
}
