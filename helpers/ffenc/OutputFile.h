// The output file of "ffenc": the container, its encoders and the trailer.
// The encoders may write from their own threads (their packets meet under
// one lock); Open, Finish and Abandon are called with no encoder at work.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "EncoderArgs.h"
#include "FFmpeg.h"
#include "OutputIdentity.h"
#include "StreamEncoders.h"

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Chooses the container (an allowed muxer: the one named, or the one the
  // output name suggests), opens the encoders, creates the file as a local
  // file and writes its header. The file is new: a name that is taken (a
  // file, a link, dangling or not, anything else) is never opened, so no two
  // writers ever share a file and nothing is written through a link. False
  // with a message on any failure; the file is then not left behind.
  bool Open(const EncoderArgs& args, std::string& error);
  // The errno of the output's creation when Open failed there (EEXIST: the
  // name is taken), else 0.
  int createError() const { return createError_; }

  VideoEncoder* video() { return video_.get(); }
  AudioEncoder* audio() { return audio_.get(); }

  // Flushes the encoders, writes the trailer and closes the file, then makes
  // sure the file is still the one created, at its path, holding all that was
  // written (see lost()). False with a message.
  bool Finish(std::string& error);
  // The identity of the file Open created.
  const share::FileIdentity& identity() const { return identity_; }
  // False with a message, from then on lost(), when the output's path no
  // longer names the file Open created (its folder or the file removed,
  // renamed or replaced).
  bool CheckInPlace(std::string& error);
  bool lost() const { return lost_; }
  // After a failure: writes what can still be written so the file stays
  // readable as far as it goes, unless a write into the file failed: then
  // nothing more is encoded or written. Errors are ignored.
  void Abandon();
  // The error of the first write into the file that failed (an AVERROR), or
  // 0 when every write went through.
  int writeError() const;
  // How many pieces the container's writer has handed to the file so far
  // (each one write call, or a few when the system takes less at once).
  int64_t writes() const { return writes_.load(std::memory_order_relaxed); }

 private:
  bool ChooseContainer(const EncoderArgs& args, std::string& error);
  // Creates the output file and the container's writer on it.
  bool CreateFile(std::string& error);
  // Writes out what is buffered and closes the file: 0, or the error (an
  // AVERROR) of that last write or of the close.
  int CloseFile();
  // After a failure in Open: the file goes, if it is still the one created.
  void RemoveCreated();
  void Close();

  // The container's writes and seeks, on the file of the OutputFile at
  // `opaque`.
  static int WriteAll(void* opaque, uint8_t* data, int size);
  static int64_t Seek(void* opaque, int64_t offset, int whence);

  AVFormatContext* output_ = nullptr;
  std::mutex muxerLock_;  // around every interleaved write
  std::unique_ptr<VideoEncoder> video_;
  std::unique_ptr<AudioEncoder> audio_;
  bool headerWritten_ = false;
  bool trailerWritten_ = false;
  int trailerError_ = 0;
  std::string path_;
  int fd_ = -1;  // the output file, created by Open
  int createError_ = 0;
  share::FileIdentity identity_;
  bool lost_ = false;
  std::atomic<int64_t> writes_{0};
};
