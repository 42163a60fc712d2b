#pragma once

#include <filesystem>
#include <string>

namespace fl {

class Engine;
class EventRouter;
class RenderSystem;

// Keeps a file holding the interface report (platform/ui/UiReport.h) of the last drawn frame. It is
// rewritten only when the report changes, through a temporary file and a rename, so a reader never meets
// half of one.
class UiReportFile {
  public:
    explicit UiReportFile(std::filesystem::path file) : file_(std::move(file)) {}

    void frameDrawn(Engine& engine, const RenderSystem& render, const EventRouter& router);

  private:
    std::filesystem::path file_;
    std::string last_;
};

}  // namespace fl
