/*
 * Finds two command-line file flags that lead to one file, comparing what the paths reach on disk
 * instead of their spelling. Each given path is resolved to an identity once, then the identities
 * are compared in pairs; no file is opened or created.
 */
#include "app/distinct_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace app {

namespace {

// What a path leads to: the file itself when it exists (any link to it gives the same),
// else the absolute path it would be made at, with the links of its folders followed.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::filesystem::path madeAt;

  bool operator==(const FileIdentity& other) const {
    if (exists != other.exists) return false;
    // Inode numbers are unique only within one device, so both must match.
    return exists ? device == other.device && inode == other.inode : madeAt == other.madeAt;
  }
};

FileIdentity IdentityOf(const std::filesystem::path& file) {
  FileIdentity identity;
  struct stat info {};
  // stat follows symbolic links, so a link and its target get the same numbers.
  if (::stat(file.c_str(), &info) == 0) {
    identity.exists = true;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    return identity;
  }
  std::error_code error;
  identity.madeAt = std::filesystem::weakly_canonical(std::filesystem::absolute(file, error), error);
  // This fallback tidies the path as text only, so links in its folders stay unresolved.
  if (error) identity.madeAt = std::filesystem::absolute(file).lexically_normal();
  return identity;
}

}  // namespace

std::optional<std::string> SharedFile(const Options& options) {
  std::vector<std::pair<const char*, const std::filesystem::path*>> files;
  // Unset flags are left out; the stored pointers reach into options, which outlives them.
  for (const auto& [flag, path] : {std::pair{"--prefs", &options.prefs}, std::pair{"--script", &options.script},
                                   std::pair{"--trace", &options.trace}, std::pair{"--screenshot", &options.screenshot}})
    if (*path) files.emplace_back(flag, &**path);
  std::vector<FileIdentity> identities;
  for (const auto& file : files) identities.push_back(IdentityOf(*file.second));
  // With --script and --trace on b, --prefs and --screenshot on a, the b pair is reported, as
  // --trace comes before --screenshot.
  for (std::size_t later = 1; later < files.size(); ++later)
    for (std::size_t earlier = 0; earlier < later; ++earlier)
      if (identities[earlier] == identities[later])
        return std::string(files[later].first) + " and " + files[earlier].first + " name the same file (" +
               files[later].second->string() + ")";
  return std::nullopt;
}

}  // namespace app
