#pragma once

#include <optional>
#include <string>

#include "app/options.h"

namespace app {

// The first two file flags (--prefs, --script, --trace, --screenshot) that name one file,
// by the same path or through links: "--trace and --prefs name the same file (x)". A
// trace opened on the settings file would empty it before it is read, and one on the
// script would replace the script. Nothing when every file is another.
std::optional<std::string> SharedFile(const Options& options);

}  // namespace app
