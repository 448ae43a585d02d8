#pragma once
// The system calls that give a file a name without replacing another one: renameat2's no-replace flag
// and hard links. Some file systems have neither (FUSE mounts, network shares); the file operations
// then take another way, and tests play such a file system by installing calls that fail as it does.

namespace Quarlo::Platform {

struct FileNamingCalls {
  // renameat2 (from, to, RENAME_NOREPLACE): 0, or -1 with errno set.
  int (*renameNoReplace)(const char* from, const char* to);
  // linkat (from, to): a second name for the file at from; a symbolic link at from is followed only
  // with followLinks (naming an unnamed file through /proc/self/fd needs it). 0, or -1 with errno set.
  int (*hardLink)(const char* from, const char* to, bool followLinks);
};

// The calls the file operations make: the system's, unless a test installed others. Any thread.
FileNamingCalls NamingCalls();

// Tests: installs calls for the whole process and returns the ones they replace, to be put back.
FileNamingCalls InstallNamingCalls(FileNamingCalls calls);

}  // namespace Quarlo::Platform
