#include "ExportOutcome.h"

#include "HelperExit.h"
#include "OutputIdentity.h"
#include "cutengine/CutEngineMessages.h"

namespace engine {

void ExportOutcome::Fail(const std::string& reason, int encoderExit) {
  std::lock_guard<std::mutex> hold(lock_);
  if (failed_) return;
  failed_ = true;
  failure_ = reason;
  encoderExit_ = encoderExit;
}

void ExportOutcome::Shorten(const std::string& note) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!notes_.empty()) notes_ += "; ";
  notes_ += note;
}

bool ExportOutcome::failed() const {
  std::lock_guard<std::mutex> hold(lock_);
  return failed_;
}

int ExportOutcome::Argument(bool reachedEnd) const {
  std::lock_guard<std::mutex> hold(lock_);
  if (failed_) return CUTENGINE_CONVERT_FAILED | (encoderExit_ & 0xFF);
  if (!reachedEnd) return CUTENGINE_CONVERT_CANCELLED;
  return notes_.empty() ? CUTENGINE_CONVERT_FINISHED : CUTENGINE_CONVERT_INCOMPLETE;
}

std::string ExportOutcome::Reason() const {
  std::lock_guard<std::mutex> hold(lock_);
  return failed_ ? failure_ : notes_;
}

std::string EncoderFailureReason(int exitCode, const std::string& output) {
  switch (exitCode) {
    case kExitDiskFull:
      return "The disk is full: " + output + " could not be written";
    case kExitWriteFailed:
      return output + " could not be written";
    case kExitBadArguments:
      return "The encoder refused its command line";
    case kExitCannotStart:
      return "The encoder could not open " + output + " with the export's settings";
    case kExitOutputLost:
      return output + " was removed or replaced: the file written is lost";
    case kExitOutputTaken:
      return OutputTakenReason(output);
    case kExitFolderNoRights:
      return "The folder " + share::FolderOf(output) + " cannot be written (permission denied): " + output +
             " could not be created";
    case kExitFolderReadOnly:
      return "The folder " + share::FolderOf(output) + " is on a read-only disk: " + output + " could not be created";
    default:
      break;
  }
  if (exitCode > 128) return "The encoder was killed (signal " + std::to_string(exitCode - 128) + ")";
  return "The encoder ended with status " + std::to_string(exitCode);
}

std::string OutputTakenReason(const std::string& output) {
  return output + " already exists (a file or a link, perhaps another export's or conversion's): nothing is "
                  "written over it";
}

}  // namespace engine
