// How an export ended and why: the argument of its end message (1001) and
// one sentence for the caller (CutEngineConvertGetEndReason). Written by the
// export thread (and by its start on the main thread), read by the main
// thread at any time.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

class ExportOutcome {
 public:
  // A failure with its cause. The first one stands: later ones follow from it.
  void Fail(const std::string& reason, int encoderExit = 0);
  // A clip whose media ended before the clip did: the export goes on without
  // it and ends as incomplete.
  void Shorten(const std::string& note);
  bool failed() const;
  // The finished parts of a failed split export that stay where they were
  // written: the reason names them.
  void Kept(const std::vector<std::string>& parts);

  // The end message's argument: failed (with the encoder's exit code in the
  // low byte), cancelled (the end not reached), incomplete or finished.
  int Argument(bool reachedEnd) const;
  // The failure's cause, or for an incomplete export what ended early; ""
  // for a plain end.
  std::string Reason() const;

 private:
  mutable std::mutex lock_;
  bool failed_ = false;
  int encoderExit_ = 0;
  std::string failure_;
  std::string notes_;
  std::vector<std::string> kept_;
};

// The cause of an encoder's end with `exitCode` (ffenc_api::ExitCode) while
// it wrote `output`.
std::string EncoderFailureReason(int exitCode, const std::string& output);

// Why the export ended its own encoder writing `output`: it made no progress
// for `seconds` (`how`: "stopped", "asleep", "working without writing")
// while `doing` ("starting", "writing", "finishing its file").
std::string EncoderGivenUpReason(const std::string& output, double seconds, const std::string& how,
                                 const std::string& doing);

// Why a split export of `basePath` is refused: the name of part `part`
// would not fit the 255 bytes of an output path.
std::string PartNameTooLongReason(const std::string& basePath, int part);

// Why nothing is written to `output`: something already has its name.
std::string OutputTakenReason(const std::string& output);

}  // namespace engine
