/*
 * Checks that CPU details are read correctly from text, that a live probe agrees with the running
 * machine, and that enum values turn into printable names. The parser is fed fixed strings, so
 * those results do not depend on the host. The probe is compared with what uname() reports and
 * with the empty values that go with a Null graphics device.
 */
#include "platform/services/DeviceInfo.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <string>
#include <vector>

namespace fl {
namespace {

// The two processor blocks carry different names and clocks, so a parser that let later lines
// overwrite earlier ones would report 1200 instead of 2394.
constexpr const char* kX86CpuInfo =
    "processor\t: 0\n"
    "vendor_id\t: GenuineIntel\n"
    "cpu family\t: 6\n"
    "model\t\t: 85\n"
    "model name\t: Intel(R) Xeon(R) Gold 6148 CPU @ 2.40GHz\n"
    "cpu MHz\t\t: 2394.374\n"
    "cache size\t: 28160 KB\n"
    "\n"
    "processor\t: 1\n"
    "model name\t: Some Other Core\n"
    "cpu MHz\t\t: 1200.000\n";

// The name sits under the capitalised key, and a lower-case "processor" line with the value 0
// follows it, so matching keys without regard to case could pick up "0" as the name.
constexpr const char* kOlderArmCpuInfo =
    "Processor\t: ARMv7 Processor rev 10 (v7l)\n"
    "processor\t: 0\n"
    "BogoMIPS\t: 1594.36\n"
    "Hardware\t: Freescale i.MX6\n";

constexpr const char* kNoModelName =
    "processor\t: 0\n"
    "BogoMIPS\t: 50.00\n"
    "Features\t: fp asimd evtstrm\n"
    "CPU implementer\t: 0x41\n";

TEST(DeviceInfoTest, ParsesCpuInfoText) {
    struct Case {
        const char* name;
        std::string text;
        std::string expectType;
        int expectMhz;
    };
    // Frequencies are rounded, not cut off: 2394.374 gives 2394 and 999.6 gives 1000. Text, a
    // negative number, or a value such as 1e300 that no int can hold gives 0.
    const std::vector<Case> cases{
        {"x86, first processor wins", kX86CpuInfo, "Intel(R) Xeon(R) Gold 6148 CPU @ 2.40GHz", 2394},
        {"older arm keys", kOlderArmCpuInfo, "ARMv7 Processor rev 10 (v7l)", 0},
        {"no model name", kNoModelName, "", 0},
        {"empty", "", "", 0},
        {"garbage frequency", "model name : X\ncpu MHz : fast\n", "X", 0},
        {"negative frequency", "cpu MHz : -5\n", "", 0},
        {"huge frequency", "cpu MHz : 1e300\n", "", 0},
        {"no trailing newline, CRLF", "model name : Chip\r\ncpu MHz : 999.6", "Chip", 1000},
        {"empty model name falls back", "model name :\nHardware : Board\n", "Board", 0},
    };
    for (const auto& c : cases) {
        const CpuDescription cpu = parseCpuInfo(c.text);
        EXPECT_EQ(cpu.processorType, c.expectType) << c.name;
        EXPECT_EQ(cpu.processorFrequency, c.expectMhz) << c.name;
    }
}

TEST(DeviceInfoTest, ProbeDescribesThisMachineHeadless) {
    const DeviceInfo info = DeviceInfo::probe();
    EXPECT_GT(info.systemMemorySize, 0);
    EXPECT_GE(info.processorCount, 1);
    EXPECT_FALSE(info.deviceModel.empty());
    EXPECT_EQ(info.deviceType, DeviceType::Desktop);
    EXPECT_GE(info.processorFrequency, 0);

    struct utsname names {};
    ASSERT_EQ(uname(&names), 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(info.operatingSystem.rfind(names.sysname, 0), 0U) << info.operatingSystem;
    EXPECT_NE(info.operatingSystem.find(names.release), std::string::npos) << info.operatingSystem;
    EXPECT_EQ(info.deviceName, names.nodename);

    EXPECT_EQ(info.graphicsDeviceType, GraphicsDeviceType::Null);
    EXPECT_EQ(info.graphicsDeviceID, 0);
    EXPECT_EQ(info.graphicsMemorySize, 0);
    EXPECT_EQ(info.maxTextureSize, 0);
    EXPECT_TRUE(info.graphicsDeviceName.empty());
    EXPECT_TRUE(info.graphicsDeviceVendor.empty());
    EXPECT_TRUE(info.graphicsDeviceVersion.empty());
}

TEST(DeviceInfoTest, EnumNames) {
    EXPECT_EQ(toString(DeviceType::Unknown), "Unknown");
    EXPECT_EQ(toString(DeviceType::Handheld), "Handheld");
    EXPECT_EQ(toString(DeviceType::Console), "Console");
    EXPECT_EQ(toString(DeviceType::Desktop), "Desktop");
    // The value 99 matches no enumerator, so the fallback name is expected.
    EXPECT_EQ(toString(static_cast<DeviceType>(99)), "Unknown");
    EXPECT_EQ(toString(GraphicsDeviceType::Null), "Null");
    EXPECT_EQ(toString(GraphicsDeviceType::OpenGLCore), "OpenGLCore");
    EXPECT_EQ(toString(GraphicsDeviceType::OpenGLES3), "OpenGLES3");
    EXPECT_EQ(toString(static_cast<GraphicsDeviceType>(99)), "Unknown");
}

}  // namespace
}  // namespace fl
