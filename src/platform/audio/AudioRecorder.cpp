/*
 * Keeps a bounded history of audio events, discarding the oldest for each new one once full and
 * counting the loss; queries scan the kept entries in order.
 */
#include "platform/audio/AudioRecorder.h"

#include <algorithm>

namespace fl {

void AudioRecorder::record(AudioEvent event) {
    // The constructor makes capacity at least 1, so there is an entry to pop here.
    if (entries_.size() == capacity_) {
        entries_.pop_front();
        ++dropped_;
    }
    entries_.push_back(std::move(event));
}

void AudioRecorder::clear() {
    entries_.clear();
    dropped_ = 0;
}

std::vector<AudioEvent> AudioRecorder::select(const std::function<bool(const AudioEvent&)>& keep) const {
    std::vector<AudioEvent> out;
    std::copy_if(entries_.begin(), entries_.end(), std::back_inserter(out), keep);
    return out;
}

std::size_t AudioRecorder::count(AudioEventKind kind, std::string_view clip) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const AudioEvent& e) {
        return e.kind == kind && (clip.empty() || e.clip == clip);
    }));
}

}  // namespace fl
