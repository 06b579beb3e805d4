/*
 * Gathers the result of an export under one lock and turns it into a message argument and a
 * readable reason. A failure outranks a cancel, and a cancel outranks the notes about a shortened
 * result. The free functions build the failure sentences from an encoder's exit status, its output
 * path or a part number, and touch no shared state.
 */
#include "ExportOutcome.h"

#include <cstdio>

#include "HelperExit.h"
#include "OutputIdentity.h"
#include "cutengine/CutEngineMessages.h"

namespace engine {

void ExportOutcome::Fail(const std::string& reason, int encoderExit) {
  std::lock_guard<std::mutex> hold(lock_);
  // The first failure stays: a later one changes neither the reason nor the exit status.
  if (failed_) return;
  failed_ = true;
  failure_ = reason;
  encoderExit_ = encoderExit;
}

void ExportOutcome::Shorten(const std::string& note) {
  std::lock_guard<std::mutex> hold(lock_);
  // Notes add up in call order, and a single one is enough for Argument to report an export that
  // reached its end as incomplete.
  if (!notes_.empty()) notes_ += "; ";
  notes_ += note;
}

void ExportOutcome::Kept(const std::vector<std::string>& parts) {
  std::lock_guard<std::mutex> hold(lock_);
  kept_ = parts;
}

bool ExportOutcome::failed() const {
  std::lock_guard<std::mutex> hold(lock_);
  return failed_;
}

int ExportOutcome::Argument(bool reachedEnd) const {
  std::lock_guard<std::mutex> hold(lock_);
  // Only the low byte of the exit status is ORed in: 137 goes in whole, 259 would go in as 3.
  if (failed_) return CUTENGINE_CONVERT_FAILED | (encoderExit_ & 0xFF);
  if (!reachedEnd) return CUTENGINE_CONVERT_CANCELLED;
  return notes_.empty() ? CUTENGINE_CONVERT_FINISHED : CUTENGINE_CONVERT_INCOMPLETE;
}

std::string ExportOutcome::Reason() const {
  std::lock_guard<std::mutex> hold(lock_);
  if (!failed_) return notes_;
  if (kept_.empty()) return failure_;
  // "; the finished part A is kept", "...parts A and B are kept", "A, B and C".
  std::string names;
  for (size_t i = 0; i < kept_.size(); ++i) {
    // The separator goes before every name but the first. With three parts, i = 1 adds a comma and
    // i = 2, the last, adds "and"; with two, i = 1 is already the last.
    if (i > 0) names += i + 1 == kept_.size() ? " and " : ", ";
    names += kept_[i];
  }
  return failure_ + (kept_.size() == 1 ? "; the finished part " + names + " is kept"
                                       : "; the finished parts " + names + " are kept");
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
  // Statuses above 128 are read by the shell's convention of 128 plus the signal number, so 137
  // gives signal 9. 128 itself is reported as a plain status below.
  if (exitCode > 128) return "The encoder was killed (signal " + std::to_string(exitCode - 128) + ")";
  return "The encoder ended with status " + std::to_string(exitCode);
}

std::string EncoderGivenUpReason(const std::string& output, double seconds, const std::string& how,
                                 const std::string& doing) {
  char time[32];
  // %g writes at most six significant digits and no trailing zeros (30.0 becomes 30, 2.5 stays
  // 2.5), so the result fits the buffer.
  std::snprintf(time, sizeof time, "%g", seconds);
  return "The encoder of " + output + " made no progress for " + time + " s (" + how + ") while " + doing +
         ": the export ended it";
}

std::string PartNameTooLongReason(const std::string& basePath, int part) {
  return "The parts of " + basePath + " cannot be named: the name of part " + std::to_string(part) +
         " would be longer than 255 bytes";
}

std::string OutputTakenReason(const std::string& output) {
  return output + " already exists (a file or a link, perhaps another export's or conversion's): nothing is "
                  "written over it";
}

}  // namespace engine
