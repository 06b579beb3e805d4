// The output file of "ffenc": the container, its encoders and the trailer.
// The encoders may write from their own threads (their packets meet under
// one lock); Open, Finish and Abandon are called with no encoder at work.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "EncoderArgs.h"
#include "FFmpeg.h"
#include "StreamEncoders.h"

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Chooses the container (an allowed muxer: the one named, or the one the
  // output name suggests), opens the encoders, creates the file as a local
  // file and writes its header. False with a message on any failure; the file
  // is then not left behind.
  bool Open(const EncoderArgs& args, std::string& error);

  VideoEncoder* video() { return video_.get(); }
  AudioEncoder* audio() { return audio_.get(); }

  // Flushes the encoders and writes the trailer. False with a message.
  bool Finish(std::string& error);
  // After a failure: writes what can still be written so the file stays
  // readable as far as it goes, unless a write into the file failed: then
  // nothing more is encoded or written. Errors are ignored.
  void Abandon();
  // The error of the first write into the file that failed (an AVERROR), or
  // 0 when every write went through.
  int writeError() const;

 private:
  bool ChooseContainer(const EncoderArgs& args, std::string& error);
  void Close();

  AVFormatContext* output_ = nullptr;
  std::mutex muxerLock_;  // around every interleaved write
  std::unique_ptr<VideoEncoder> video_;
  std::unique_ptr<AudioEncoder> audio_;
  bool headerWritten_ = false;
  bool trailerWritten_ = false;
  int trailerError_ = 0;
};
