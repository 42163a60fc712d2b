/*
 * Turns the text a bot run printed into a BotRunResult. parseBotRunOutput finds the summary line
 * in the form BotRunTally::summary writes, reads its key=value pairs, then searches the same
 * output for the failure event and the state digest. The helpers pass views into the caller's
 * text, so that text has to stay alive until the parse returns.
 */
#include "app/BotRunResult.h"

#include <charconv>
#include <cstdlib>

namespace fl {

namespace {

// Searches backwards, so the last line with the marker wins; a missing marker gives an empty view.
std::string_view lineAfter(std::string_view text, std::string_view marker) {
    const auto at = text.rfind(marker);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = text.substr(at + marker.size());
    return rest.substr(0, rest.find('\n'));
}

// "key=value" out of a line of space-separated pairs.
std::string_view field(std::string_view line, std::string_view key) {
    for (std::size_t at = 0; at < line.size();) {
        const auto end = std::min(line.find(' ', at), line.size());
        const std::string_view pair = line.substr(at, end - at);
        // The '=' right after the key keeps it from matching a longer key with the same start.
        if (pair.size() > key.size() && pair.substr(0, key.size()) == key && pair[key.size()] == '=') {
            return pair.substr(key.size() + 1);
        }
        at = end + 1;
    }
    return {};
}

// Text that is no number, such as the empty view of a missing key, leaves the value at 0.
template <class N>
N number(std::string_view text) {
    N value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// strtod needs a terminated string, which a view into the output is not, hence the copy.
double decimal(std::string_view text) {
    const std::string copy(text);
    return copy.empty() ? 0.0 : std::strtod(copy.c_str(), nullptr);
}

}  // namespace

std::optional<BotRunResult> parseBotRunOutput(std::string_view output) {
    const std::string_view line = lineAfter(output, "Bot run: ");
    if (line.empty()) {
        return std::nullopt;
    }
    BotRunResult r;
    r.outcome = std::string(field(line, "outcome"));
    r.seconds = decimal(field(line, "seconds"));
    r.coins = number<int>(field(line, "coins"));
    r.damage = decimal(field(line, "damage"));
    r.shots = number<int>(field(line, "shots"));
    r.kills = number<int>(field(line, "kills"));
    r.killTarget = number<int>(field(line, "target"));
    const std::string_view environment = field(line, "environment");
    const std::string_view level = field(line, "level");
    // The tally prints environment=-1 until it has seen a wave manager; such a run leaves played
    // empty.
    if (!environment.empty() && !level.empty() && environment != "-1") {
        r.played = LevelId{number<int>(environment), number<int>(level)};
    }
    const std::string_view cause = field(line, "cause");
    r.cause = cause == "-" ? std::string() : std::string(cause);
    // The analytics event names the failure as the game reported it; it wins over the summary's word.
    if (const std::string_view failed = lineAfter(output, "-Failed-"); !failed.empty() && !r.won()) {
        r.cause = std::string(failed);
    }
    if (r.outcome == "undecided" && r.cause.empty()) {
        r.cause = "undecided";
    }
    const std::string_view digest = lineAfter(output, "State digest: ");
    r.digest = std::string(digest.substr(0, digest.find(' ')));
    return r;
}

}  // namespace fl
