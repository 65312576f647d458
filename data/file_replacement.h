// Writing a file so that it ends up with either the whole new content or what it had.
#pragma once

#include <signal.h>
#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>

#include "data/in_out_error.h"

namespace sferion {

// An ordinary file is replaced in one step: the content goes to a temporary beside it,
// which takes the file's mode, and its owner and group as far as the saver may give them,
// and is renamed over it on Commit. Where a rename would lose something, the content is
// staged in an unnamed temporary file and copied into the file itself on Commit, once the
// space for it is reserved (a full disk then fails the save before its first byte):
//  - the folder refuses new files, but the file itself may be written;
//  - the file has more than one name (hard links), which must all see the new content;
//  - it is not a regular file (a device, a FIFO), and must stay what it is.
// A symbolic link is written through, a dangling one included: the link stays a link.
// Until Commit the file is not touched; a replacement dropped before it leaves nothing, and a
// file whose room was reserved in it gets its length back.
class TFileReplacement {
 public:
  // Checks that `path` may be written and prepares the staging. Throws InOutError.
  explicit TFileReplacement(const std::string& path);
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // Appends to the content, as one write request to the system. Throws InOutError.
  void Write(const void* data, std::size_t size);
  // A name the content may be written under instead of by Write, for a library that writes
  // only to files it opens itself (and may read back what it wrote): the temporary, or the
  // unnamed staging file through /proc. Written and closed before Prepare.
  std::string StagingPath() const;
  // Does all that may fail short of touching the file, once the content is whole (no Write
  // after it): the temporary reaches the disk, or the space the file itself needs for the
  // new content is reserved. A full disk is then known while the file is as it was. Commit
  // does it when it was not done. Throws InOutError.
  void Prepare();
  // Makes the content the file's, flushed to the disk. Throws InOutError.
  void Commit();
  // Whether Commit writes into the file itself rather than renaming a finished temporary
  // over it: such a commit can still fail half way (a device that refuses the bytes, a FIFO
  // whose reader leaves), which a rename does not.
  bool CommitsInPlace() const { return commitsInPlace_; }

 private:
  void Stage();
  void Drop() noexcept;
  void StageInPlace(const std::string& where, bool regular);
  int CreateTemporary(const struct stat* replaced);
  void SyncTemporary();
  void ReserveInPlace();
  void CommitByRename();
  void CommitInPlace();

  std::string path_;       // as the caller named it, for messages
  std::string target_;     // the file whose content is replaced
  std::string temporary_;  // beside the target, while replacing by rename
  int staging_ = -1;       // where the content goes until Commit
  int inPlace_ = -1;       // the target itself, when it is written in place
  bool regular_ = true;
  bool commitsInPlace_ = false;
  bool prepared_ = false;
  off_t reservedFrom_ = -1;  // the length the file had before its room was reserved
  int slot_ = -1;            // the temporary's entry for the signal handlers
};

// On any signal that would end the process (an interrupt, a termination, a broken pipe, a
// timer, an abort, ...), removes the temporaries of replacements under way and then ends the
// process as the signal would have. A signal that was ignored stays ignored; one that already
// has a handler keeps it. A file-size limit (ulimit -f) is no reason to end: its signal is
// ignored, so that a write past the limit fails with EFBIG and is told as any failed write.
void RemoveTemporariesOnSignals();

// While it lives, the signals that end the process from outside (those above, and a stop) wait
// for it: the files committed under it are all committed, or those after a failure none,
// before one is taken. A signal sent before it began has been taken already, so a run that
// commits its outputs under it commits all of them or none. The faults of the program itself
// (a bad address, a bad instruction, ...) are not held, since held they would end it at once.
class THeldSignals {
 public:
  THeldSignals();
  ~THeldSignals();
  THeldSignals(const THeldSignals&) = delete;
  THeldSignals& operator=(const THeldSignals&) = delete;

 private:
  sigset_t previous_;
};

// `path` with its symbolic links followed to the last, also when that one dangles: the file a
// rename into `path` writes through them. Nothing for links that go round in a loop.
std::optional<std::string> FollowedLinks(const std::string& path);

}  // namespace sferion
