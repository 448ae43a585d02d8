#include "platform/file_naming.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <atomic>

namespace Quarlo::Platform {

namespace {

int SystemRenameNoReplace(const char* from, const char* to) {
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int SystemHardLink(const char* from, const char* to, bool followLinks) {
  return linkat(AT_FDCWD, from, AT_FDCWD, to, followLinks ? AT_SYMLINK_FOLLOW : 0);
}

// Each call on its own: a conversion worker may read them while nothing else changes them.
std::atomic<decltype(FileNamingCalls::renameNoReplace)> renameNoReplace{&SystemRenameNoReplace};
std::atomic<decltype(FileNamingCalls::hardLink)> hardLink{&SystemHardLink};

}  // namespace

FileNamingCalls NamingCalls() { return {renameNoReplace.load(), hardLink.load()}; }

FileNamingCalls InstallNamingCalls(FileNamingCalls calls) {
  return {renameNoReplace.exchange(calls.renameNoReplace), hardLink.exchange(calls.hardLink)};
}

}  // namespace Quarlo::Platform
