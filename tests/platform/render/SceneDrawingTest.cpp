// The game's scenes drawn on Mesa's software rasteriser under a virtual display.
#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "platform/world/GameObject.h"
#include "platform/world/World.h"
#include "support/DrawingTest.h"

namespace fl {
namespace {

// The mission opens behind a fade from black; pictures of the scene itself are taken without it.
void hideStartFade(Engine& engine) {
    if (GameObject* fade = engine.world().find("Canvas/LevelLoadFade")) {
        fade->setActive(false);
    }
}

using SceneDrawing = test::DrawingTest;

TEST_F(SceneDrawing, SplashMenuAndMissionAreDrawnAndLookDifferent) {
    struct Shot {
        const char* name;
        Picture picture;
    };
    Shot shots[] = {{"splash", play(0, 0.5)}, {"main menu", play(1, 0.5)}, {"mission", play(2, 3.0)}};
    for (const Shot& s : shots) {
        ASSERT_EQ(s.picture.width, 1280) << s.name;
        ASSERT_EQ(s.picture.height, 720) << s.name;
        EXPECT_GT(test::colourCount(s.picture), 40u) << s.name << " is close to one flat colour";
    }
    for (std::size_t i = 0; i < std::size(shots); ++i) {
        for (std::size_t j = i + 1; j < std::size(shots); ++j) {
            EXPECT_GT(test::pictureDifference(shots[i].picture, shots[j].picture), 12.0)
                << shots[i].name << " and " << shots[j].name << " look alike";
        }
    }
}

// A menu that does not change is drawn once; a change to a text on it is drawn in the next frame, and a
// picture asked for is taken even of an unchanged frame.
TEST_F(SceneDrawing, AStillMenuIsDrawnOnlyWhenItChanges) {
    const Picture before = play(1, 1.0);
    for (int i = 0; i < 10; ++i) {
        engine().frame(1.0f / 60.0f);
    }
    EXPECT_EQ(render().framesLeftUndrawn(), 10);
    Text* label = nullptr;
    for (const auto& o : engine().world().objects()) {
        Text* t = o->getComponent<Text>();
        if (t != nullptr && o->activeInHierarchy() && !t->text.empty() && label == nullptr) {
            label = t;
        }
    }
    ASSERT_NE(label, nullptr);
    label->text = "a different text entirely";
    const long long beforeChange = render().framesLeftUndrawn();
    engine().frame(1.0f / 60.0f);
    EXPECT_EQ(render().framesLeftUndrawn(), beforeChange) << "the changed frame was left undrawn";
    const Picture after = playOn(1.0 / 60.0);
    EXPECT_GT(test::pictureDifference(before, after), 0.0);
}

// Drawn at half size, the 3-D view is stretched over the whole screen and looks nearly the same; the
// interface over it stays sharp, pixel for pixel as at full size.
TEST_F(SceneDrawing, TheViewDrawnSmallerFillsTheScreenAndLeavesTheInterfaceSharp) {
    play(2, 3.0);
    const Picture full = playOn(1.0 / 60.0);
    render().setSceneScale(0.5f);
    const Picture half = playOn(1.0 / 60.0);
    ASSERT_EQ(half.width, 1280);
    ASSERT_EQ(half.height, 720);
    const double whole = test::pictureDifference(full, half);
    EXPECT_GT(whole, 0.0);
    EXPECT_LT(whole, 6.0);
    // The pause button, drawn over the view in the top right corner.
    EXPECT_LT(test::pictureDifference(full, half, Rect{1190, 26, 60, 60}), 0.5);
    render().setSceneScale(0.1f);
    EXPECT_EQ(render().sceneScale(), RenderSystem::kMinSceneScale);
}

// Seen from above the south wall, looking over the whole arena with its soldiers.
TEST_F(SceneDrawing, AMissionFrameStaysWithinTheDrawCallBudget) {
    play(2, 6.0);  // soldiers have spawned by now
    engine().world().find("CameraRig/MainCamera")->getComponent<Camera>()->setEnabled(false);
    GameObject& overview = engine().world().createObject("Overview");
    overview.transform().setPosition({0.0f, 30.0f, -48.0f});
    overview.transform().setRotation(Quaternion::fromEuler({32.0f, 0.0f, 0.0f}));
    overview.addComponent<Camera>()->farClipPlane = 140.0f;
    playOn(1.0 / 60.0);
    const FrameStats& f = render().lastFrame();
    EXPECT_LE(f.drawCalls, 200);
    EXPECT_GT(f.meshesDrawn, 40);
    // Dunes and palms behind the camera and beyond its far plane are never sent to be drawn.
    EXPECT_GT(f.meshesCulled, 5);
    EXPECT_LT(f.drawCalls, f.meshesDrawn) << "meshes are drawn in batches, not one by one";
}

// A soldier of each side placed in front of the player's camera shows its side's colour on the body.
TEST_F(SceneDrawing, SoldiersWearTheirSidesColours) {
    play(2, 0.2);
    hideStartFade(engine());
    GameObject* cameraObject = engine().world().find("CameraRig/MainCamera");
    ASSERT_NE(cameraObject, nullptr);
    const Camera* camera = cameraObject->getComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    struct Side {
        const char* templateName;
        bool red;
    };
    for (const Side side : {Side{"EnemySoldier", true}, Side{"FriendlySoldier", false}}) {
        const GameObject* source = nullptr;
        for (const auto& o : engine().world().objects()) {
            if (o->isTemplate() && o->name() == side.templateName && o->transform().parent() == nullptr) {
                source = o.get();
            }
        }
        ASSERT_NE(source, nullptr) << side.templateName;
        const Transform& eye = camera->transform();
        Vector3 ahead = eye.forward();
        ahead.y = 0.0f;
        const Vector3 feet = Vector3{eye.position().x, 0.0f, eye.position().z} + ahead.normalized() * 3.0f;
        GameObject* soldier = engine().world().spawn(
            *source, feet, Quaternion::fromEuler({0.0f, eye.eulerAngles().y + 180.0f, 0.0f}));
        ASSERT_NE(soldier, nullptr);
        const Picture shot = playOn(1.0 / 60.0);
        const Vector3 chest = soldier->transform().position() + Vector3{0.0f, 1.0f, 0.0f};
        const Matrix4 vp = camera->projectionMatrix(1280.0f / 720.0f) * camera->viewMatrix();
        const Vector3 ndc = vp.transformPoint(chest);
        const int x = static_cast<int>((ndc.x + 1.0f) * 0.5f * 1280.0f);
        const int y = static_cast<int>((1.0f - ndc.y) * 0.5f * 720.0f);
        ASSERT_TRUE(x > 0 && x < 1280 && y > 0 && y < 720) << side.templateName << " is off screen";
        const test::Rgb c = test::pixelAt(shot, x, y);
        if (side.red) {
            EXPECT_GT(c.r, c.b + 40) << side.templateName << " at " << x << "," << y << ": " << c.r << " "
                                     << c.g << " " << c.b;
        } else {
            EXPECT_GT(c.b, c.r + 40) << side.templateName << " at " << x << "," << y << ": " << c.r << " "
                                     << c.g << " " << c.b;
        }
        engine().world().destroy(*soldier);
    }
}

// Things placed in front of the player's camera in a mission, with the interface out of the way.
class InFrontOfTheCamera : public test::DrawingTest {
  protected:
    void SetUp() override {
        test::DrawingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        play(2, 0.2);
        engine().world().find("Canvas")->setActive(false);
        eye_ = &engine().world().find("CameraRig/MainCamera")->transform();
    }

    // An unlit green renderer three metres ahead.
    MeshRenderer& place(const char* name, int layer = 0) {
        GameObject& o = engine().world().createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(eye_->position() + eye_->forward() * 3.0f);
        o.transform().setRotation(eye_->rotation());
        auto* r = o.addComponent<MeshRenderer>();
        r->material.color = {0, 1, 0, 1};
        r->material.unlit = true;
        return *r;
    }
    static bool green(const test::Rgb& c) { return c.g > 200 && c.r < 60 && c.b < 60; }
    test::Rgb centre() { return test::pixelAt(playOn(1.0 / 60.0), 640, 360); }

    Transform* eye_ = nullptr;
};

TEST_F(InFrontOfTheCamera, AMeshFromSceneDataIsDrawn) {
    MeshRenderer& r = place("Sign");
    r.mesh.clear();
    // A square across the view, wound to face the camera behind it (-z).
    r.vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    r.triangles = {0, 1, 2, 0, 2, 3};
    EXPECT_TRUE(green(centre()));
    r.setEnabled(false);
    MeshRenderer& other = place("BrokenSign");
    other.mesh.clear();
    other.vertices = r.vertices;
    other.triangles = {0, 1, 9};
    EXPECT_FALSE(green(centre()));
    EXPECT_TRUE(engine().log().contains("the mesh of BrokenSign is not drawn: triangle index 9"));
}

TEST_F(InFrontOfTheCamera, TheCullingMaskHidesLayersTheCameraDoesNotDraw) {
    place("Marker", 5).mesh = "box";
    Camera& camera = *eye_->gameObject().getComponent<Camera>();
    EXPECT_TRUE(green(centre()));
    camera.cullingMask = ~(1 << 5);
    EXPECT_FALSE(green(centre()));
    camera.cullingMask = 1 << 5;
    EXPECT_TRUE(green(centre()));
}

TEST_F(InFrontOfTheCamera, ClipPlanesBoundWhatIsDrawn) {
    place("Marker").mesh = "box";
    Camera& camera = *eye_->gameObject().getComponent<Camera>();
    camera.nearClipPlane = 5.0f;
    EXPECT_FALSE(green(centre())) << "nearer than the near plane";
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 2.0f;
    EXPECT_FALSE(green(centre())) << "beyond the far plane";
    camera.farClipPlane = -1.0f;  // unusable: the defaults are used
    EXPECT_TRUE(green(centre()));
}

// A transparent surface blends over what is behind it instead of hiding it.
TEST_F(SceneDrawing, TransparentSurfacesBlendOverTheScene) {
    play(2, 0.2);
    hideStartFade(engine());
    const Transform& eye = engine().world().find("CameraRig/MainCamera")->transform();
    GameObject& glass = engine().world().createObject("Glass");
    glass.transform().setPosition(eye.position() + eye.forward() * 2.0f + eye.up() * 0.4f);
    glass.transform().setRotation(eye.rotation());
    const test::Rgb behind = test::pixelAt(playOn(1.0 / 60.0), 640, 240);
    auto* pane = glass.addComponent<MeshRenderer>();
    pane->mesh = "quad";
    pane->size = {3, 3, 1};
    pane->material.color = {1, 0, 0, 0.5f};
    pane->material.unlit = true;
    pane->material.transparent = true;
    const test::Rgb through = test::pixelAt(playOn(1.0 / 60.0), 640, 240);
    EXPECT_NEAR(through.r, (255 + behind.r) / 2, 12);
    EXPECT_NEAR(through.g, behind.g / 2, 12);
    EXPECT_NEAR(through.b, behind.b / 2, 12);
}

// Every shader is written so OpenGL ES 3.0 (what phones have) accepts it too: the renderer builds and
// draws a mission in an ES context.
TEST_F(SceneDrawing, TheShadersBuildForOpenGlEs) {
    WindowOptions es;
    es.hidden = true;
    es.openGlEs = true;
    std::string error;
    auto window = Window::open(es, error);
    if (!window) {
        GTEST_SKIP() << "no OpenGL ES 3.0 context on this display: " << error;
    }
    test::TempDir data;
    EngineOptions options;
    options.assetsDir = FIRELINE_ASSETS_DIR;
    options.dataDir = data.path();
    std::optional<Picture> shot;
    {
        Engine game(options, registerGameTypes);
        RenderSystem* render = nullptr;
        ASSERT_NO_THROW(render = &game.addSystem(std::make_unique<RenderSystem>(game, *window)));
        ASSERT_FALSE(game.loadSceneNow(2));
        game.frame(1.0f / 60.0f);
        hideStartFade(game);
        render->captureNextFrame();
        game.frame(1.0f / 60.0f);
        shot = render->takeCapture();
    }
    window.reset();
    this->window().makeCurrent();
    ASSERT_TRUE(shot);
    EXPECT_GT(test::colourCount(*shot), 40u);
}

}  // namespace
}  // namespace fl
