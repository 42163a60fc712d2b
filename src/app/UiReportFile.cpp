/*
 * Builds the report text for the frame just drawn from the engine, the router and the interface
 * tree, and writes it out when it differs from the last text that reached the file.
 */
#include "app/UiReportFile.h"

#include <fstream>
#include <system_error>

#include "platform/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiReport.h"
#include "platform/window/EventRouter.h"

namespace fl {

void UiReportFile::frameDrawn(Engine& engine, const RenderSystem& render, const EventRouter& router) {
    UiReportHeader header;
    header.scene = engine.activeSceneIndex();
    header.sceneName = engine.activeSceneName();
    header.cursorLocked = router.cursorLocked();
    header.cursorShown = router.cursorShown();
    header.timeScale = engine.time().timeScale();
    header.touchControlsShown = engine.input().touchControlsShown();
    std::string report = UiReport::describe(header, UiTree::build(engine.world(), render.screenSize()));
    if (report == last_) {
        return;
    }
    const std::filesystem::path temporary = file_.string() + ".new";
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << report;
        if (!out.flush()) {
            return;  // tried again at the next drawn frame
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file_, error);
    // Remembered only once the file is in place, so a failed rename is tried again at the next
    // drawn frame.
    if (!error) {
        last_ = std::move(report);
    }
}

}  // namespace fl
