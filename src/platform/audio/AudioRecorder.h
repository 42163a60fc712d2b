#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/audio/AudioEvent.h"

namespace fl {

// The last `capacity` things audio sources did, oldest first, so tests and the headless runner can see
// what would have been heard.
class AudioRecorder {
  public:
    static constexpr std::size_t kDefaultCapacity = 20000;

    explicit AudioRecorder(std::size_t capacity = kDefaultCapacity)
        : capacity_(capacity > 0 ? capacity : 1) {}

    void record(AudioEvent event);
    void clear();

    const std::deque<AudioEvent>& entries() const { return entries_; }
    std::size_t capacity() const { return capacity_; }
    // How many entries were pushed out by newer ones since the last clear.
    std::size_t dropped() const { return dropped_; }

    std::vector<AudioEvent> select(const std::function<bool(const AudioEvent&)>& keep) const;
    // Entries of `kind`; with a clip name, only those of that clip.
    std::size_t count(AudioEventKind kind, std::string_view clip = {}) const;

  private:
    std::size_t capacity_;
    std::size_t dropped_ = 0;
    std::deque<AudioEvent> entries_;
};

}  // namespace fl
