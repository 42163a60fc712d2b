/*
 * Checks that a built navigation mesh is stored on disk and read back on a later run with the same
 * input. The fixture relaunches one TestEngine to play that later run: its data folder outlives
 * the relaunch, while the build counters start again at zero. The tests change one thing between
 * launches, such as the input, the stored bytes or the cache folder. A file that cannot be used is
 * expected to cost a warning and a rebuild, but not the mesh.
 */
#include "platform/navigation/NavMeshCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/navigation/NavTestWorld.h"

namespace fl::test {
namespace {

// istreambuf_iterator hands over raw characters without skipping whitespace, so binary content
// arrives whole. A file that cannot be opened gives an empty vector.
std::vector<char> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& file, const std::vector<char>& bytes) {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the next launch reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class NavigationCache : public ::testing::Test {
  protected:
    NavigationSystem& nav() { return navigation(*engine_); }

    // Builds the mesh for `soup` in a fresh launch of the engine, as a later run of the game would.
    const NavBuildReport& buildInNewLaunch(const TriangleSoup& soup,
                                           const NavigationSettings& settings = {}) {
        // The report returned below is that of the latest build, so tests that compare two
        // launches copy it before calling this again.
        engine_.relaunch();
        EXPECT_TRUE(nav().buildMesh(soup, settings));
        return nav().lastBuild();
    }

    // The name follows the key of the latest build, so take the path before building another
    // input.
    std::filesystem::path cacheFile() { return nav().cache().fileFor(nav().lastBuild().key); }

    TestEngine engine_;
};

TEST_F(NavigationCache, SecondBuildOfTheSameInputReadsTheStoredMesh) {
    const TriangleSoup soup = WallFixture::floorAndWall();
    const NavBuildReport first = buildInNewLaunch(soup);
    EXPECT_FALSE(first.fromCache);
    EXPECT_EQ(nav().meshesBuilt(), 1);
    ASSERT_TRUE(std::filesystem::is_regular_file(cacheFile()));
    const NavPath built = nav().calculatePath({0, 0, -8}, {0, 0, 8});

    const NavBuildReport second = buildInNewLaunch(soup);
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.key, first.key);
    EXPECT_EQ(second.polygons, first.polygons);
    // The counters cover this launch alone: one hit and no build.
    EXPECT_EQ(nav().meshesBuilt(), 0);
    EXPECT_EQ(nav().cacheHits(), 1);
    const NavPath cached = nav().calculatePath({0, 0, -8}, {0, 0, 8});
    ASSERT_EQ(cached.status, NavPathStatus::Complete);
    EXPECT_NEAR(cached.length(), built.length(), 1e-4f);
}

// One edit to the default input, made in place. The name becomes the test's suffix, so it must be
// unique and use only letters, digits or underscores.
struct InputChange {
    const char* name;
    std::function<void(TriangleSoup&, NavigationSettings&)> apply;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from NavigationCache.
class NavigationCacheMiss : public NavigationCache, public ::testing::WithParamInterface<InputChange> {};

TEST_P(NavigationCacheMiss, AChangedInputBuildsAnewBesideTheOldFile) {
    const NavBuildReport original = buildInNewLaunch(WallFixture::floorAndWall());
    const std::filesystem::path originalFile = cacheFile();

    TriangleSoup soup = WallFixture::floorAndWall();
    NavigationSettings settings;
    GetParam().apply(soup, settings);
    const NavBuildReport changed = buildInNewLaunch(soup, settings);
    EXPECT_FALSE(changed.fromCache);
    EXPECT_NE(changed.key, original.key);
    EXPECT_EQ(nav().meshesBuilt(), 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(cacheFile()));
    EXPECT_TRUE(std::filesystem::is_regular_file(originalFile));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, NavigationCacheMiss,
    ::testing::Values(
        InputChange{"WallMoved",
                    [](TriangleSoup& soup, NavigationSettings&) {
                        // addBox appends eight corners per box and the floor comes first, so 8 to
                        // 15 are the wall. It moves from x -4..4 to -3.5..4.5.
                        for (std::size_t i = 8; i < 16; ++i) {
                            soup.vertices[i].x += 0.5f;
                        }
                    }},
        InputChange{"BoxAdded",
                    [](TriangleSoup& soup, NavigationSettings&) {
                        addBox(soup, {5, 0, 5}, {6, 1, 6});
                    }},
        InputChange{"AgentRadius", [](TriangleSoup&, NavigationSettings& s) { s.agentRadius = 0.3f; }},
        InputChange{"AgentClimb", [](TriangleSoup&, NavigationSettings& s) { s.agentMaxClimb = 0.2f; }},
        InputChange{"AgentSlope", [](TriangleSoup&, NavigationSettings& s) { s.agentMaxSlope = 30.0f; }},
        InputChange{"AgentHeight", [](TriangleSoup&, NavigationSettings& s) { s.agentHeight = 1.8f; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The same triangles listed another way.
TriangleSoup unshared(const TriangleSoup& soup) {
    // Gives each index a vertex of its own: the three boxes go from 24 shared vertices to 108,
    // with indices 0 to 107 in order.
    TriangleSoup out;
    for (const int i : soup.indices) {
        out.indices.push_back(static_cast<int>(out.vertices.size()));
        out.vertices.push_back(soup.vertices[static_cast<std::size_t>(i)]);
    }
    return out;
}

TriangleSoup reversedAndRotated(TriangleSoup soup) {
    std::vector<int> triangles;
    // Takes the triangles from last to first and turns each (a, b, c) into (b, c, a), which keeps
    // the winding. With an index count that is a multiple of 3, i ends at 0 and does not wrap.
    for (std::size_t i = soup.indices.size(); i >= 3; i -= 3) {
        triangles.insert(triangles.end(), {soup.indices[i - 2], soup.indices[i - 1], soup.indices[i - 3]});
    }
    soup.indices = triangles;
    soup.vertices.push_back({99, 99, 99});  // used by no triangle
    return soup;
}

TEST(NavigationCacheKey, DependsOnTheTrianglesNotOnHowTheyAreListed) {
    const TriangleSoup soup = WallFixture::floorAndWall();
    const std::uint64_t key = NavMeshCache::keyFor(soup, {});
    EXPECT_EQ(NavMeshCache::keyFor(unshared(soup), {}), key);
    EXPECT_EQ(NavMeshCache::keyFor(reversedAndRotated(soup), {}), key);

    TriangleSoup moved = soup;
    // Corner 3 of the floor box, (10, 0, -10), rises by 1 cm. That is far less than the default
    // 0.2 m cell, yet the key must change.
    moved.vertices[3].y += 0.01f;
    EXPECT_NE(NavMeshCache::keyFor(moved, {}), key);
    TriangleSoup shorter = soup;
    shorter.indices.resize(shorter.indices.size() - 3);
    EXPECT_NE(NavMeshCache::keyFor(shorter, {}), key);
}

struct Damage {
    const char* name;
    std::function<void(std::vector<char>&)> apply;
};

class NavigationCacheDamage : public NavigationCache, public ::testing::WithParamInterface<Damage> {};

TEST_P(NavigationCacheDamage, ADamagedFileIsIgnoredReportedAndReplaced) {
    const TriangleSoup soup = WallFixture::floorAndWall();
    buildInNewLaunch(soup);
    const std::filesystem::path file = cacheFile();
    std::vector<char> bytes = readBytes(file);
    GetParam().apply(bytes);
    writeBytes(file, bytes);

    engine_.relaunch();
    ASSERT_TRUE(nav().buildMesh(soup, {}));
    EXPECT_FALSE(nav().lastBuild().fromCache);
    EXPECT_EQ(nav().meshesBuilt(), 1);
    EXPECT_EQ(warningsContaining(engine_->log(), "ignoring the mesh cache file"), 1u);
    EXPECT_TRUE(nav().isReachable({0, 0, -8}, {0, 0, 8}));

    // Only one more launch can show that the damaged file was replaced.
    EXPECT_TRUE(buildInNewLaunch(soup).fromCache) << "the rebuilt mesh was stored again";
}

INSTANTIATE_TEST_SUITE_P(
    Damages, NavigationCacheDamage,
    ::
        testing::Values(Damage{"Empty", [](std::vector<char>& b) { b.clear(); }},
                        Damage{"Truncated", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
                        Damage{"HeaderOnly", [](std::vector<char>& b) { b.resize(40); }},
                        Damage{"PayloadByteFlipped", [](std::vector<char>& b) { b[b.size() - 7] ^= 0x5a; }},
                        Damage{"SizeFieldRaised", [](std::vector<char>& b) { b[24] ^= 0x01; }},
                        Damage{"BadMagic", [](std::vector<char>& b) { b[0] = 'X'; }},
                        Damage{"OtherFormatVersion", [](std::vector<char>& b) { b[8] ^= 0x7f; }},
                        Damage{"ExtraBytes", [](std::vector<char>& b) { b.insert(b.end(), 100, '\0'); }},
                        Damage{
                            "Text",
                            [](std::vector<char>& b) {
                                b.assign({'n', 'o', 't', ' ', 'a', ' ', 'm', 'e', 's', 'h'});
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationCache, AFileForAnotherInputUnderThisNameIsNotUsed) {
    const TriangleSoup wall = WallFixture::floorAndWall();
    TriangleSoup open;
    addBox(open, {-10, -0.2f, -10}, {10, 0, 10});
    buildInNewLaunch(open);
    const std::filesystem::path openFile = cacheFile();
    buildInNewLaunch(wall);
    // cacheFile() now names the wall's file, as the wall was built last. The copy is undamaged, so
    // it has to be refused for the input it belongs to.
    std::filesystem::copy_file(openFile, cacheFile(), std::filesystem::copy_options::overwrite_existing);

    const NavBuildReport report = buildInNewLaunch(wall);
    EXPECT_FALSE(report.fromCache);
    EXPECT_EQ(warningsContaining(engine_->log(), "another input"), 1u);
    // Straight over the open floor is 16 m and the way round the wall at least 17.94 m, so 17
    // tells the two meshes apart.
    EXPECT_GT(nav().calculatePath({0, 0, -8}, {0, 0, 8}).length(), 17.0f) << "the wall is in this mesh";
}

TEST_F(NavigationCache, AStoredPayloadDetourCannotUseIsThrownAwayAndRebuilt) {
    const TriangleSoup soup = WallFixture::floorAndWall();
    const std::uint64_t key = NavMeshCache::keyFor(soup, {});
    // Folder and key must match what the engine uses for this soup with default settings, or the
    // next launch would find no file and log no warning.
    const NavMeshCache cache(engine_.dataDir() / "navcache", engine_->log());
    ASSERT_TRUE(cache.store(key, std::vector<unsigned char>(512, 0x11)));

    const NavBuildReport report = buildInNewLaunch(soup);
    EXPECT_FALSE(report.fromCache);
    EXPECT_EQ(warningsContaining(engine_->log(), "ignoring the mesh cache file"), 1u);
    EXPECT_TRUE(buildInNewLaunch(soup).fromCache);
}

TEST_F(NavigationCache, AnUnwritableCacheFolderStillGivesAMesh) {
    // A plain file takes the folder's name, so nothing can be created beneath it. It must exist
    // before the launch that builds.
    std::ofstream(engine_.dataDir() / "navcache") << "a file where the folder should be";
    const NavBuildReport report = buildInNewLaunch(WallFixture::floorAndWall());
    EXPECT_TRUE(report.hasMesh);
    EXPECT_FALSE(report.fromCache);
    EXPECT_GE(warningsContaining(engine_->log(), "mesh cache file"), 1u);
    EXPECT_TRUE(nav().isReachable({0, 0, -8}, {0, 0, 8}));
}

}  // namespace
}  // namespace fl::test
