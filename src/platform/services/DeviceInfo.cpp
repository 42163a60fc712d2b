/*
 * Collects a description of the Linux machine from system calls and from files under /proc and
 * /sys. DeviceInfo::probe calls the helpers one after another; they share no state, and each turns
 * a failed read into a fallback value instead of an error. Parsing of the processor text is kept
 * apart from reading it, so parseCpuInfo works on any text given to it.
 */
#include "platform/services/DeviceInfo.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <thread>

namespace fl {

namespace {

constexpr std::size_t kMaxSystemFileBytes = 4 * 1024 * 1024;

std::string_view trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

// /proc and /sys files report a size of zero, so read until end of file, with a cap against surprises.
std::string readSystemFile(const char* path) {
    // A file that can't be opened leaves the stream failed, so the loop never runs and the result
    // is empty.
    std::ifstream in(path, std::ios::binary);
    std::string text;
    std::array<char, 4096> buffer{};
    while (in && text.size() < kMaxSystemFileBytes) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and marks the stream as failed, yet gcount still
        // tells how many bytes arrived, so they are appended before the loop tests again.
        text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    return text;
}

// The trimmed value of the first "key : value" line with exactly this key.
std::optional<std::string_view> findField(std::string_view text, std::string_view key) {
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // On a last line without a line break, end + 1 would wrap to 0 and the same text would be
        // searched forever.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto colon = line.find(':');
        if (colon != std::string_view::npos && trim(line.substr(0, colon)) == key) {
            return trim(line.substr(colon + 1));
        }
    }
    return std::nullopt;
}

// Rounds to the nearest whole number, so "2399.998" gives 2400. The range is checked before the
// conversion, because a value too large for int can't be converted meaningfully; whatever is
// refused gives 0.
int parseMegahertz(std::string_view text) {
    double mhz = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), mhz);
    if (ec != std::errc{} || ptr == text.data() || !std::isfinite(mhz) || mhz <= 0.0 ||
        mhz > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(std::lround(mhz));
}

int clampToInt(unsigned long long value) {
    return static_cast<int>(std::min<unsigned long long>(value, std::numeric_limits<int>::max()));
}

int systemMemoryMegabytes() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0) {
        return 0;
    }
    // totalram counts blocks of mem_unit bytes: 4194304 blocks of 4096 bytes are 16384 megabytes.
    // A unit of 0 is taken as single bytes.
    const unsigned long long unit = info.mem_unit == 0 ? 1 : info.mem_unit;
    return clampToInt(static_cast<unsigned long long>(info.totalram) * unit / (1024ULL * 1024ULL));
}

std::string operatingSystemName() {
    struct utsname names {};
    if (uname(&names) != 0) {
        return "Linux";
    }
    return std::string(names.sysname) + " " + names.release + " " + names.machine;
}

std::string hostName() {
    std::array<char, 256> name{};
    // The last byte of the zeroed buffer is held back, so the name ends in a zero even if it was
    // cut short.
    if (gethostname(name.data(), name.size() - 1) != 0) {
        return "";
    }
    return std::string(name.data());
}

std::string deviceModelName() {
    const std::string model(trim(readSystemFile("/sys/devices/virtual/dmi/id/product_name")));
    return model.empty() ? "PC" : model;
}

}  // namespace

std::string_view toString(DeviceType type) {
    switch (type) {
        case DeviceType::Unknown:
            return "Unknown";
        case DeviceType::Handheld:
            return "Handheld";
        case DeviceType::Console:
            return "Console";
        case DeviceType::Desktop:
            return "Desktop";
    }
    return "Unknown";
}

std::string_view toString(GraphicsDeviceType type) {
    switch (type) {
        case GraphicsDeviceType::Null:
            return "Null";
        case GraphicsDeviceType::OpenGLCore:
            return "OpenGLCore";
        case GraphicsDeviceType::OpenGLES3:
            return "OpenGLES3";
    }
    return "Unknown";
}

CpuDescription parseCpuInfo(std::string_view text) {
    CpuDescription cpu;
    // Tried in this order, moving on when a key is absent or its value is empty. The comparison is
    // case-sensitive, so a "processor : 0" line doesn't count as "Processor".
    for (const std::string_view key : {"model name", "Processor", "Hardware"}) {
        const auto value = findField(text, key);
        if (value && !value->empty()) {
            cpu.processorType = std::string(*value);
            break;
        }
    }
    if (const auto mhz = findField(text, "cpu MHz")) {
        cpu.processorFrequency = parseMegahertz(*mhz);
    }
    return cpu;
}

DeviceInfo DeviceInfo::probe() {
    DeviceInfo info;
    info.deviceType = DeviceType::Desktop;
    info.deviceModel = deviceModelName();
    info.deviceName = hostName();
    info.operatingSystem = operatingSystemName();
    // hardware_concurrency may return 0 when the count is unknown, so at least one processor is
    // reported.
    info.processorCount = std::max(1, clampToInt(std::thread::hardware_concurrency()));
    info.systemMemorySize = systemMemoryMegabytes();
    const CpuDescription cpu = parseCpuInfo(readSystemFile("/proc/cpuinfo"));
    info.processorType = cpu.processorType;
    info.processorFrequency = cpu.processorFrequency;
    return info;
}

}  // namespace fl
