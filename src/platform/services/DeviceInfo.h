#pragma once

#include <string>
#include <string_view>

namespace fl {

enum class DeviceType { Unknown, Handheld, Console, Desktop };
enum class GraphicsDeviceType { Null, OpenGLCore, OpenGLES3 };

// Out-of-range values name themselves "Unknown".
std::string_view toString(DeviceType type);
std::string_view toString(GraphicsDeviceType type);

// What /proc/cpuinfo tells us about the first processor.
struct CpuDescription {
    std::string processorType;   // "" when the text names none
    int processorFrequency = 0;  // MHz, 0 when the text gives none
};

// Reads "model name" (falling back to the older "Processor" and "Hardware" keys some kernels use) and
// "cpu MHz" from /proc/cpuinfo text. Malformed values are skipped, never fatal.
CpuDescription parseCpuInfo(std::string_view text);

// The device the game runs on, for the boot log and the quality choice.
struct DeviceInfo {
    std::string deviceModel;
    std::string deviceName;
    DeviceType deviceType = DeviceType::Desktop;
    int graphicsDeviceID = 0;
    std::string graphicsDeviceName;
    GraphicsDeviceType graphicsDeviceType = GraphicsDeviceType::Null;
    std::string graphicsDeviceVendor;
    std::string graphicsDeviceVersion;
    int graphicsMemorySize = 0;
    int maxTextureSize = 0;
    std::string operatingSystem;
    int processorCount = 0;
    int processorFrequency = 0;
    std::string processorType;
    int systemMemorySize = 0;  // megabytes

    // Describes this machine without a graphics context, so the graphics fields stay Null/0/empty.
    // Unreadable system files leave their fields at documented fallbacks; never throws.
    static DeviceInfo probe();
};

}  // namespace fl
