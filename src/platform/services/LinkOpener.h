#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Log.h"

namespace fl {

// Opens links (store pages, support mail, news) in the system browser. Only a short list of schemes gets
// through, so data from a remote config can never make us open a local file or run script.
class LinkOpener {
  public:
    // Record: headless, only remembers links. System: also hands each accepted link to xdg-open.
    enum class Mode { Record, System };

    static constexpr std::size_t kMaxUrlLength = 2048;

    // The log is not owned and must outlive the opener.
    LinkOpener(Mode mode, Log& log);

    // http://, https://, market:// or mailto: (scheme in any case) followed by something, with no spaces or
    // control characters, written or escaped (a mail's subject and body may hold escaped line breaks), at
    // most kMaxUrlLength bytes. A web or store link's host is plain ASCII without a user part; a mail address
    // is ASCII.
    static bool isAllowed(std::string_view url);

    // False when the link is rejected (logged as a warning) or, in System mode, when the opener could not be
    // started. Accepted links are recorded either way.
    bool open(std::string_view url);

    const std::vector<std::string>& opened() const { return opened_; }

  private:
    bool launch(const std::string& url);

    Mode mode_;
    Log& log_;
    std::vector<std::string> opened_;
};

}  // namespace fl
