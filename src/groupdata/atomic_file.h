#pragma once
// Replacing a file so that a failure at any point leaves the old file as it
// was, and creating files that hold personal data without ever making them
// more readable than asked or writing through a link planted at their name.

#include "groupdata/file_stamp.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace groupdata {

// What replacing a file came to.
enum class ReplaceOutcome {
    Replaced,  // the new bytes are in place and on the disk
    Unflushed, // the new bytes are in place, but the system did not confirm
               // that they (or the folder's new entry) reached the disk
    Failed,    // the file holds its old bytes (or, when it was missing, is still missing)
};

struct ReplaceOptions {
    // The group file the user gave may be a link of theirs: its target is
    // replaced and the link kept. A file derived from it (the additions) has
    // a link at its name replaced by the file, never followed.
    bool followLink = true;
    // The permissions the file ends up with. Without one an existing file
    // keeps its own and a new file gets owner-only access.
    std::optional<unsigned> mode;
};

// The permissions of a new file that holds personal data: read and write for
// the owner only.
constexpr unsigned privateFileMode = 0600;
constexpr unsigned privateFolderMode = 0700;

// Writes data to a new temporary file in path's folder, flushes it to the disk
// and renames it over path. Fails, with the temporary file removed and path
// untouched, when any step fails (including a short write). A path that names
// something other than a regular file (a folder, a device, a pipe) or that
// cannot be examined is refused before anything is opened. The temporary file
// is created with the permissions the file will have, so it is never more
// readable than the file it replaces, not even for a moment.
//
// When the folder refuses new files (a shared or read-only folder) but path is
// an existing regular file we may write, the file is written in place instead,
// flushed and checked like the temporary file. That cannot be atomic: should a
// write fail halfway the old bytes are put back where possible, but callers
// keep a copy of the file before the first save of a run. A file whose own
// mode forbids writing is refused.
//
// written, when given, receives the stamp of the file as the call left it
// whenever the call changed it (also when old bytes were put back after a
// failed write in place), taken from the file written so that it is right
// even when path cannot be examined afterwards; otherwise exists is false.
//
// Each call also removes the temporary files earlier saves of path left
// behind when their process was killed.
ReplaceOutcome replaceFileAtomically(const std::string& path, const std::uint8_t* data,
                                     std::size_t size, const ReplaceOptions& options = {},
                                     FileStamp* written = nullptr);

// What creating a new file came to.
enum class CreateOutcome {
    Created,   // written, flushed, and its folder flushed
    Unflushed, // written whole, but the system did not confirm it reached the
               // disk; kept only when keepUnflushed was asked for
    Exists,    // something (a file, a link) already has the name; nothing was touched
    Failed,    // nothing was left behind
};

// Creates path as a new file holding data with at most mode's permissions,
// never over or through anything already at that name, and flushes the file
// and its folder to the disk. A file written whole whose flush fails is
// removed, unless keepUnflushed says that such a file is better than none.
CreateOutcome createFileExclusively(const std::string& path, const std::uint8_t* data,
                                    std::size_t size, unsigned mode, bool keepUnflushed = false);

// Creates folder and any missing folders above it with mode; an existing
// folder is left as it is. False when folder is not a folder afterwards.
bool makeFolders(const std::string& folder, unsigned mode);

// The permissions of a file derived from one with groupMode (the additions,
// a printed list): owner-only, and no more readable than the group file.
unsigned derivedFileMode(unsigned groupMode);

// The permissions of the file at path, or privateFileMode when it cannot be
// examined.
unsigned fileModeOr600(const std::string& path);

} // namespace groupdata
